/*
 * Finds what an RTF control word means from its name, through a hash table that is computed while
 * the program compiles. kWords lists the names with their entries, BuildSlots spreads them over
 * kSlotsTable, and LookUpControlWord walks that table at run time. Building and looking up must
 * agree on three things: SlotOf for the first slot, a step of one slot with wrap-around after it,
 * and length 0 as the sign of an empty slot. The tables are constants, so lookups share no
 * changing state. A name that is not listed yields a default ControlWordEntry.
 */
#include "ControlWords.h"

#include <array>

namespace rtf {
namespace {

// One row of kWords. The key is worked out once, when the row is built, so that BuildSlots can
// hash and store it without deriving it again.
struct NamedWord
{
    // Must be constexpr because kWords is a constant, which makes ControlWordKey run for each row
    // during compilation. Inside the initialisers, the name in brackets is the parameter, which
    // hides the member, so the key does not depend on the order in which the members are set.
    constexpr NamedWord(std::string_view name, ControlWordEntry entry)
        : name(name), entry(entry), key(ControlWordKey(name))
    {
    }
    // Views a string literal, which lives as long as the program, so no copy is needed. It is
    // written without the backslash and must not be empty, since length 0 marks an empty slot.
    std::string_view name;
    ControlWordEntry entry;
    // A lookup has to bring a key made by the same function, or the word would not be found.
    std::uint64_t key;
};

// Several names may share one ControlWord when they are to be treated alike: \li and \lin both
// give LeftIndent, \listtext and \pntext both give ListText. The second value of an entry is the
// character that a NamedCharacter word stands for, such as U+2014 for \emdash; the other rows
// leave it at its default. Rows may stand in any order. Were a name listed twice, the earlier row
// would win: both start at the same slot, and the later one lands further along, where a lookup
// does not get.
constexpr NamedWord kWords[] = {
    {"rtf", {ControlWord::Rtf}},
    {"urtf", {ControlWord::Urtf}},
    {"ansi", {ControlWord::Ansi}},
    {"mac", {ControlWord::Mac}},
    {"pc", {ControlWord::Pc}},
    {"pca", {ControlWord::Pca}},
    {"ansicpg", {ControlWord::AnsiCodePage}},
    {"deff", {ControlWord::DefaultFont}},

    {"fonttbl", {ControlWord::FontTable}},
    {"colortbl", {ControlWord::ColorTable}},
    {"field", {ControlWord::Field}},
    {"fldrslt", {ControlWord::FieldResult}},
    {"listtext", {ControlWord::ListText}},
    {"pntext", {ControlWord::ListText}},
    {"shppict", {ControlWord::ShapePicture}},
    {"upr", {ControlWord::Upr}},
    {"ud", {ControlWord::UnicodeDestination}},
    {"object", {ControlWord::Object}},
    {"result", {ControlWord::ObjectResult}},
    {"shp", {ControlWord::ShapeInstructions}},
    {"shpinst", {ControlWord::ShapeInstructions}},
    {"shptxt", {ControlWord::ShapeText}},

    // Destinations whose text is never shown: tables the reader does not need, document
    // properties, headers and footers, annotations, the data of pictures that another
    // stands in for, and the markers' own definitions.
    {"stylesheet", {ControlWord::SkippedDestination}},
    {"info", {ControlWord::SkippedDestination}},
    {"header", {ControlWord::SkippedDestination}},
    {"headerl", {ControlWord::SkippedDestination}},
    {"headerr", {ControlWord::SkippedDestination}},
    {"headerf", {ControlWord::SkippedDestination}},
    {"footer", {ControlWord::SkippedDestination}},
    {"footerl", {ControlWord::SkippedDestination}},
    {"footerr", {ControlWord::SkippedDestination}},
    {"footerf", {ControlWord::SkippedDestination}},
    {"annotation", {ControlWord::SkippedDestination}},
    {"atnid", {ControlWord::SkippedDestination}},
    {"atnauthor", {ControlWord::SkippedDestination}},
    {"atntime", {ControlWord::SkippedDestination}},
    {"atnref", {ControlWord::SkippedDestination}},
    {"atnicn", {ControlWord::SkippedDestination}},
    {"atndate", {ControlWord::SkippedDestination}},
    {"atnparent", {ControlWord::SkippedDestination}},
    {"nonshppict", {ControlWord::SkippedDestination}},
    {"shprslt", {ControlWord::SkippedDestination}},
    {"sp", {ControlWord::SkippedDestination}},
    {"sn", {ControlWord::SkippedDestination}},
    {"sv", {ControlWord::SkippedDestination}},
    {"do", {ControlWord::SkippedDestination}},
    {"objdata", {ControlWord::SkippedDestination}},
    {"objclass", {ControlWord::SkippedDestination}},
    {"objname", {ControlWord::SkippedDestination}},
    {"objalias", {ControlWord::SkippedDestination}},
    {"objsect", {ControlWord::SkippedDestination}},
    {"objtime", {ControlWord::SkippedDestination}},
    {"objitem", {ControlWord::SkippedDestination}},
    {"objtopic", {ControlWord::SkippedDestination}},
    {"pn", {ControlWord::SkippedDestination}},
    {"pntxta", {ControlWord::SkippedDestination}},
    {"pntxtb", {ControlWord::SkippedDestination}},
    {"listtable", {ControlWord::ListTable}},
    {"listoverridetable", {ControlWord::ListOverrideTable}},
    {"xe", {ControlWord::SkippedDestination}},
    {"tc", {ControlWord::SkippedDestination}},
    {"txe", {ControlWord::SkippedDestination}},
    {"rxe", {ControlWord::SkippedDestination}},
    {"bkmkstart", {ControlWord::SkippedDestination}},
    {"bkmkend", {ControlWord::SkippedDestination}},
    {"private", {ControlWord::SkippedDestination}},
    {"template", {ControlWord::SkippedDestination}},
    {"revtbl", {ControlWord::SkippedDestination}},
    {"rsidtbl", {ControlWord::SkippedDestination}},
    {"filetbl", {ControlWord::SkippedDestination}},
    {"nextfile", {ControlWord::SkippedDestination}},
    {"ftnsep", {ControlWord::SkippedDestination}},
    {"ftnsepc", {ControlWord::SkippedDestination}},
    {"ftncn", {ControlWord::SkippedDestination}},
    {"aftnsep", {ControlWord::SkippedDestination}},
    {"aftnsepc", {ControlWord::SkippedDestination}},
    {"aftncn", {ControlWord::SkippedDestination}},
    {"falt", {ControlWord::SkippedDestination}},
    {"panose", {ControlWord::SkippedDestination}},
    {"fname", {ControlWord::SkippedDestination}},
    {"fontemb", {ControlWord::SkippedDestination}},
    {"fontfile", {ControlWord::SkippedDestination}},
    {"author", {ControlWord::SkippedDestination}},
    {"title", {ControlWord::SkippedDestination}},
    {"subject", {ControlWord::SkippedDestination}},
    {"operator", {ControlWord::SkippedDestination}},
    {"keywords", {ControlWord::SkippedDestination}},
    {"comment", {ControlWord::SkippedDestination}},
    {"doccomm", {ControlWord::SkippedDestination}},
    {"company", {ControlWord::SkippedDestination}},
    {"manager", {ControlWord::SkippedDestination}},
    {"category", {ControlWord::SkippedDestination}},
    {"hlinkbase", {ControlWord::SkippedDestination}},
    {"fchars", {ControlWord::SkippedDestination}},
    {"lchars", {ControlWord::SkippedDestination}},
    {"docvar", {ControlWord::SkippedDestination}},
    {"userprops", {ControlWord::SkippedDestination}},
    {"formfield", {ControlWord::SkippedDestination}},
    {"datafield", {ControlWord::SkippedDestination}},
    // Word's own tables, which it writes behind "\*" but knows without it too.
    {"themedata", {ControlWord::SkippedDestination}},
    {"colorschememapping", {ControlWord::SkippedDestination}},
    {"datastore", {ControlWord::SkippedDestination}},
    {"latentstyles", {ControlWord::SkippedDestination}},
    {"xmlnstbl", {ControlWord::SkippedDestination}},
    {"generator", {ControlWord::SkippedDestination}},
    {"mmathPr", {ControlWord::SkippedDestination}},
    {"listpicture", {ControlWord::SkippedDestination}},
    {"pgdsctbl", {ControlWord::SkippedDestination}},
    {"wgrffmtfilter", {ControlWord::SkippedDestination}},
    {"passwordhash", {ControlWord::SkippedDestination}},
    {"protusertbl", {ControlWord::SkippedDestination}},
    {"defchp", {ControlWord::SkippedDestination}},
    {"defpap", {ControlWord::SkippedDestination}},
    {"pnseclvl", {ControlWord::SkippedDestination}},
    {"listoverride", {ControlWord::ListOverride}},
    {"list", {ControlWord::ListDefinition}},
    {"listlevel", {ControlWord::ListLevel}},
    // What Word writes for readers that know no nested tables, beside the nested table itself.
    {"nonesttables", {ControlWord::SkippedDestination}},

    {"cpg", {ControlWord::FontCodePage}},
    {"fcharset", {ControlWord::FontCharset}},
    {"fprq", {ControlWord::FontPitch}},
    {"fnil", {ControlWord::FamilyNil}},
    {"froman", {ControlWord::FamilyRoman}},
    {"fswiss", {ControlWord::FamilySwiss}},
    {"fmodern", {ControlWord::FamilyModern}},
    {"fscript", {ControlWord::FamilyScript}},
    {"fdecor", {ControlWord::FamilyDecor}},
    {"ftech", {ControlWord::FamilyTech}},
    {"fbidi", {ControlWord::FamilyBidi}},
    {"red", {ControlWord::Red}},
    {"green", {ControlWord::Green}},
    {"blue", {ControlWord::Blue}},
    {"uc", {ControlWord::UnicodeSkipCount}},
    {"u", {ControlWord::Unicode}},

    {"par", {ControlWord::Par}},
    {"sect", {ControlWord::Sect}},
    {"page", {ControlWord::Page}},
    {"line", {ControlWord::Line}},
    {"tab", {ControlWord::Tab}},
    {"cell", {ControlWord::Cell}},
    {"nestcell", {ControlWord::NestedCell}},
    {"row", {ControlWord::Row}},
    {"nestrow", {ControlWord::NestedRow}},
    {"emdash", {ControlWord::NamedCharacter, U'\u2014'}},
    {"endash", {ControlWord::NamedCharacter, U'\u2013'}},
    {"bullet", {ControlWord::NamedCharacter, U'\u2022'}},
    {"lquote", {ControlWord::NamedCharacter, U'\u2018'}},
    {"rquote", {ControlWord::NamedCharacter, U'\u2019'}},
    {"ldblquote", {ControlWord::NamedCharacter, U'\u201C'}},
    {"rdblquote", {ControlWord::NamedCharacter, U'\u201D'}},
    {"emspace", {ControlWord::NamedCharacter, U'\u2003'}},
    {"enspace", {ControlWord::NamedCharacter, U'\u2002'}},
    {"qmspace", {ControlWord::NamedCharacter, U'\u2005'}},
    {"zwj", {ControlWord::NamedCharacter, U'\u200D'}},
    {"zwnj", {ControlWord::NamedCharacter, U'\u200C'}},
    {"ltrmark", {ControlWord::NamedCharacter, U'\u200E'}},
    {"rtlmark", {ControlWord::NamedCharacter, U'\u200F'}},

    {"plain", {ControlWord::Plain}},
    {"b", {ControlWord::Bold}},
    {"i", {ControlWord::Italic}},
    {"ul", {ControlWord::Underline}},
    {"uldb", {ControlWord::UnderlineDouble}},
    {"uld", {ControlWord::UnderlineDotted}},
    {"uldash", {ControlWord::UnderlineDashed}},
    {"uldashd", {ControlWord::UnderlineDashed}},
    {"uldashdd", {ControlWord::UnderlineDashed}},
    {"ulldash", {ControlWord::UnderlineDashed}},
    {"ulwave", {ControlWord::UnderlineWave}},
    {"ulhwave", {ControlWord::UnderlineWave}},
    {"ululdbwave", {ControlWord::UnderlineWave}},
    {"ulth", {ControlWord::UnderlineThick}},
    {"ulthd", {ControlWord::UnderlineThick}},
    {"ulthdash", {ControlWord::UnderlineThick}},
    {"ulthdashd", {ControlWord::UnderlineThick}},
    {"ulthdashdd", {ControlWord::UnderlineThick}},
    {"ulthldash", {ControlWord::UnderlineThick}},
    {"ulw", {ControlWord::UnderlineWords}},
    {"ulnone", {ControlWord::UnderlineNone}},
    {"strike", {ControlWord::Strike}},
    {"striked", {ControlWord::StrikeDouble}},
    {"embo", {ControlWord::Embossed}},
    {"impr", {ControlWord::Engraved}},
    {"outl", {ControlWord::Outlined}},
    {"shad", {ControlWord::Shadowed}},
    {"expnd", {ControlWord::Expand}},
    {"expndtw", {ControlWord::ExpandTwips}},
    {"kerning", {ControlWord::Kerning}},
    {"super", {ControlWord::Superscript}},
    {"sub", {ControlWord::Subscript}},
    {"nosupersub", {ControlWord::NoSuperSub}},
    {"up", {ControlWord::Up}},
    {"dn", {ControlWord::Down}},
    {"scaps", {ControlWord::SmallCaps}},
    {"caps", {ControlWord::Caps}},
    {"v", {ControlWord::Hidden}},
    {"f", {ControlWord::Font}},
    {"fs", {ControlWord::FontSize}},
    {"cf", {ControlWord::TextColor}},
    {"cb", {ControlWord::BackgroundColor}},
    {"highlight", {ControlWord::BackgroundColor}},
    {"chcbpat", {ControlWord::BackgroundColor}},

    {"pard", {ControlWord::Pard}},
    {"ql", {ControlWord::AlignLeft}},
    {"qc", {ControlWord::AlignCenter}},
    {"qr", {ControlWord::AlignRight}},
    {"qj", {ControlWord::AlignJustified}},
    {"qd", {ControlWord::AlignJustified}},
    {"li", {ControlWord::LeftIndent}},
    {"lin", {ControlWord::LeftIndent}},
    {"ri", {ControlWord::RightIndent}},
    {"rin", {ControlWord::RightIndent}},
    {"fi", {ControlWord::FirstLineIndent}},
    {"sb", {ControlWord::SpaceBefore}},
    {"sa", {ControlWord::SpaceAfter}},
    {"sl", {ControlWord::LineSpacing}},
    {"slmult", {ControlWord::LineSpacingMultiple}},
    {"tx", {ControlWord::TabPosition}},
    {"tqr", {ControlWord::TabRight}},
    {"tqc", {ControlWord::TabCenter}},
    {"tqdec", {ControlWord::TabDecimal}},
    {"tldot", {ControlWord::TabLeaderDots}},
    {"tlmdot", {ControlWord::TabLeaderMiddleDots}},
    {"tlhyph", {ControlWord::TabLeaderHyphens}},
    {"tlul", {ControlWord::TabLeaderUnderline}},
    {"tlth", {ControlWord::TabLeaderThickLine}},
    {"tleq", {ControlWord::TabLeaderEquals}},
    {"s", {ControlWord::ParagraphStyle}},
    {"contextualspace", {ControlWord::ContextualSpacing}},
    {"ls", {ControlWord::ListOverrideNumber}},
    {"ilvl", {ControlWord::ListLevelNumber}},
    {"listid", {ControlWord::ListId}},
    {"leveljc", {ControlWord::ListLevelAlignment}},
    {"leveljcn", {ControlWord::ListLevelAlignment}},

    {"cbpat", {ControlWord::PatternBackground}},
    {"cfpat", {ControlWord::PatternForeground}},
    {"shading", {ControlWord::ShadingPercent}},
    {"brdrt", {ControlWord::BorderTop}},
    {"brdrb", {ControlWord::BorderBottom}},
    {"brdrl", {ControlWord::BorderLeft}},
    {"brdrr", {ControlWord::BorderRight}},
    {"box", {ControlWord::BorderBox}},
    {"clbrdrt", {ControlWord::CellBorderTop}},
    {"clbrdrl", {ControlWord::CellBorderLeft}},
    {"clbrdrb", {ControlWord::CellBorderBottom}},
    {"clbrdrr", {ControlWord::CellBorderRight}},
    // Borders of rows, between and beside paragraphs, of pages and of characters, which the
    // view does not draw: the words after them change no border.
    {"brdrbtw", {ControlWord::OtherBorder}},
    {"brdrbar", {ControlWord::OtherBorder}},
    {"trbrdrt", {ControlWord::OtherBorder}},
    {"trbrdrb", {ControlWord::OtherBorder}},
    {"trbrdrl", {ControlWord::OtherBorder}},
    {"trbrdrr", {ControlWord::OtherBorder}},
    {"trbrdrh", {ControlWord::OtherBorder}},
    {"trbrdrv", {ControlWord::OtherBorder}},
    {"chbrdr", {ControlWord::OtherBorder}},
    {"pgbrdrt", {ControlWord::OtherBorder}},
    {"pgbrdrb", {ControlWord::OtherBorder}},
    {"pgbrdrl", {ControlWord::OtherBorder}},
    {"pgbrdrr", {ControlWord::OtherBorder}},
    {"brdrnone", {ControlWord::BorderNone}},
    {"brdrnil", {ControlWord::BorderNone}},
    {"brdrtbl", {ControlWord::BorderNone}},
    // The many line styles come to the few that a view draws.
    {"brdrs", {ControlWord::BorderSingle}},
    {"brdrhair", {ControlWord::BorderSingle}},
    {"brdrsh", {ControlWord::BorderSingle}},
    {"brdrwavy", {ControlWord::BorderSingle}},
    {"brdrwavydb", {ControlWord::BorderDouble}},
    {"brdremboss", {ControlWord::BorderSingle}},
    {"brdrengrave", {ControlWord::BorderSingle}},
    {"brdrinset", {ControlWord::BorderSingle}},
    {"brdroutset", {ControlWord::BorderSingle}},
    {"brdrth", {ControlWord::BorderThick}},
    {"brdrdb", {ControlWord::BorderDouble}},
    {"brdrtriple", {ControlWord::BorderDouble}},
    {"brdrtnthsg", {ControlWord::BorderDouble}},
    {"brdrthtnsg", {ControlWord::BorderDouble}},
    {"brdrtnthtnsg", {ControlWord::BorderDouble}},
    {"brdrtnthmg", {ControlWord::BorderDouble}},
    {"brdrthtnmg", {ControlWord::BorderDouble}},
    {"brdrtnthtnmg", {ControlWord::BorderDouble}},
    {"brdrtnthlg", {ControlWord::BorderDouble}},
    {"brdrthtnlg", {ControlWord::BorderDouble}},
    {"brdrtnthtnlg", {ControlWord::BorderDouble}},
    {"brdrdot", {ControlWord::BorderDotted}},
    {"brdrdash", {ControlWord::BorderDashed}},
    {"brdrdashsm", {ControlWord::BorderDashed}},
    {"brdrdashd", {ControlWord::BorderDashed}},
    {"brdrdashdd", {ControlWord::BorderDashed}},
    {"brdrdashdotstr", {ControlWord::BorderDashed}},
    {"brdrw", {ControlWord::BorderWidth}},
    {"brdrcf", {ControlWord::BorderColor}},
    {"brsp", {ControlWord::BorderSpace}},

    {"intbl", {ControlWord::InTable}},
    {"itap", {ControlWord::TableLevel}},
    {"nesttableprops", {ControlWord::NestedTableProperties}},
    {"trowd", {ControlWord::RowDefaults}},
    {"cellx", {ControlWord::CellRightEdge}},
    {"trleft", {ControlWord::RowLeft}},
    {"trgaph", {ControlWord::RowGap}},
    {"clmgf", {ControlWord::CellMergeFirst}},
    {"clmrg", {ControlWord::CellMerged}},
    {"clvmgf", {ControlWord::CellVerticalMergeFirst}},
    {"clvmrg", {ControlWord::CellVerticalMerged}},
    {"clvertalt", {ControlWord::CellAlignTop}},
    {"clvertalc", {ControlWord::CellAlignCenter}},
    {"clvertalb", {ControlWord::CellAlignBottom}},
    {"clcbpat", {ControlWord::CellShading}},

    {"pict", {ControlWord::Picture}},
    {"pngblip", {ControlWord::PngBlip}},
    {"jpegblip", {ControlWord::JpegBlip}},
    {"emfblip", {ControlWord::EmfBlip}},
    {"wmetafile", {ControlWord::WindowsMetafile}},
    {"macpict", {ControlWord::MacPicture}},
    {"dibitmap", {ControlWord::DeviceIndependentBitmap}},
    {"wbitmap", {ControlWord::WindowsBitmap}},
    {"picw", {ControlWord::PictureWidth}},
    {"pich", {ControlWord::PictureHeight}},
    {"picwgoal", {ControlWord::PictureWidthGoal}},
    {"pichgoal", {ControlWord::PictureHeightGoal}},
    {"picscalex", {ControlWord::PictureScaleX}},
    {"picscaley", {ControlWord::PictureScaleY}},
    {"wbmbitspixel", {ControlWord::BitmapBitsPerPixel}},
    {"wbmwidthbytes", {ControlWord::BitmapWidthBytes}},

    {"fldinst", {ControlWord::FieldInstruction}},
    {"footnote", {ControlWord::Footnote}},
    {"chftn", {ControlWord::FootnoteMark}},
};

// The one number to change when the list outgrows the table: the slot count, the wrap-around mask
// and the shift in SlotOf all follow from it. At least one slot must stay empty, because the
// search for an unlisted word stops only there. Long before that point, a crowded table means
// longer runs of filled slots to walk.
constexpr std::size_t kSlotBits = 10;
// A power of two, so that the mask kSlots - 1 wraps an index round: after slot 1023 comes 1024 &
// 1023, which is 0.
constexpr std::size_t kSlots = std::size_t{1} << kSlotBits; // over twice the number of words

// The slot where the search for a name begins. The length is mixed in because the key speaks only
// for the first eight letters: brdrdash and brdrdashd share those and would start at one slot, but
// their lengths 8 and 9 make the inputs differ by one, which puts the starts about 633 slots apart
// on the ring of 1024. Names that share both key and length, such as brdrtnthsg and brdrtnthmg,
// still start together, and the lookup tells them apart.
constexpr std::size_t SlotOf(std::uint64_t key, std::size_t length) noexcept
{
    // The product wraps modulo 2 to the 64th, as unsigned arithmetic does, and the shift by 64 -
    // 10 = 54 keeps its top ten bits, so the result lies from 0 to 1023 and is a valid index. The
    // top bits are used because every bit of the input can affect them, while the low bits of a
    // product depend on the low bits of the input alone.
    return static_cast<std::size_t>(((key ^ length) * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits));
}

// Open addressing. A slot holds what a lookup compares and returns, so that finding a word
// takes one load from the table; length 0 marks an empty slot.
struct Slot
{
    // Kept in the slot itself, so that a slot with another key is passed over without a visit to
    // kWords.
    std::uint64_t key = 0;
    std::uint16_t word = 0; // index into kWords, for the letters past the eighth
    // Tells apart names that share their first eight letters but not their size, such as
    // listoverride (12) and listoverridetable (17). One byte is enough as long as no listed name
    // is longer than 255 letters.
    std::uint8_t length = 0;
    // A copy of the row's entry, so that a hit on a name of up to eight letters does not read
    // kWords at all.
    ControlWordEntry entry;
};

// Fills the table by linear probing: a word goes to the slot that SlotOf gives or, if that is
// taken, to the next free one after it. Nothing is removed later, so the slots from a word's first
// one up to its own are all filled, and that is what lets a lookup stop at the first empty slot.
constexpr std::array<Slot, kSlots> BuildSlots()
{
    // The braces value-initialise the array, so that each length is 0 and each slot counts as
    // empty.
    std::array<Slot, kSlots> slots{};
    for (std::size_t i = 0; i < std::size(kWords); ++i) {
        std::size_t slot = SlotOf(kWords[i].key, kWords[i].name.size());
        // For example, brdrtnthmg starts where brdrtnthsg did, finds that slot filled and moves
        // on. With no free slot left this loop would not end; since it runs in a constant
        // expression, the compiler would then reject the table rather than let the program hang.
        while (slots[slot].length != 0)
            slot = (slot + 1) & (kSlots - 1);
        // The casts are needed because a braced list accepts no implicit narrowing: the index has
        // to fit 16 bits and the length 8. Storing the length is also what marks the slot as
        // taken.
        slots[slot] = {kWords[i].key, static_cast<std::uint16_t>(i),
                       static_cast<std::uint8_t>(kWords[i].name.size()), kWords[i].entry};
    }
    return slots;
}

// Being constexpr, the table is finished before the program starts: there is no start-up work and
// no order of initialisation to mind, so even the constructor of another static object may look up
// words.
constexpr std::array<Slot, kSlots> kSlotsTable = BuildSlots();

} // namespace

// The key must be ControlWordKey of this same name; it is neither checked nor worked out again
// here. Beyond eight letters the rest of the name decides too: for brdrtnthmg, the mg is compared
// with the sg, mg or lg of the rows that share its key and length. Testing the size first also
// keeps substr(8) away from names shorter than eight letters, where it would throw and, in a
// noexcept function, end the program.
ControlWordEntry LookUpControlWord(std::string_view name, std::uint64_t key) noexcept
{
    // Has no end condition, because an empty slot ends the walk. The start and the step are those
    // of BuildSlots, so a listed word is met before any empty slot. A name longer than 255 letters
    // equals no stored length and simply walks on to an empty slot.
    for (std::size_t slot = SlotOf(key, name.size());; slot = (slot + 1) & (kSlots - 1)) {
        const Slot& candidate = kSlotsTable[slot];
        // An empty slot proves that the word is not listed, since BuildSlots would have filled it
        // before going further. The caller gets a default entry, not an error. An empty name ends
        // here too, as no filled slot has length 0.
        if (candidate.length == 0) return {};
        // Names of up to eight letters are equal when their keys and lengths are.
        if (candidate.key == key && candidate.length == name.size() &&
            (name.size() <= 8 || kWords[candidate.word].name.substr(8) == name.substr(8)))
            return candidate.entry;
    }
}

} // namespace rtf
