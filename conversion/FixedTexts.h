#pragma once
// The fixed texts of the converter's rules, written once: the control words it acts on and
// what it writes for them. The literal rules, both fast paths and the test model read them here.

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace conversion {

inline constexpr unsigned char CR = 0x0D;
inline constexpr unsigned char LF = 0x0A;

// Keywords that write a break: CR LF, or one space when the text is wanted on a single line.
// Every keyword, these and the tab's, is a backslash and three or four letters (four or five
// bytes): the block path (BlockPath.h) tells a keyword by the four bytes after its backslash,
// and writes what it stands for over its last two bytes. A word of another length, or with a
// byte other than a letter after its backslash, needs that path changed first: the build
// stops on it (IsBlockPathKeyword).
inline constexpr std::string_view kBreakKeywords[] = {"\\par", "\\line", "\\pard"};
inline constexpr std::string_view kBreak = "\r\n";
inline constexpr std::string_view kSingleLineBreak = " ";

// The keyword that writes a tab.
inline constexpr std::string_view kTabKeyword = "\\tab";
inline constexpr char kTab = '\t';

// A hexadecimal escape: the prefix and two digits, decoded as soon as its last byte is read.
inline constexpr std::string_view kEscapePrefix = "\\'";
inline constexpr std::size_t kEscapeLength = 4;

// Appended to a result cut to its greatest length.
inline constexpr std::string_view kEllipsis = "...";

constexpr bool IsBreakKeyword(std::string_view word) noexcept
{
    return std::ranges::find(kBreakKeywords, word) != std::end(kBreakKeywords);
}

constexpr std::string_view BreakFor(bool singleLine) noexcept
{
    return singleLine ? kSingleLineBreak : kBreak;
}

// A keyword as the block path can take it: a backslash and three or four letters.
constexpr bool IsBlockPathKeyword(std::string_view word) noexcept
{
    if (word.size() < 4 || word.size() > 5 || word[0] != '\\') return false;
    for (const char c : word.substr(1))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}
static_assert(IsBlockPathKeyword(kTabKeyword) &&
                  std::ranges::all_of(kBreakKeywords, IsBlockPathKeyword),
              "every keyword is a backslash and three or four letters (see kBreakKeywords)");

// Only a control word of these lengths can be a keyword.
inline constexpr std::size_t kShortestKeyword = std::min(
    kTabKeyword.size(), std::ranges::min(kBreakKeywords, {}, &std::string_view::size).size());
inline constexpr std::size_t kLongestKeyword = std::max(
    kTabKeyword.size(), std::ranges::max(kBreakKeywords, {}, &std::string_view::size).size());

} // namespace conversion
