// libFuzzer driver: rtfstrip's work as a function, under options taken from the input's
// first two bytes (its source: the file, the view's text, or the converter on the view's
// text; one line; UTF-8; a length limit from -128 to 127), on the bytes after them.
#include "Exceptions.h"
#include "Strip.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    StripOptions options;
    options.source = data[0] % 3 == 0   ? StripOptions::Source::File
                     : data[0] % 3 == 1 ? StripOptions::Source::RichTextView
                                        : StripOptions::Source::RichTextViewText;
    options.singleLine = (data[0] & 0x10) != 0;
    options.utf8 = (data[0] & 0x20) != 0;
    options.maxLen = static_cast<std::int8_t>(data[1]);
    const std::string input(reinterpret_cast<const char*>(data) + 2, size - 2);
    try {
        (void)Strip(options, input);
    } catch (const EStreamError&) {
        // The view's refusal, which the tool reports with its message.
    }
    return 0;
}
