#include "Options.h"

#include <charconv>
#include <string_view>

const char* const kStripUsage =
    "usage: rtfstrip [--single-line] [--max-len N] [--utf8] [--view | --view-text] [FILE]";

const char* const kStripHelp =
    "Usage: rtfstrip [OPTION]... [FILE]\n"
    "Strip RTF markup from FILE (standard input when FILE is absent or -) and write\n"
    "the plain text to standard output, byte for byte.\n"
    "\n"
    "      --single-line  write a paragraph or line break as one space\n"
    "      --max-len N    cut a longer result to N bytes followed by \"...\"\n"
    "                     (0 or below: no limit, the default)\n"
    "      --utf8         write the result as UTF-8 rather than Windows-1252\n"
    "      --view         load FILE as the rich-text view does and strip the view's\n"
    "                     plain text, as the window's third pane shows it\n"
    "      --view-text    write the rich-text view's plain text of FILE\n"
    "      --help         display this help and exit\n"
    "      --version      output version information and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when FILE cannot be read or the output cannot be\n"
    "written, 2 on a bad command line.\n";

namespace {

bool ParseInt32(std::string_view text, std::int32_t& value)
{
    const char* begin = text.data();
    const char* end = text.data() + text.size();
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
        if (onlyFiles || argument == "-" || !argument.starts_with("-")) {
            if (haveFile) {
                error = "only one FILE may be given";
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
                    error = "option '--max-len' requires a number";
                    return std::nullopt;
                }
                number = argv[++i];
            } else {
                number = argument.substr(std::string_view("--max-len=").size());
            }
            if (!ParseInt32(number, options.maxLen)) {
                error = "invalid number for '--max-len': '" + std::string(number) + "'";
                return std::nullopt;
            }
        } else {
            error = "unrecognized option '" + std::string(argument) + "'";
            return std::nullopt;
        }
    }
    return options;
}
