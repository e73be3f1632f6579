#pragma once
// Windows-1252, the system's code page: the one place where its bytes meet Unicode.

#include <string>
#include <string_view>

namespace windows1252 {

// The character that a byte stands for. The five bytes that the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the same value.
char32_t ToUnicode(unsigned char byte) noexcept;

// The byte for a character, or -1 when the code page has none.
int FromUnicode(char32_t character) noexcept;

std::string ToUtf8(std::string_view bytes);

// Characters that the code page lacks, and bytes that are not UTF-8, become "?".
std::string FromUtf8(std::string_view utf8);

// Appends the UTF-8 form of one character.
void AppendUtf8(std::string& out, char32_t character);

} // namespace windows1252
