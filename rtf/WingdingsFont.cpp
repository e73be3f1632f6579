#include "WingdingsFont.h"

namespace rtf {
namespace {

struct Glyph
{
    unsigned char byte;
    char32_t character;
};

// The signs that word processors offer for list bullets and check boxes, and a few
// pictographs of letters and forms.
constexpr Glyph kKnownGlyphs[] = {
    {0x22, U'\u2702'},                    // scissors
    {0x28, U'\u260E'},                    // telephone
    {0x4A, U'\u263A'},                    // smiling face
    {0x4C, U'\u2639'},                    // frowning face
    {0x6C, U'\u25CF'},                    // black circle
    {0x6E, U'\u25A0'},                    // black square
    {0x6F, U'\u25A1'},                    // white square
    {0x71, U'\u2751'},                    // shadowed white square
    {0x72, U'\u2752'}, {0x75, U'\u25C6'}, // black diamond
    {0x76, U'\u2756'},                    // black diamond minus white X
    {0x9F, U'\u2022'}, {0xA7, U'\u25AA'}, // small black square
    {0xA8, U'\u25FB'},                    // white medium square
    {0xD8, U'\u27A2'},                    // arrowhead
    {0xE8, U'\u2794'},                    // heavy wide-headed arrow
    {0xFB, U'\u2717'},                    // ballot X
    {0xFC, U'\u2713'},                    // check mark
    {0xFD, U'\u2612'},                    // ballot box with X
    {0xFE, U'\u2611'},                    // ballot box with check
};

// Every byte draws a sign: those not named above show as a bullet, the nearest neutral
// sign, rather than as the letter the byte names in a code page.
constexpr GlyphTable BuildGlyphs()
{
    GlyphTable glyphs{};
    glyphs[0] = U' ';
    for (std::size_t i = 1; i < glyphs.size(); ++i)
        glyphs[i] = U'\u2022';
    for (const Glyph& glyph : kKnownGlyphs)
        glyphs[glyph.byte - 0x20] = glyph.character;
    return glyphs;
}

constexpr GlyphTable kWingdingsGlyphs = BuildGlyphs();

} // namespace

const GlyphTable& WingdingsGlyphs() noexcept
{
    return kWingdingsGlyphs;
}

} // namespace rtf
