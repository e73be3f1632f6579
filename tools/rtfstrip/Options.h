#pragma once
// The command line of rtfstrip, read in this one place.

#include <cstdint>
#include <optional>
#include <string>

struct StripOptions
{
    enum class Source
    {
        File,
        RichTextView,
        RichTextViewText
    };
    bool singleLine = false;
    std::int32_t maxLen = 0;
    bool utf8 = false;
    Source source = Source::File;
    // Empty or "-" is standard input.
    std::string file;
    bool help = false;
    bool version = false;
};

// The options, or nothing with `error` saying what is wrong.
std::optional<StripOptions> ParseStripOptions(int argc, char** argv, std::string& error);
