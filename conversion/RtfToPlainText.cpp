// The converter's call: one buffer for the whole result, the scan (shared between threads when
// the source is large), then the finishing steps.
#include "RtfToPlainText.h"

#include "Converter.h"
#include "FixedTexts.h"
#include "ParallelScan.h"
#include "Scan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

static_assert(conversion::kOutputSlack >= conversion::kEllipsis.size(),
              "the cut's \"...\" never needs a second buffer");

// Trims control bytes from the end, blanks from the start, then cuts to `maxLen` bytes and
// "...".
void TrimAndShorten(Text& output, std::int32_t maxLen)
{
    std::size_t end = output.size();
    while (end > 0 && conversion::IsControl(output[end - 1]))
        --end;
    output.resize(end);
    std::size_t start = 0;
    while (start < output.size() && conversion::IsBlank(output[start]))
        ++start;
    output.erase(0, start);
    if (maxLen > 0 && output.size() > std::size_t(maxLen)) {
        output.resize(std::size_t(maxLen));
        output.append(conversion::kEllipsis);
    }
}

// The source scanned at first, before the pieces double: the text of most documents starts
// within it.
constexpr std::size_t kFirstPieceBytes = 4096;

// Scans `source` into `buffer` and returns the length made; `finished` is false when a
// malformed escape stopped the scan. The blanks that start the text, which the leading trim
// removes once the scan finishes, are left out as soon as a byte after them is made, so that
// the trim moves no more than the bytes made until then: the first pieces of the source are
// scanned one by one until that byte. Should a malformed escape stop the scan later, those
// blanks stand after all, and the source is scanned again as a whole. The rest of the source
// is scanned in `pieces` pieces on as many threads (ParallelScan.h).
std::size_t ScanWithoutLeadingBlanks(std::string_view source, bool singleLine, std::size_t pieces,
                                     char* buffer, bool& finished) noexcept
{
    conversion::Converter converter(singleLine, buffer);
    std::size_t at = 0;
    std::size_t dropped = 0;
    bool textBegun = false;
    finished = true;
    for (std::size_t piece = kFirstPieceBytes; !textBegun && at < source.size(); piece *= 2) {
        const std::size_t size = std::min(piece, source.size() - at);
        finished = conversion::Scan(converter, source.substr(at, size));
        at += size;
        if (!finished) break;
        const char* text = std::find_if_not(buffer, converter.Output, conversion::IsBlank);
        const auto blanks = std::size_t(text - buffer);
        textBegun = text != converter.Output;
        if (blanks == 0) continue;
        std::memmove(buffer, text, std::size_t(converter.Output - text));
        converter.Output -= blanks;
        dropped += blanks;
    }
    if (finished && at < source.size())
        finished = conversion::ScanInParallel(converter, source.substr(at), pieces);
    if (!finished && dropped > 0) {
        conversion::Converter again(singleLine, buffer);
        conversion::ScanInParallel(again, source, pieces);
        return std::size_t(again.Output - buffer);
    }
    return std::size_t(converter.Output - buffer);
}

} // namespace

Text RtfToPlainText(std::string_view Source, bool SingleLine, std::int32_t MaxLen) noexcept
{
    Text Output;
    bool finished = true;
    try {
        // The scan writes every byte it keeps before the result's length is set: the buffer is
        // not filled first.
        const std::size_t pieces = conversion::ParallelPieces(Source.size());
        Output.resize_and_overwrite(
            Source.size() + conversion::kOutputSlack + conversion::kCarriedOutput +
                conversion::ParallelScanExtraBytes(pieces),
            [&](char* buffer, std::size_t) noexcept {
                return ScanWithoutLeadingBlanks(Source, SingleLine, pieces, buffer, finished);
            });
    } catch (const std::bad_alloc&) {
        // The buffer could not be had: nothing was built, and the empty result stands as a
        // conversion stopped early does, untrimmed (there is nothing to trim).
        return Output;
    }
    // Neither finishing step allocates: both work inside the buffer already held.
    if (finished) TrimAndShorten(Output, MaxLen);
    return Output;
}
