#pragma once
// Fonts whose bytes draw signs and ornaments instead of the letters of a code page: the
// reader hands their text over as the Unicode characters they draw, so that it reads
// right in any face, and a view shows it in its own face rather than a stand-in's.

#include <array>
#include <cstdint>
#include <string_view>

namespace rtf {

enum class SymbolSet : std::uint8_t
{
    None,
    Symbol,
    ZapfDingbats,
    Wingdings
};

// What a font of signs draws for the bytes 0x20 to 0xFF; 0 where it draws nothing.
using GlyphTable = std::array<char32_t, 224>;

// What a font of this name draws; names are compared without regard to case.
SymbolSet SymbolSetOfFont(std::string_view name) noexcept;

// The character that a font of `set` draws for `byte`; bytes below 0x20 are returned unchanged.
char32_t SymbolSetCharacter(SymbolSet set, unsigned char byte) noexcept;

// Maps a private-use code U+F020..U+F0FF to what a font of `set` draws; other codes unchanged.
char32_t SymbolSetPrivateUse(SymbolSet set, char32_t c) noexcept;

} // namespace rtf
