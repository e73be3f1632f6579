#pragma once
// The scan of a large source on several threads at once. The source is cut right after a
// space, CR or LF, where no control word goes on whatever came before: from there, what the
// rules do depends only on the depth of the groups. Every piece is scanned at once, into an
// area of its own in the output buffer, from the depth where the first piece begins (where
// the text of a document mostly stays); the braces of each piece then tell where the next one
// really begins, and those that began elsewhere are scanned again, at once. The results are
// moved together in order, up to the piece where a malformed escape stopped the scan.

#include <cstddef>
#include <string_view>

namespace conversion {

struct Converter;

// The least source that one thread is given: below it, starting a thread costs more than the
// thread gains.
inline constexpr std::size_t kParallelPieceBytes = 4u << 20;
inline constexpr std::size_t kMostScanThreads = 8;

// How many pieces ScanInParallel cuts a source of `sourceBytes` into on this machine (1 when
// the scan is not worth sharing).
std::size_t ParallelPieces(std::size_t sourceBytes) noexcept;

// What the output buffer must hold past what Scan needs, for the scan in `pieces` pieces.
std::size_t ParallelScanExtraBytes(std::size_t pieces) noexcept;

// Scan(converter, source) in about `pieces` pieces (fewer when the source has too few places to
// cut), one thread each: the same output, result and state at the end (but for what is left
// of a control word that has ended, which counts for nothing). A piece whose thread
// cannot start is scanned on the calling thread.
bool ScanInParallel(Converter& converter, std::string_view source, std::size_t pieces) noexcept;

} // namespace conversion
