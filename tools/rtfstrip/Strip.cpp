#include "Strip.h"

#include "PlainTextPieces.h"
#include "ViewText.h"
#include "Windows1252.h"

#include <new>

namespace {

// The converter's pieces, recoded to UTF-8 a piece at a time when asked (each byte of the
// code page stands for one character by itself).
class Recoding final : public conversion::PieceWriter
{
public:
    Recoding(bool utf8, const StripWriter& write) noexcept : utf8_(utf8), write_(write) {}
    bool Write(std::string_view piece) noexcept override
    {
        try {
            return utf8_ ? write_(windows1252::ToUtf8(piece)) : write_(piece);
        } catch (const std::bad_alloc&) {
            outOfMemory_ = true;
            return false;
        }
    }
    bool OutOfMemory() const noexcept { return outOfMemory_; }

private:
    const bool utf8_;
    const StripWriter& write_;
    bool outOfMemory_ = false;
};

bool Convert(std::string_view source, const StripOptions& options, const StripWriter& write)
{
    Recoding recoding(options.utf8, write);
    const conversion::PiecesResult result =
        conversion::RtfToPlainTextInPieces(source, options.singleLine, options.maxLen, recoding);
    if (result == conversion::PiecesResult::OutOfMemory || recoding.OutOfMemory())
        throw std::bad_alloc();
    return result == conversion::PiecesResult::Written;
}

// The view's text goes to the writer as the reader makes it; a refused piece ends the load.
struct WriteRefused
{
};

} // namespace

bool StripInPieces(const StripOptions& options, std::string_view input, const StripWriter& write)
{
    switch (options.source) {
    case StripOptions::Source::RichTextViewText:
        try {
            WriteViewText(input, options.utf8, [&](std::string_view piece) {
                if (!write(piece)) throw WriteRefused();
            });
        } catch (const WriteRefused&) {
            return false;
        }
        return true;
    case StripOptions::Source::RichTextView:
        // What the window's third pane shows: the converter run on the view's plain text.
        return Convert(ViewText(input, false), options, write);
    case StripOptions::Source::File:
        break;
    }
    return Convert(input, options, write);
}

std::string Strip(const StripOptions& options, std::string_view input)
{
    std::string output;
    StripInPieces(options, input, [&](std::string_view piece) {
        output += piece;
        return true;
    });
    return output;
}
