#pragma once
// Where the views cut a long line into pieces, each laid out on its own: the byte pane's
// lines of bytes and the rich-text view's paragraphs of UTF-16 are cut by this one rule.

#include <cstddef>
#include <string_view>

// The most characters a piece holds.
inline constexpr std::size_t kLongestLinePiece = 16384;

// The length of the first piece of `line`, a line longer than kLongestLinePiece: up to the
// last space close to that length, where word wrap could have broken the line anyway, else
// the longest piece, but for the half of a character beyond the BMP that would end it.
std::size_t PieceLength(std::string_view line) noexcept;
std::size_t PieceLength(std::u16string_view line) noexcept;
