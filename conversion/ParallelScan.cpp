// The scan shared between threads: where the source is cut, the threads, and the results put
// together (see ParallelScan.h).
#include "ParallelScan.h"

#include "Converter.h"
#include "FixedTexts.h"
#include "Scan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <thread>

#include <sched.h>

namespace conversion {
namespace {

inline constexpr std::size_t kPieceExtraBytes = kOutputSlack + kCarriedOutput;
inline constexpr std::size_t kLineSearchBytes = 64u << 10;

// After these bytes no control word goes on, whatever came before.
bool EndsEveryControlWord(char c) noexcept
{
    return c == ' ' || c == char(CR) || c == char(LF);
}

// Runs work(k) for every k below `count`, each on a thread of its own but the first, which runs
// on the calling thread, as does any whose thread cannot start.
template <typename Work> void OnThreads(std::size_t count, const Work& work) noexcept
{
    if (count == 0) return;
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

// Where each of about `pieces` pieces of `source` begins, into `begins`, with the source's end
// after the last; returns how many pieces there are. Each piece after the first begins right
// after a space, CR or LF, from an even share of the source on: the first LF within
// kLineSearchBytes, where the text of a document mostly stands at the depth of its body, or
// else the first of the three.
std::size_t CutIntoPieces(std::string_view source, std::size_t pieces,
                          std::array<std::size_t, kMostScanThreads + 1>& begins) noexcept
{
    std::size_t count = 1;
    for (std::size_t k = 1; k < pieces; ++k) {
        const std::size_t share = std::max(source.size() / pieces * k, begins[count - 1] + 1);
        std::size_t end = source.substr(0, share - 1 + kLineSearchBytes).find(char(LF), share - 1);
        if (end == std::string_view::npos)
            end = std::size_t(std::find_if(source.begin() + std::ptrdiff_t(share - 1), source.end(),
                                           EndsEveryControlWord) -
                              source.begin());
        const std::size_t cut = end + 1;
        if (cut >= source.size()) break;
        begins[count++] = cut;
    }
    begins[count] = source.size();
    return count;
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

// The processors that this process may run on, asked of the C library: the standard
// library's count is the machine's, which ignores the process's processor set, and a process
// held to fewer (a container, a task set) would lose more to threads taking turns than they
// gain. The machine's count when the C library cannot tell.
std::size_t ProcessorsThisProcessMayUse() noexcept
{
    cpu_set_t processors;
    if (sched_getaffinity(0, sizeof processors, &processors) == 0)
        return std::size_t(CPU_COUNT(&processors));
    return std::size_t(std::thread::hardware_concurrency());
}

} // namespace

std::size_t ParallelPieces(std::size_t sourceBytes) noexcept
{
    const std::size_t most = std::min(kMostScanThreads, sourceBytes / kParallelPieceBytes);
    if (most <= 1) return 1;
    return std::clamp<std::size_t>(ProcessorsThisProcessMayUse(), 1, most);
}

std::size_t ParallelScanExtraBytes(std::size_t pieces) noexcept
{
    return pieces <= 1 ? 0 : std::min(pieces, kMostScanThreads) * kPieceExtraBytes;
}

bool ScanInParallel(Converter& converter, std::string_view source, std::size_t pieces) noexcept
{
    std::array<std::size_t, kMostScanThreads + 1> begins{};
    const std::size_t count = CutIntoPieces(source, std::min(pieces, kMostScanThreads), begins);
    if (count == 1) return Scan(converter, source);

    const auto piece = [&](std::size_t k) {
        return source.substr(begins[k], begins[k + 1] - begins[k]);
    };
    // Each piece is scanned into an output area of its own, as long as its source and what a
    // scan may write past its output.
    std::array<std::optional<Converter>, kMostScanThreads> scans;
    std::array<char*, kMostScanThreads> pieceOutputs{};
    scans[0].emplace(converter);
    pieceOutputs[0] = converter.Output;
    const auto startAt = [&](std::size_t k, std::int64_t depth) {
        Converter& scan = scans[k].emplace(converter.SingleLine, pieceOutputs[k]);
        scan.GroupDepth = depth;
        scan.PrevChar = static_cast<unsigned char>(source[begins[k] - 1]);
    };
    // The pieces after the first begin at the depth where the first begins, as the text of a
    // document mostly does; what their braces do to the depth does not depend on it.
    const std::int64_t guess = converter.GroupDepth;
    for (std::size_t k = 1; k < count; ++k) {
        pieceOutputs[k] = pieceOutputs[k - 1] + piece(k - 1).size() + kPieceExtraBytes;
        startAt(k, guess);
    }
    std::array<bool, kMostScanThreads> finished{};
    OnThreads(count, [&](std::size_t k) { finished[k] = Scan(*scans[k], piece(k)); });

    // A piece that turns out to begin at another depth is scanned again from there, at once
    // with the others. Whether a malformed escape stops the scan does not depend on the depth.
    std::array<std::size_t, kMostScanThreads> again{};
    std::size_t scannedAgain = 0;
    std::int64_t depth = scans[0]->GroupDepth;
    for (std::size_t k = 1; k < count && finished[k - 1]; ++k) {
        const std::int64_t balance = scans[k]->GroupDepth - guess;
        if (depth != guess) {
            startAt(k, depth);
            again[scannedAgain++] = k;
        }
        depth += balance;
    }
    OnThreads(scannedAgain, [&](std::size_t n) {
        const std::size_t k = again[n];
        finished[k] = Scan(*scans[k], piece(k));
    });

    // The results in order, up to the piece where a malformed escape stopped the scan.
    char* output = scans[0]->Output;
    std::size_t last = 0;
    while (finished[last] && last + 1 < count) {
        ++last;
        const auto made = std::size_t(scans[last]->Output - pieceOutputs[last]);
        std::memmove(output, pieceOutputs[last], made);
        output += made;
    }
    TakeState(converter, *scans[last], output);
    return finished[last];
}

} // namespace conversion
