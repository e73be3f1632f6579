// The converter's call: one buffer for the whole result, the scan, then the finishing steps.
#include "RtfToPlainText.h"

#include "Converter.h"
#include "FixedTexts.h"
#include "Scan.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace {

static_assert(conversion::kOutputSlack >= conversion::kEllipsis.size(),
              "the cut's \"...\" never needs a second buffer");

// Trims control bytes from the end, blanks and control bytes from the start (as unsigned
// values, so bytes from 0x80 up stay), then cuts to `maxLen` bytes and "...".
void TrimAndShorten(Text& output, std::int32_t maxLen)
{
    std::size_t end = output.size();
    while (end > 0 && static_cast<unsigned char>(output[end - 1]) < 0x20)
        --end;
    output.resize(end);
    std::size_t start = 0;
    while (start < output.size() && static_cast<unsigned char>(output[start]) <= 0x20)
        ++start;
    output.erase(0, start);
    if (maxLen > 0 && output.size() > std::size_t(maxLen)) {
        output.resize(std::size_t(maxLen));
        output.append(conversion::kEllipsis);
    }
}

} // namespace

Text RtfToPlainText(std::string_view Source, bool SingleLine, std::int32_t MaxLen) noexcept
{
    Text Output;
    bool finished = true;
    try {
        // The scan writes every byte it keeps before the result's length is set: the buffer is
        // not filled first.
        Output.resize_and_overwrite(Source.size() + conversion::kOutputSlack,
                                    [&](char* buffer, std::size_t) noexcept {
                                        conversion::Converter converter(SingleLine, buffer);
                                        finished = conversion::Scan(converter, Source);
                                        return std::size_t(converter.Output - buffer);
                                    });
    } catch (const std::bad_alloc&) {
        // Running out of memory ends the conversion like a malformed escape: what was built stands.
        return Output;
    }
    // Neither finishing step allocates: both work inside the buffer already held.
    if (finished) TrimAndShorten(Output, MaxLen);
    return Output;
}
