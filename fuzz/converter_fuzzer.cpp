// libFuzzer driver, differential: the converter as built (with whichever fast paths this
// build and this machine take) against its rules written out byte by byte, on any bytes
// and flags, both whole and made in pieces. The first byte gives the flags: bit 0 one line,
// bits 1-7 the length limit (0 to 127, where 0 and 1..3 meet the edge cases; 127 stands for
// -1, no limit). The second gives the size of the pieces that the source is cut into (1 to
// 256; every construct then falls across a cut somewhere); below 64 it also has the scan
// shared between threads, which must give what the scan gives alone, cut into 2 to 9 pieces
// (a quarter of the inputs only: starting the threads is slower than the rest). Any
// difference aborts; an input that differed once is kept in tests/conversion/regressions/.
#include "Converter.h"
#include "LiteralRtfToPlainText.h"
#include "ParallelScan.h"
#include "PlainTextPieces.h"
#include "RtfToPlainText.h"
#include "Scan.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct Gathering final : conversion::PieceWriter
{
    std::string text;
    bool Write(std::string_view piece) noexcept override
    {
        text += piece;
        return true;
    }
};

void Differ(const char* form, bool singleLine, std::int32_t maxLen, std::size_t got,
            std::size_t expected)
{
    std::fprintf(stderr, "%s differ (SingleLine %d, MaxLen %d): %zu bytes against %zu\n", form,
                 singleLine, maxLen, got, expected);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const bool singleLine = (data[0] & 1) != 0;
    const std::int32_t limit = data[0] >> 1;
    const std::int32_t maxLen = limit == 127 ? -1 : limit;
    const std::size_t pieceBytes = std::size_t(data[1]) + 1;
    const std::string_view source(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string model = literal::RtfToPlainText(source, singleLine, maxLen);
    const Text fast = RtfToPlainText(source, singleLine, maxLen);
    if (fast != model)
        Differ("converter and literal rules", singleLine, maxLen, fast.size(), model.size());
    Gathering pieces;
    if (conversion::RtfToPlainTextInPieces(source, singleLine, maxLen, pieces, pieceBytes) !=
            conversion::PiecesResult::Written ||
        pieces.text != model)
        Differ("converter in pieces and literal rules", singleLine, maxLen, pieces.text.size(),
               model.size());

    if (data[1] >= 64) return 0;
    const std::size_t room = source.size() + conversion::kOutputSlack + conversion::kCarriedOutput +
                             conversion::ParallelScanExtraBytes(conversion::kMostScanThreads);
    std::string alone(room, '\0');
    std::string shared(room, '\0');
    conversion::Converter scan(singleLine, alone.data());
    conversion::Converter parallelScan(singleLine, shared.data());
    const bool finished = conversion::Scan(scan, source);
    if (conversion::ScanInParallel(parallelScan, source, data[1] % 8 + 2) != finished ||
        std::string_view(alone.data(), std::size_t(scan.Output - alone.data())) !=
            std::string_view(shared.data(), std::size_t(parallelScan.Output - shared.data())))
        Differ("scan shared between threads and scan alone", singleLine, maxLen,
               std::size_t(parallelScan.Output - shared.data()),
               std::size_t(scan.Output - alone.data()));
    return 0;
}
