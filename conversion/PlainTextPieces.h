#pragma once
// The converter's result made and handed on in pieces, through buffers of a fixed size that
// are reused from piece to piece: the same bytes as RtfToPlainText, whatever the source's size,
// in memory that does not grow with it. Both run the same scan (Scan.h); RtfToPlainText makes
// the whole text in one buffer and then applies the finishing steps in their literal order,
// which this form applies as the bytes go by.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace conversion {

// Takes the result's pieces in order; false stops the conversion (the output is lost).
class PieceWriter
{
public:
    virtual bool Write(std::string_view piece) noexcept = 0;
    // The conversion has gone through the source's bytes from `begin` to `end` and seldom
    // comes back to them: a source mapped from a file may give their pages back.
    virtual void SourceRead(std::size_t begin, std::size_t end) noexcept
    {
        (void)begin;
        (void)end;
    }

protected:
    ~PieceWriter() = default;
};

// Source bytes scanned into one piece; the buffers hold about three times as much.
inline constexpr std::size_t kSourcePieceBytes = 128 << 10;
// The source's bytes gone through between two calls of SourceRead.
inline constexpr std::size_t kSourceReadBytes = 8 << 20;

enum class PiecesResult
{
    Written,
    WriterFailed,
    OutOfMemory
};

// Writes RtfToPlainText(Source, SingleLine, MaxLen) to `writer`. The trims and the cut are
// decided as late as the rules decide them: what a finishing step could still remove is held
// back, and when only the end could tell (the leading blanks, and a text longer than MaxLen,
// stay when a malformed escape stops the conversion later), the rest of the source is looked
// at for that escape first. A run of held-back control bytes too long for the buffer is kept
// as the place where it began and made again from there when it turns out to stay.
// `sourcePieceBytes` (at least 1) is for the tests, which cut the source at every place.
PiecesResult RtfToPlainTextInPieces(std::string_view Source, bool SingleLine, std::int32_t MaxLen,
                                    PieceWriter& writer,
                                    std::size_t sourcePieceBytes = kSourcePieceBytes) noexcept;

} // namespace conversion
