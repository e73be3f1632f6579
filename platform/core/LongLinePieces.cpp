#include "LongLinePieces.h"

namespace {

// How far back from the longest length a piece looks for a space to end after.
constexpr std::size_t kSpaceSearch = 512;

constexpr bool IsHighSurrogate(char16_t c) noexcept
{
    return c >= 0xD800 && c <= 0xDBFF;
}

template <class Char> std::size_t FirstPieceLength(std::basic_string_view<Char> line) noexcept
{
    constexpr std::size_t searchFrom = kLongestLinePiece - kSpaceSearch;
    const std::size_t space = line.substr(searchFrom, kSpaceSearch).rfind(Char(' '));
    if (space != std::basic_string_view<Char>::npos) return searchFrom + space + 1;
    // A character beyond the BMP stays whole, its two halves in one piece.
    if constexpr (sizeof(Char) == 2)
        if (IsHighSurrogate(line[kLongestLinePiece - 1])) return kLongestLinePiece - 1;
    return kLongestLinePiece;
}

} // namespace

std::size_t PieceLength(std::string_view line) noexcept
{
    return FirstPieceLength(line);
}

std::size_t PieceLength(std::u16string_view line) noexcept
{
    return FirstPieceLength(line);
}
