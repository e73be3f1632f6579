#include "SymbolSets.h"

#include "Ascii.h"
#include "SymbolFont.h"
#include "WingdingsFont.h"
#include "ZapfDingbatsFont.h"

namespace rtf {

SymbolSet SymbolSetOfFont(std::string_view name) noexcept
{
    if (ascii::EqualsIgnoringCase(name, "Symbol")) return SymbolSet::Symbol;
    // The font under the names that writers on each system give it, and the clone that
    // word processors put in its place (same bytes, same ornaments).
    for (const std::string_view zapf :
         {"Zapf Dingbats", "ZapfDingbats", "ITC Zapf Dingbats", "Monotype Sorts"})
        if (ascii::EqualsIgnoringCase(name, zapf)) return SymbolSet::ZapfDingbats;
    if (ascii::EqualsIgnoringCase(name, "Wingdings")) return SymbolSet::Wingdings;
    return SymbolSet::None;
}

char32_t SymbolSetCharacter(SymbolSet set, unsigned char byte) noexcept
{
    if (byte < 0x20 || set == SymbolSet::None) return byte;
    const GlyphTable& glyphs = set == SymbolSet::Symbol      ? SymbolFontGlyphs()
                               : set == SymbolSet::Wingdings ? WingdingsGlyphs()
                                                             : ZapfDingbatsGlyphs();
    // The check on 0x20 above keeps the index from 0 to 223, the table's bounds.
    const char32_t glyph = glyphs[byte - 0x20];
    return glyph != 0 ? glyph : U'\uFFFD';
}

char32_t SymbolSetPrivateUse(SymbolSet set, char32_t c) noexcept
{
    if (c < 0xF020 || c > 0xF0FF || set == SymbolSet::None) return c;
    // U+F061 becomes byte 0x61, looked up at index 65.
    return SymbolSetCharacter(set, static_cast<unsigned char>(c - 0xF000));
}

} // namespace rtf
