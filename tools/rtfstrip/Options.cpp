/*
 * Goes through the arguments once, left to right, and gives up at the first one it cannot take.
 * Options may stand before or after the file, and where two set the same field, as --view and
 * --view-text do, the later wins. Help and version are only noted here, so a bad argument after
 * them still fails.
 */
#include "Options.h"

#include "Messages.h"

#include <charconv>
#include <string_view>

namespace {

// Takes a decimal number only when it fills the whole text: "80x", an empty text and a number
// beyond 32 bits all fail.
bool ParseInt32(std::string_view text, std::int32_t& value)
{
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // std::from_chars takes no plus sign, so it is skipped first: "+80" gives 80.
    if (begin != end && *begin == '+') ++begin;
    const auto [last, error] = std::from_chars(begin, end, value);
    return error == std::errc() && last == end && begin != end;
}

} // namespace

std::optional<StripOptions> ParseStripOptions(int argc, char** argv, std::string& error)
{
    StripOptions options;
    bool haveFile = false;
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // After "--" even "--view" is a file name.
        if (onlyFiles || argument == "-" || !argument.starts_with("-")) {
            if (haveFile) {
                error = messages::kOnlyOneFile;
                return std::nullopt;
            }
            options.file = argument;
            haveFile = true;
        } else if (argument == "--") {
            onlyFiles = true;
        } else if (argument == "--single-line") {
            options.singleLine = true;
        } else if (argument == "--utf8") {
            options.utf8 = true;
        } else if (argument == "--view") {
            options.source = StripOptions::Source::RichTextView;
        } else if (argument == "--view-text") {
            options.source = StripOptions::Source::RichTextViewText;
        } else if (argument == "--help") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--max-len" || argument.starts_with("--max-len=")) {
            std::string_view number;
            if (argument == "--max-len") {
                if (i + 1 >= argc) {
                    error = messages::kMaxLenNeedsNumber;
                    return std::nullopt;
                }
                // Stepping i past the number keeps the loop from taking it for the file:
                // "--max-len 80 a.rtf" gives 80 and a.rtf.
                number = argv[++i];
            } else {
                number = argument.substr(std::string_view("--max-len=").size());
            }
            if (!ParseInt32(number, options.maxLen)) {
                error = messages::Format(messages::kMaxLenInvalidNumber, {number});
                return std::nullopt;
            }
        } else {
            error = messages::Format(messages::kUnrecognizedOption, {argument});
            return std::nullopt;
        }
    }
    return options;
}
