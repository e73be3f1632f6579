#pragma once
// The Symbol font draws Greek letters and mathematical signs where its bytes (and the
// private-use codes U+F020 to U+F0FF that writers give them) name Latin ones.

namespace rtf {

// The character that the Symbol font draws for `byte`; bytes below 0x20 are returned unchanged.
char32_t SymbolFontCharacter(unsigned char byte) noexcept;

// Maps a private-use code U+F020..U+F0FF to what the Symbol font draws; other codes unchanged.
char32_t SymbolFontPrivateUse(char32_t c) noexcept;

} // namespace rtf
