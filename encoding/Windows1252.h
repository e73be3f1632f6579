#pragma once
// Windows-1252, the system's code page: the one place where its bytes meet Unicode.

#include <array>
#include <string>
#include <string_view>

namespace windows1252 {

// The characters of 0x80 to 0x9F; every other byte is the Unicode character of the same
// value. The five bytes that the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// stand for the C1 controls of the same value.
inline constexpr std::array<char16_t, 32> kCharactersFrom0x80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The character that a byte stands for; every character of the code page lies in the Basic
// Multilingual Plane.
constexpr char16_t ToUnicode(unsigned char byte) noexcept
{
    if (byte >= 0x80 && byte <= 0x9F) return kCharactersFrom0x80[byte - 0x80];
    return byte;
}

// The byte for a character, or -1 when the code page has none.
int FromUnicode(char32_t character) noexcept;

std::string ToUtf8(std::string_view bytes);

// Characters that the code page lacks, and each malformed UTF-8 sequence, become "?".
std::string FromUtf8(std::string_view utf8);

} // namespace windows1252
