#include "Strip.h"

#include "RtfToPlainText.h"
#include "ViewText.h"
#include "Windows1252.h"

std::string Strip(const StripOptions& options, const std::string& input)
{
    switch (options.source) {
    case StripOptions::Source::RichTextViewText:
        return ViewText(input, options.utf8);
    case StripOptions::Source::RichTextView: {
        // What the window's third pane shows: the converter run on the view's plain text.
        const Text result =
            RtfToPlainText(ViewText(input, false), options.singleLine, options.maxLen);
        return options.utf8 ? windows1252::ToUtf8(result) : result;
    }
    case StripOptions::Source::File:
        break;
    }
    const Text result = RtfToPlainText(input, options.singleLine, options.maxLen);
    return options.utf8 ? windows1252::ToUtf8(result) : result;
}
