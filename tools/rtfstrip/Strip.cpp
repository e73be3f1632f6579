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
    Recoding(bool utf8, const StripWriter& write, const StripInputRead* inputRead) noexcept
        : utf8_(utf8), write_(write), inputRead_(inputRead)
    {
    }
    bool Write(std::string_view piece) noexcept override
    {
        try {
            return utf8_ ? write_(windows1252::ToUtf8(piece)) : write_(piece);
        } catch (const std::bad_alloc&) {
            outOfMemory_ = true;
            return false;
        }
    }
    void SourceRead(std::size_t begin, std::size_t end) noexcept override
    {
        if (inputRead_ != nullptr && *inputRead_) (*inputRead_)(begin, end);
    }
    bool OutOfMemory() const noexcept { return outOfMemory_; }

private:
    const bool utf8_;
    const StripWriter& write_;
    // Only for the input itself, not for a text made of it.
    const StripInputRead* inputRead_;
    bool outOfMemory_ = false;
};

bool Convert(std::string_view source, const StripOptions& options, const StripWriter& write,
             const StripInputRead* inputRead)
{
    Recoding recoding(options.utf8, write, inputRead);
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

bool StripInPieces(const StripOptions& options, std::string_view input, const StripWriter& write,
                   const StripInputRead& inputRead)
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
        return Convert(ViewText(input, false), options, write, nullptr);
    case StripOptions::Source::File:
        break;
    }
    return Convert(input, options, write, &inputRead);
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
