#pragma once
// The text of a byte pane: its bytes in the panes' form (every break CR LF, no zero byte)
// and where its pieces start. A piece is a line, or a part of a line longer than
// kLongestPiece, so that no layout the pane makes holds more than a piece.
// Apart from any toolkit: a position is a byte offset, and a CR LF is one step.
//
// An edit costs what its line costs, not what the text does: the bytes keep a gap at the
// end of the line last edited, which the next edit in that line fills or widens, and the
// starts of the pieces after it owe a shift that is paid only as the edits move away.

#include "LongLinePieces.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class BytePaneText
{
public:
    static constexpr std::size_t kLongestPiece = kLongestLinePiece;

    BytePaneText() { Assign({}); }

    // Takes bytes already in the panes' form (PaneText), without a copy.
    void Assign(std::string bytes);
    void Clear() { Assign({}); }
    std::size_t Size() const noexcept { return buffer_.size() - gapLength_; }
    char At(std::size_t position) const noexcept
    {
        return buffer_[position < gapStart_ ? position : position + gapLength_];
    }
    // The bytes from `from` to `to`, in the two runs they are held in (either may be empty).
    std::array<std::string_view, 2> Runs(std::size_t from, std::size_t to) const noexcept;
    std::string Copy(std::size_t from, std::size_t to) const;
    // All the bytes, a copy.
    std::string Bytes() const { return Copy(0, Size()); }
    bool Equals(std::string_view bytes) const noexcept;

    std::size_t Pieces() const noexcept { return starts_.size(); }
    std::size_t PieceStart(std::size_t piece) const noexcept
    {
        return starts_[piece] + (piece >= shiftFrom_ ? shift_ : 0);
    }
    // Where the piece's text ends: before the line break that follows it, if one does.
    std::size_t PieceEnd(std::size_t piece) const noexcept;
    // A piece's bytes, never split by the gap, which is always at the end of a piece.
    std::string_view PieceBytes(std::size_t piece) const noexcept;
    // Whether the piece starts a line (the others go on with the line before them).
    bool StartsLine(std::size_t piece) const noexcept;
    // The piece that shows `position`: at the seam of two pieces of a line, the later one.
    std::size_t PieceAt(std::size_t position) const noexcept;
    // The pieces that begin and end the line that `piece` is a part of.
    std::size_t FirstPieceOfLine(std::size_t piece) const noexcept;
    std::size_t LastPieceOfLine(std::size_t piece) const noexcept;
    std::size_t LongestPiece() const noexcept;

    // The position one step on or back; a CR LF is one step.
    std::size_t Next(std::size_t position) const noexcept;
    std::size_t Previous(std::size_t position) const noexcept;
    // The position itself, or the one before it if it falls inside a CR LF.
    std::size_t Valid(std::size_t position) const noexcept;

    // The pieces that an edit made: `removed` pieces from `first` on gave way to `added` ones.
    struct Replaced
    {
        std::size_t first;
        std::size_t removed;
        std::size_t added;
    };
    // Replaces the bytes from `from` to `to` with `paneText` (already in the panes' form).
    Replaced Replace(std::size_t from, std::size_t to, std::string_view paneText);

    // Offsets in characters, each line break one character, as assistive technology counts.
    std::size_t CharacterOf(std::size_t position) const noexcept;
    std::size_t PositionOfCharacter(std::size_t character) const noexcept;
    std::size_t Characters() const noexcept { return CharacterOf(Size()); }

private:
    // The starts of the pieces of the bytes from `from` to `to`, a run of whole lines starting
    // at `from` that the gap does not split.
    void IndexLines(std::size_t from, std::size_t to, std::vector<std::size_t>& starts) const;
    // The pieces from `first` to `end` that go on with a line.
    std::vector<std::size_t> ContinuationsIn(std::size_t first, std::size_t end) const;
    // The number of line breaks before `position`.
    std::size_t BreaksBefore(std::size_t position) const noexcept;
    // Moves the gap to `position`, the bytes between the two places across it.
    void MoveGap(std::size_t position);
    // Puts `bytes` in the gap, at its start, widening it first if it is too narrow.
    void FillGap(std::string_view bytes);
    // Makes the starts' owed shift begin at `piece`, paying it for the pieces in between.
    void OweShiftFrom(std::size_t piece) noexcept;

    // The bytes with the gap in them, from gapStart_ for gapLength_ bytes.
    std::string buffer_;
    std::size_t gapStart_ = 0;
    std::size_t gapLength_ = 0;
    // Where each piece starts, less shift_ for the pieces from shiftFrom_ on.
    std::vector<std::size_t> starts_;
    std::size_t shiftFrom_ = 0;
    std::size_t shift_ = 0;
    // The pieces that go on with a line (few: each follows kLongestPiece bytes of one line).
    std::vector<std::size_t> continuations_;
};
