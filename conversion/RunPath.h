#pragma once
// The run path: what a document holds most, taken without the byte-by-byte step.
//  - Runs of ordinary bytes, 16 at a time with SSE2 (and byte by byte in the portable form):
//    copied at depth 1 or less, skipped deeper. A run ends at the first byte the rules must
//    look at: a backslash or a brace, and CR or LF at depth 1, the one depth where they are
//    dropped while the text around them is copied.
//  - Whole control words in their common forms: a word ended by a space, CR, LF or
//    backslash (a keyword writes its break or tab), and a complete escape of two digits.
//  - The rest of a control word already too long to be a keyword or an escape.
// Assumes: outside a control word for runs and whole words, after a byte that is not a
// backslash for whole words; the output buffer holds kOutputSlack bytes past the cursor,
// since a piece of 16 is stored whole and the cursor then moves past its ordinary bytes only.
// Falls back to Step: an escaped backslash or brace, a word ended at once, a brace inside a
// word, a word cut by the end of the input, and an escape cut short or not of two digits.

#include "Converter.h"
#include "FixedTexts.h"
#include "Scan.h"
#include "VectorPaths.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if RTFPRISM_SSE2
#include <emmintrin.h>
#endif

namespace conversion {

static_assert(kOutputSlack >= 16, "a run stores pieces of 16 bytes whole");

// Bytes that end a control word's run of ordinary bytes: its delimiters and the braces.
inline constexpr auto kEndsControlWord = [] {
    struct Table
    {
        bool ends[256] = {};
    } table;
    for (const unsigned char c : {' ', '\\', '{', '}'})
        table.ends[c] = true;
    table.ends[CR] = true;
    table.ends[LF] = true;
    return table;
}();

#if RTFPRISM_SSE2

// The bytes of a 16-byte piece that the rules must look at outside a control word.
template <bool LineEndsMatter> inline unsigned SpecialMask(__m128i chunk) noexcept
{
    __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\')),
                                _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('{')),
                                             _mm_cmpeq_epi8(chunk, _mm_set1_epi8('}'))));
    if constexpr (LineEndsMatter)
        hits = _mm_or_si128(hits, _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(char(CR))),
                                               _mm_cmpeq_epi8(chunk, _mm_set1_epi8(char(LF)))));
    return unsigned(_mm_movemask_epi8(hits));
}

// A run this long is a document without markup for a while (plain text at the top level):
// the rest of it is copied in pieces of 64 bytes, and, when the whole result is larger
// than the caches, stored past them as memcpy does at that size, so that the result's
// lines are neither read before being written nor kept in cache in place of the source.
inline constexpr std::size_t kLongRunBytes = 4096;
inline constexpr std::size_t kStreamingSourceBytes = 16 << 20;

// Copies ordinary bytes from `i` in whole pieces of 64 while they last; returns the index
// reached, where the caller's 16-byte loop takes over. `stream` stores past the caches.
template <bool LineEndsMatter>
inline std::size_t CopyLongRun(const unsigned char* bytes, std::size_t i, std::size_t size,
                               bool stream, char*& out) noexcept
{
    if (stream) {
        // Streaming stores need an aligned destination: the piece that reaches it goes as before.
        const std::size_t head = (16 - (reinterpret_cast<std::uintptr_t>(out) & 15)) & 15;
        if (i + 16 > size) return i;
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        if ((SpecialMask<LineEndsMatter>(chunk) & ((1u << head) - 1)) != 0) return i;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), chunk);
        out += head;
        i += head;
    }
    while (i + 64 <= size) {
        const auto* piece = reinterpret_cast<const __m128i*>(bytes + i);
        const __m128i a = _mm_loadu_si128(piece);
        const __m128i b = _mm_loadu_si128(piece + 1);
        const __m128i c = _mm_loadu_si128(piece + 2);
        const __m128i d = _mm_loadu_si128(piece + 3);
        if ((SpecialMask<LineEndsMatter>(a) | SpecialMask<LineEndsMatter>(b) |
             SpecialMask<LineEndsMatter>(c) | SpecialMask<LineEndsMatter>(d)) != 0)
            break;
        auto* to = reinterpret_cast<__m128i*>(out);
        if (stream) {
            _mm_stream_si128(to, a);
            _mm_stream_si128(to + 1, b);
            _mm_stream_si128(to + 2, c);
            _mm_stream_si128(to + 3, d);
        } else {
            _mm_storeu_si128(to, a);
            _mm_storeu_si128(to + 1, b);
            _mm_storeu_si128(to + 2, c);
            _mm_storeu_si128(to + 3, d);
        }
        out += 64;
        i += 64;
    }
    return i;
}

