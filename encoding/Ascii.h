#pragma once
// ASCII's letters apart from their case: the names that documents and their writers spell in
// either case (fields' instructions, font names) are compared so, and no other byte is folded.

#include <algorithm>
#include <string_view>

namespace ascii {

constexpr char ToLower(char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ToLower(x) == ToLower(y); });
}

} // namespace ascii
