#include "ParallelScan.h"

#include "BlockPath.h"
#include "Converter.h"
#include "FixedTexts.h"
#include "Scan.h"
#include "VectorPaths.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <thread>

namespace conversion {
namespace {

inline constexpr std::size_t kPieceExtraBytes = kOutputSlack + kCarriedOutput;

// After these bytes no control word goes on, whatever came before.
bool EndsEveryControlWord(char c) noexcept
{
    return c == ' ' || c == char(CR) || c == char(LF);
}

// What the braces of `bytes`, after the byte `prev`, do to the depth: an opening one adds 1, a
// closing one takes 1 away, and neither counts after a backslash.
std::int64_t BraceBalanceBytewise(const unsigned char* bytes, std::size_t size,
                                  unsigned char prev) noexcept
{
    std::int64_t balance = 0;
    for (std::size_t at = 0; at < size; ++at) {
        const unsigned char c = bytes[at];
        if (prev != '\\') balance += int(c == '{') - int(c == '}');
        prev = c;
    }
    return balance;
}

#if RTFPRISM_BLOCKS
__attribute__((target("avx2,popcnt"))) std::int64_t
BraceBalanceInSixtyFours(const unsigned char* bytes, std::size_t size, unsigned char prev) noexcept
{
    std::int64_t balance = 0;
    std::uint64_t afterBackslash = prev == '\\';
    std::size_t at = 0;
    for (; size - at >= kBlockBytes; at += kBlockBytes) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at + 32));
        const std::uint64_t backslashes = BytesEqualTo(low, high, '\\');
        const std::uint64_t counted = ~((backslashes << 1) | afterBackslash);
        afterBackslash = backslashes >> 63;
        balance += __builtin_popcountll(BytesEqualTo(low, high, '{') & counted) -
                   __builtin_popcountll(BytesEqualTo(low, high, '}') & counted);
    }
    return balance + BraceBalanceBytewise(bytes + at, size - at, at > 0 ? bytes[at - 1] : prev);
}
#endif

std::int64_t BraceBalance(std::string_view piece, unsigned char prev) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(piece.data());
#if RTFPRISM_BLOCKS
    if (HaveBlockInstructions()) return BraceBalanceInSixtyFours(bytes, piece.size(), prev);
#endif
    return BraceBalanceBytewise(bytes, piece.size(), prev);
}

// Runs work(k) for every k below `count`, each on a thread of its own but the first, which runs
// on the calling thread, as does any whose thread cannot start.
template <typename Work> void OnThreads(std::size_t count, const Work& work) noexcept
{
    std::array<std::thread, kMostScanThreads> threads;
    for (std::size_t k = 1; k < count; ++k) {
        try {
            threads[k] = std::thread(work, k);
        } catch (...) {
            // Left to the calling thread below.
        }
    }
    work(std::size_t(0));
    for (std::size_t k = 1; k < count; ++k) {
        if (threads[k].joinable())
            threads[k].join();
        else
            work(k);
    }
}

// The state that `from` has reached, with its output at `output`.
void TakeState(Converter& to, const Converter& from, char* output) noexcept
{
    to.Output = output;
    std::memcpy(to.ControlWord, from.ControlWord, sizeof to.ControlWord);
    to.ControlWordLength = from.ControlWordLength;
    to.InControlWord = from.InControlWord;
    to.Suppress = from.Suppress;
    to.GroupDepth = from.GroupDepth;
    to.PrevChar = from.PrevChar;
}

} // namespace

std::size_t ParallelPieces(std::size_t sourceBytes) noexcept
{
    const std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
    return std::max<std::size_t>(
        1, std::min({threads, kMostScanThreads, sourceBytes / kParallelPieceBytes}));
}

std::size_t ParallelScanExtraBytes(std::size_t pieces) noexcept
{
    return pieces <= 1 ? 0 : std::min(pieces, kMostScanThreads) * kPieceExtraBytes;
}

bool ScanInParallel(Converter& converter, std::string_view source, std::size_t pieces) noexcept
{
    pieces = std::min(pieces, kMostScanThreads);
    // Each piece after the first begins right after a space, CR or LF, from an even share of
    // the source on.
    std::array<std::size_t, kMostScanThreads + 1> begins{};
    std::size_t count = 1;
    for (std::size_t k = 1; k < pieces; ++k) {
        const std::size_t share = std::max(source.size() / pieces * k, begins[count - 1] + 1);
        const auto found = std::find_if(source.begin() + std::ptrdiff_t(share - 1), source.end(),
                                        EndsEveryControlWord);
        const auto cut = std::size_t(found - source.begin()) + 1;
        if (cut >= source.size()) break;
        begins[count++] = cut;
    }
    begins[count] = source.size();
    if (count == 1) return Scan(converter, source);

    const auto piece = [&](std::size_t k) {
        return source.substr(begins[k], begins[k + 1] - begins[k]);
    };
    const auto before = [&](std::size_t k) {
        return k == 0 ? converter.PrevChar : static_cast<unsigned char>(source[begins[k] - 1]);
    };
    // The depth where each piece begins, from the braces of those before it.
    std::array<std::int64_t, kMostScanThreads> balances{};
    OnThreads(count - 1, [&](std::size_t k) { balances[k] = BraceBalance(piece(k), before(k)); });

    // Each piece is scanned into a place of its own, as long as its source and what a scan
    // may write past its output.
    std::array<std::optional<Converter>, kMostScanThreads> scans;
    std::array<char*, kMostScanThreads> places{};
    scans[0].emplace(converter);
    places[0] = converter.Output;
    for (std::size_t k = 1; k < count; ++k) {
        places[k] = places[k - 1] + piece(k - 1).size() + kPieceExtraBytes;
        Converter& scan = scans[k].emplace(converter.SingleLine, places[k]);
        scan.GroupDepth = scans[k - 1]->GroupDepth + balances[k - 1];
        scan.PrevChar = before(k);
    }
    std::array<bool, kMostScanThreads> finished{};
    OnThreads(count, [&](std::size_t k) { finished[k] = Scan(*scans[k], piece(k)); });

    // The results in order, up to the piece where a malformed escape stopped the scan.
    char* output = scans[0]->Output;
    std::size_t last = 0;
    while (finished[last] && last + 1 < count) {
        ++last;
        const auto made = std::size_t(scans[last]->Output - places[last]);
        std::memmove(output, places[last], made);
        output += made;
    }
    TakeState(converter, *scans[last], output);
    return finished[last];
}

} // namespace conversion
