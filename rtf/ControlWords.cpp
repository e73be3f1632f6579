#include "ControlWords.h"

#include <array>

namespace rtf {
namespace {

struct NamedWord
{
    constexpr NamedWord(std::string_view name, ControlWordEntry entry)
        : name(name), entry(entry), key(ControlWordKey(name))
    {
    }
    std::string_view name;
    ControlWordEntry entry;
    std::uint64_t key;
};

using W = ControlWord;

constexpr NamedWord kWords[] = {
    {"rtf", {W::Rtf}},
    {"urtf", {W::Urtf}},
    {"ansi", {W::Ansi}},
    {"mac", {W::Mac}},
    {"pc", {W::Pc}},
    {"pca", {W::Pca}},
    {"ansicpg", {W::AnsiCodePage}},
    {"deff", {W::DefaultFont}},

    {"fonttbl", {W::FontTable}},
    {"colortbl", {W::ColorTable}},
    {"field", {W::Field}},
    {"fldrslt", {W::FieldResult}},
    {"listtext", {W::ListText}},
    {"pntext", {W::ListText}},
    {"shppict", {W::ShapePicture}},
    {"upr", {W::Upr}},
    {"ud", {W::UnicodeDestination}},
    {"object", {W::Object}},
    {"result", {W::ObjectResult}},
    {"shp", {W::ShapeInstructions}},
    {"shpinst", {W::ShapeInstructions}},
    {"shptxt", {W::ShapeText}},

    // Destinations whose text is never shown: tables the reader does not need, document
    // properties, headers and footers, notes, pictures' data and the markers' own definitions.
    {"stylesheet", {W::SkippedDestination}},
    {"info", {W::SkippedDestination}},
    {"header", {W::SkippedDestination}},
    {"headerl", {W::SkippedDestination}},
    {"headerr", {W::SkippedDestination}},
    {"headerf", {W::SkippedDestination}},
    {"footer", {W::SkippedDestination}},
    {"footerl", {W::SkippedDestination}},
    {"footerr", {W::SkippedDestination}},
    {"footerf", {W::SkippedDestination}},
    {"footnote", {W::SkippedDestination}},
    {"annotation", {W::SkippedDestination}},
    {"atnid", {W::SkippedDestination}},
    {"atnauthor", {W::SkippedDestination}},
    {"atntime", {W::SkippedDestination}},
    {"atnref", {W::SkippedDestination}},
    {"atnicn", {W::SkippedDestination}},
    {"atndate", {W::SkippedDestination}},
    {"atnparent", {W::SkippedDestination}},
    {"pict", {W::SkippedDestination}},
    {"nonshppict", {W::SkippedDestination}},
    {"shprslt", {W::SkippedDestination}},
    {"sp", {W::SkippedDestination}},
    {"sn", {W::SkippedDestination}},
    {"sv", {W::SkippedDestination}},
    {"do", {W::SkippedDestination}},
    {"objdata", {W::SkippedDestination}},
    {"objclass", {W::SkippedDestination}},
    {"objname", {W::SkippedDestination}},
    {"objalias", {W::SkippedDestination}},
    {"objsect", {W::SkippedDestination}},
    {"objtime", {W::SkippedDestination}},
    {"objitem", {W::SkippedDestination}},
    {"objtopic", {W::SkippedDestination}},
    {"pn", {W::SkippedDestination}},
    {"pntxta", {W::SkippedDestination}},
    {"pntxtb", {W::SkippedDestination}},
    {"listtable", {W::SkippedDestination}},
    {"listoverridetable", {W::SkippedDestination}},
    {"fldinst", {W::SkippedDestination}},
    {"xe", {W::SkippedDestination}},
    {"tc", {W::SkippedDestination}},
    {"txe", {W::SkippedDestination}},
    {"rxe", {W::SkippedDestination}},
    {"bkmkstart", {W::SkippedDestination}},
    {"bkmkend", {W::SkippedDestination}},
    {"private", {W::SkippedDestination}},
    {"template", {W::SkippedDestination}},
    {"revtbl", {W::SkippedDestination}},
    {"rsidtbl", {W::SkippedDestination}},
    {"filetbl", {W::SkippedDestination}},
    {"nextfile", {W::SkippedDestination}},
    {"ftnsep", {W::SkippedDestination}},
    {"ftnsepc", {W::SkippedDestination}},
    {"ftncn", {W::SkippedDestination}},
    {"aftnsep", {W::SkippedDestination}},
    {"aftnsepc", {W::SkippedDestination}},
    {"aftncn", {W::SkippedDestination}},
    {"falt", {W::SkippedDestination}},
    {"panose", {W::SkippedDestination}},
    {"fname", {W::SkippedDestination}},
    {"fontemb", {W::SkippedDestination}},
    {"fontfile", {W::SkippedDestination}},
    {"author", {W::SkippedDestination}},
    {"title", {W::SkippedDestination}},
    {"subject", {W::SkippedDestination}},
    {"operator", {W::SkippedDestination}},
    {"keywords", {W::SkippedDestination}},
    {"comment", {W::SkippedDestination}},
    {"doccomm", {W::SkippedDestination}},
    {"company", {W::SkippedDestination}},
    {"manager", {W::SkippedDestination}},
    {"category", {W::SkippedDestination}},
    {"hlinkbase", {W::SkippedDestination}},
    {"fchars", {W::SkippedDestination}},
    {"lchars", {W::SkippedDestination}},
    {"docvar", {W::SkippedDestination}},
    {"userprops", {W::SkippedDestination}},
    {"formfield", {W::SkippedDestination}},
    {"datafield", {W::SkippedDestination}},
    // Word's own tables, which it writes behind "\*" but knows without it too.
    {"themedata", {W::SkippedDestination}},
    {"colorschememapping", {W::SkippedDestination}},
    {"datastore", {W::SkippedDestination}},
    {"latentstyles", {W::SkippedDestination}},
    {"xmlnstbl", {W::SkippedDestination}},
    {"generator", {W::SkippedDestination}},
    {"mmathPr", {W::SkippedDestination}},
    {"listpicture", {W::SkippedDestination}},
    {"pgdsctbl", {W::SkippedDestination}},
    {"wgrffmtfilter", {W::SkippedDestination}},
    {"passwordhash", {W::SkippedDestination}},
    {"protusertbl", {W::SkippedDestination}},
    {"defchp", {W::SkippedDestination}},
    {"defpap", {W::SkippedDestination}},
    {"pnseclvl", {W::SkippedDestination}},
    {"listoverride", {W::SkippedDestination}},
    {"list", {W::SkippedDestination}},
    {"listlevel", {W::SkippedDestination}},

    {"cpg", {W::FontCodePage}},
    {"fcharset", {W::FontCharset}},
    {"fprq", {W::FontPitch}},
    {"fnil", {W::FamilyNil}},
    {"froman", {W::FamilyRoman}},
    {"fswiss", {W::FamilySwiss}},
    {"fmodern", {W::FamilyModern}},
    {"fscript", {W::FamilyScript}},
    {"fdecor", {W::FamilyDecor}},
    {"ftech", {W::FamilyTech}},
    {"fbidi", {W::FamilyBidi}},
    {"red", {W::Red}},
    {"green", {W::Green}},
    {"blue", {W::Blue}},
    {"uc", {W::UnicodeSkipCount}},
    {"u", {W::Unicode}},

    {"par", {W::Par}},
    {"sect", {W::Sect}},
    {"page", {W::Page}},
    {"line", {W::Line}},
    {"tab", {W::Tab}},
    {"cell", {W::Cell}},
    {"nestcell", {W::Cell}},
    {"row", {W::Row}},
    {"nestrow", {W::Row}},
    {"emdash", {W::NamedCharacter, U'\u2014'}},
    {"endash", {W::NamedCharacter, U'\u2013'}},
    {"bullet", {W::NamedCharacter, U'\u2022'}},
    {"lquote", {W::NamedCharacter, U'\u2018'}},
    {"rquote", {W::NamedCharacter, U'\u2019'}},
    {"ldblquote", {W::NamedCharacter, U'\u201C'}},
    {"rdblquote", {W::NamedCharacter, U'\u201D'}},
    {"emspace", {W::NamedCharacter, U'\u2003'}},
    {"enspace", {W::NamedCharacter, U'\u2002'}},
    {"qmspace", {W::NamedCharacter, U'\u2005'}},
    {"zwj", {W::NamedCharacter, U'\u200D'}},
    {"zwnj", {W::NamedCharacter, U'\u200C'}},
    {"ltrmark", {W::NamedCharacter, U'\u200E'}},
    {"rtlmark", {W::NamedCharacter, U'\u200F'}},

    {"plain", {W::Plain}},
    {"b", {W::Bold}},
    {"i", {W::Italic}},
    {"ul", {W::Underline}},
    {"uldb", {W::UnderlineDouble}},
    {"uld", {W::UnderlineDotted}},
    {"uldash", {W::UnderlineDashed}},
    {"uldashd", {W::UnderlineDashed}},
    {"uldashdd", {W::UnderlineDashed}},
    {"ulldash", {W::UnderlineDashed}},
    {"ulwave", {W::UnderlineWave}},
    {"ulhwave", {W::UnderlineWave}},
    {"ululdbwave", {W::UnderlineWave}},
    {"ulth", {W::UnderlineThick}},
    {"ulthd", {W::UnderlineThick}},
    {"ulthdash", {W::UnderlineThick}},
    {"ulthdashd", {W::UnderlineThick}},
    {"ulthdashdd", {W::UnderlineThick}},
    {"ulthldash", {W::UnderlineThick}},
    {"ulw", {W::UnderlineWords}},
    {"ulnone", {W::UnderlineNone}},
    {"strike", {W::Strike}},
    {"striked", {W::Strike}},
    {"super", {W::Superscript}},
    {"sub", {W::Subscript}},
    {"nosupersub", {W::NoSuperSub}},
    {"up", {W::Up}},
    {"dn", {W::Down}},
    {"scaps", {W::SmallCaps}},
    {"caps", {W::Caps}},
    {"v", {W::Hidden}},
    {"f", {W::Font}},
    {"fs", {W::FontSize}},
    {"cf", {W::TextColor}},
    {"cb", {W::BackgroundColor}},
    {"highlight", {W::BackgroundColor}},
    {"chcbpat", {W::BackgroundColor}},

    {"pard", {W::Pard}},
    {"ql", {W::AlignLeft}},
    {"qc", {W::AlignCenter}},
    {"qr", {W::AlignRight}},
    {"qj", {W::AlignJustified}},
    {"qd", {W::AlignJustified}},
    {"li", {W::LeftIndent}},
    {"lin", {W::LeftIndent}},
    {"ri", {W::RightIndent}},
    {"rin", {W::RightIndent}},
    {"fi", {W::FirstLineIndent}},
    {"sb", {W::SpaceBefore}},
    {"sa", {W::SpaceAfter}},
    {"sl", {W::LineSpacing}},
    {"slmult", {W::LineSpacingMultiple}},
    {"tx", {W::TabPosition}},
    {"tqr", {W::TabRight}},
    {"tqc", {W::TabCenter}},
    {"tqdec", {W::TabDecimal}},
};

constexpr std::size_t kSlotBits = 9;
constexpr std::size_t kSlots = std::size_t{1} << kSlotBits; // over twice the number of words

constexpr std::size_t SlotOf(std::uint64_t key, std::size_t length) noexcept
{
    return static_cast<std::size_t>(((key ^ length) * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits));
}

// Open addressing. A slot holds what a lookup compares and returns, so that finding a word
// takes one load from the table; length 0 marks an empty slot.
struct Slot
{
    std::uint64_t key = 0;
    std::uint16_t word = 0; // index into kWords, for the letters past the eighth
    std::uint8_t length = 0;
    ControlWordEntry entry;
};

constexpr std::array<Slot, kSlots> BuildSlots()
{
    std::array<Slot, kSlots> slots{};
    for (std::size_t i = 0; i < std::size(kWords); ++i) {
        std::size_t slot = SlotOf(kWords[i].key, kWords[i].name.size());
        while (slots[slot].length != 0)
            slot = (slot + 1) & (kSlots - 1);
        slots[slot] = {kWords[i].key, static_cast<std::uint16_t>(i),
                       static_cast<std::uint8_t>(kWords[i].name.size()), kWords[i].entry};
    }
    return slots;
}

constexpr std::array<Slot, kSlots> kSlotsTable = BuildSlots();

} // namespace

ControlWordEntry LookUpControlWord(std::string_view name, std::uint64_t key) noexcept
{
    for (std::size_t slot = SlotOf(key, name.size());; slot = (slot + 1) & (kSlots - 1)) {
        const Slot& candidate = kSlotsTable[slot];
        if (candidate.length == 0) return {};
        // Names of up to eight letters are equal when their keys and lengths are.
        if (candidate.key == key && candidate.length == name.size() &&
            (name.size() <= 8 || kWords[candidate.word].name.substr(8) == name.substr(8)))
            return candidate.entry;
    }
}

} // namespace rtf