#endif

// Copies (when `copy`) or skips the ordinary bytes from `i`; returns the index of the next
// byte that the rules must look at, or `size`.
template <bool LineEndsMatter>
inline std::size_t TakeOrdinaryRun(const unsigned char* bytes, std::size_t i, std::size_t size,
                                   bool copy, char*& out) noexcept
{
#if RTFPRISM_SSE2
    const std::size_t longRun = i + kLongRunBytes;
    while (i + 16 <= size) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const unsigned mask = SpecialMask<LineEndsMatter>(chunk);
        if (copy) _mm_storeu_si128(reinterpret_cast<__m128i*>(out), chunk);
        if (mask != 0) {
            const auto ordinary = std::size_t(__builtin_ctz(mask));
            if (copy) out += ordinary;
            return i + ordinary;
        }
        if (copy) out += 16;
        i += 16;
        if (i == longRun && copy)
            i = CopyLongRun<LineEndsMatter>(bytes, i, size, size >= kStreamingSourceBytes, out);
    }
#endif
    for (; i < size; ++i) {
        const unsigned char c = bytes[i];
        if (c == '\\' || c == '{' || c == '}' || (LineEndsMatter && (c == CR || c == LF))) break;
        if (copy) *out++ = char(c);
    }
    return i;
}

// Skips bytes that join a control word already too long to be a keyword or an escape;
// returns the index of the next delimiter or brace, or `size`.
inline std::size_t SkipLongControlWord(const unsigned char* bytes, std::size_t i,
                                       std::size_t size) noexcept
{
#if RTFPRISM_SSE2
    while (i + 16 <= size) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const unsigned mask =
            SpecialMask<true>(chunk) |
            unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(' '))));
        if (mask != 0) return i + std::size_t(__builtin_ctz(mask));
        i += 16;
    }
#endif
    while (i < size && !kEndsControlWord.ends[bytes[i]])
        ++i;
    return i;
}

// Takes a whole control word that starts at the backslash at `i`, when it is one of the
// common forms, writing at `out` and setting `prevChar`. False leaves it to Step.
inline bool TakeControlWord(const unsigned char* bytes, std::size_t size, bool singleLine,
                            std::size_t& i, char*& out, unsigned char& prevChar) noexcept
{
    if (i + 1 >= size) return false;
    const unsigned char second = bytes[i + 1];
    if (second == kEscapePrefix[1]) {
        if (i + kEscapeLength - 1 >= size) return false;
        const int high = HexDigitValue(bytes[i + 2]);
        const int low = HexDigitValue(bytes[i + 3]);
        if (high < 0 || low < 0) return false;
        *out++ = char(high * 16 + low);
        prevChar = bytes[i + 3];
        i += kEscapeLength;
        return true;
    }
    // An escaped backslash or brace, or a word ended at once, goes by the literal rules.
    if (kEndsControlWord.ends[second]) return false;
    std::size_t end = i + 2;
    while (end < size && !kEndsControlWord.ends[bytes[end]])
        ++end;
    // A brace inside the word, or the end of the input, goes by the literal rules too.
    if (end == size || bytes[end] == '{' || bytes[end] == '}') return false;

    const std::string_view word(reinterpret_cast<const char*>(bytes) + i, end - i);
    // Most words are not as long as a keyword: one comparison rules them out.
    if (word.size() - kShortestKeyword <= kLongestKeyword - kShortestKeyword) {
        if (IsBreakKeyword(word)) {
            out = WriteBreak(out, singleLine);
        } else if (word == kTabKeyword) {
            *out++ = kTab;
        }
    }
    if (bytes[end] == '\\') {
        // The backslash that ends this word starts the next one.
        prevChar = bytes[end - 1];
        i = end;
    } else {
        // The space, CR or LF that ends a control word is not copied.
        prevChar = bytes[end];
        i = end + 1;
    }
    return true;
}

// Makes every store of the run path visible before the result is returned: streaming
// stores reach memory in their own order.
inline void FinishRunStores() noexcept
{
#if RTFPRISM_SSE2
    _mm_sfence();
#endif
}

} // namespace conversion
