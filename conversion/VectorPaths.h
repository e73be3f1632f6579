#pragma once
// Which of the fast paths this build has. SSE2 is in every x86-64 processor and is the
// baseline of the runs (RunPath.h); the 64-byte blocks (BlockPath.h) need AVX2 and are
// chosen at run time. RTFPRISM_CONVERTER_BASELINE builds the converter without the blocks,
// and RTFPRISM_CONVERTER_PORTABLE without any vector code, so that the tests can check
// those forms on a machine that would not take them.

#if defined(__SSE2__) && !defined(RTFPRISM_CONVERTER_PORTABLE)
#define RTFPRISM_SSE2 1
#else
#define RTFPRISM_SSE2 0
#endif

#if RTFPRISM_SSE2 && defined(__x86_64__) && !defined(RTFPRISM_CONVERTER_BASELINE)
#define RTFPRISM_BLOCKS 1
#else
#define RTFPRISM_BLOCKS 0
#endif
