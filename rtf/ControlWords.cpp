/*
 * Turns the name of an RTF control word into the entry that tells the reader which part of the
 * document the word concerns, what it sets or opens, and how its parameter is to be read. Small
 * constexpr builders combine a target field with a Setting, so that a row of kWords reads almost
 * like the word's definition. BuildSlots spreads those rows over a hash table at compile time, and
 * LookUpControlWord probes that table with the name and its precomputed key. Building and probing
 * have to agree on the key, the first slot and the step between slots. Nothing here changes at run
 * time, and a word that is not listed yields a shared default entry.
 */
#include "ControlWords.h"

#include "Borders.h"
#include "CodePage.h"
#include "DocumentSink.h"
#include "Pictures.h"
#include "Shapes.h"

#include <array>

namespace rtf {
namespace {

// What a format word sets its field to: the rule that reads its parameter, with its value,
// bounds and scale (ControlWordEntry).
struct Setting
{
    // The members are filled by position in the braces below, so their order is part of how Fixed,
    // Choice, Number and kScale work: rule, value, low, high, scale.
    ValueRule rule = ValueRule::Fixed;
    // Its meaning depends on the rule: for Fixed and Choice it is the value the word stands for,
    // for Number and Positive the one that applies when the word has no parameter.
    int value = 0;
    // The widest range of int means no bound, which is what the settings that name only a rule,
    // such as kParameter, keep.
    int low = std::numeric_limits<int>::min();
    int high = std::numeric_limits<int>::max();
    // Factor from the word's unit to the field's unit. It has to fit in a signed byte, because
    // Sets narrows it to std::int8_t; the table uses 1, 5 and -1.
    int scale = 1;
};

template <class Value> constexpr Setting Fixed(Value value)
{
    // The cast loses the enumeration's type, so the code that applies the entry has to cast back
    // to the type that belongs to the entry's field.
    return {ValueRule::Fixed, static_cast<int>(value)};
}
template <class Value> constexpr Setting Choice(Value value)
{
    return {ValueRule::Choice, static_cast<int>(value)};
}
// On and off words such as \b and \pard: the rule alone is enough, so the value stays 0 and the
// bounds stay open.
constexpr Setting kFlag{ValueRule::Flag};
// For words whose parameter is an index into the colour table. No upper bound is set here, since
// the table's size is known only while reading; ColorTable::Find answers an index out of range
// with no colour.
constexpr Setting kColor{ValueRule::Color};
// A plain number, 0 when absent and without bounds, for style and list numbers, list levels and
// the units of cell and row padding. What a given number means is left to the code that receives
// it.
constexpr Setting kParameter{ValueRule::Number};
constexpr Setting Number(int absent, int low, int high, int scale = 1)
{
    return {ValueRule::Number, absent, low, high, scale};
}
// Lengths, of either sign or of none below 0, within the largest page.
constexpr Setting kLength = Number(0, -kLargestPageLengthTwips, kLargestPageLengthTwips);
// For spacing, padding, tab positions and line widths, where a negative length has no use. \sl
// takes kLength instead, since its sign carries meaning in RTF, and so does \trrh.
constexpr Setting kPositiveLength = Number(0, 0, kLargestPageLengthTwips);
// \up and \dn without a parameter.
constexpr int kDefaultShiftHalfPoints = 6;
// \shading counts hundredths of a percent, so full shading is 100 * 100 = 10000, the upper bound
// of its parameter.
constexpr int kFullShadingHundredths = 10000;
// A picture's size in its own pixels or units, and its scaling (100 percent without one).
constexpr Setting kPixels = Number(0, 0, kMaxPicturePixels);
// Unlike kPixels, which accepts 0, the range starts at 1: a scale of 0 would leave a picture with
// no size. The 100 here is the value, not a bound, and the factor stays 1.
constexpr Setting kScale{ValueRule::Positive, 100, 1, kMaxPictureScale};

// `entry` with the rule, value, bounds and scale of `setting`.
constexpr ControlWordEntry Sets(ControlWordEntry entry, Setting setting)
{
    // Only the five members that describe the parameter are overwritten. The part, the word and
    // the field chosen by the caller stay as they are, so a builder can set those first and pass
    // the entry through here last.
    entry.rule = setting.rule;
    // A factor outside -128 to 127 would be changed silently by this cast, so a larger one needs a
    // wider member in ControlWordEntry.
    entry.scale = static_cast<std::int8_t>(setting.scale);
    // This replaces a value already in the entry, such as the 0 that Word puts there when
    // Structure is called with a setting.
    entry.value = setting.value;
    entry.low = setting.low;
    entry.high = setting.high;
    return entry;
}
// Leaves `word` at its default, because the field alone says what to change. \f also needs
// ControlWord::Font, so its row in kWords spells the entry out and calls Sets directly.
constexpr ControlWordEntry Character(CharacterField field, Setting setting)
{
    return Sets({.part = WordPart::Character, .character = field}, setting);
}
// The paragraph counterpart of Character. \ls is the exception here: its row names both
// ControlWord::ListOverrideNumber and the field, and so is written out with Sets.
constexpr ControlWordEntry Paragraph(ParagraphField field, Setting setting)
{
    return Sets({.part = WordPart::Paragraph, .paragraph = field}, setting);
}
// For the words inside a \pict group that give its size, scale and bitmap layout. They describe
// the picture's data and do not open a destination.
constexpr ControlWordEntry Picture(PictureField field, Setting setting)
{
    return Sets({.part = WordPart::Picture, .picture = field}, setting);
}
// Each format word fixes the same field, so when a group holds several of them they all write to
// PictureField::Kind. A parameter, such as the mapping mode of \wmetafile8, plays no part in a
// Fixed setting.
constexpr ControlWordEntry PictureFormat(PictureKind kind)
{
    return Picture(PictureField::Kind, Fixed(kind));
}
// Shapes and drawing objects share these fields: \shpleft and \dpx both set Left. They differ in
// the far edge, which \shpright gives as a position (Right) and \dpxsize as an extent (Width), so
// code that reads the fields has to handle both forms. \margl comes through here as well.
constexpr ControlWordEntry Shape(ShapeField field, Setting setting)
{
    return Sets({.part = WordPart::Shape, .shape = field}, setting);
}
// The page's margin and the column are one anchor horizontally, so \shpbxmargin and \shpbxcolumn
// give the same entry.
constexpr ControlWordEntry HorizontalAnchor(ShapeAnchor anchor)
{
    return Shape(ShapeField::HorizontalAnchor, Fixed(anchor));
}
// Vertically the margin counts as the page instead: \shpbymargin and \shpbypage both give
// ShapeAnchor::Page, and only \shpbypara ties the shape to its paragraph.
constexpr ControlWordEntry VerticalAnchor(ShapeAnchor anchor)
{
    return Shape(ShapeField::VerticalAnchor, Fixed(anchor));
}
// RTF describes a border in two steps: one word names the sides, and the words after it give
// style, width, colour and space. The entries therefore carry no side of their own unless their
// field is one of the sides fields.
constexpr ControlWordEntry Border(BorderField field, Setting setting)
{
    return Sets({.part = WordPart::Border, .border = field}, setting);
}
// Several words may share a style, so the exact line kind is lost here: \brdrinset becomes Single
// and \brdrwavydb becomes Double.
constexpr ControlWordEntry BorderStyleWord(BorderStyle style)
{
    return Border(BorderField::Style, Fixed(style));
}
// Selects the paragraph sides that the following border words describe. The sides travel in one
// number, so \box can name them together with kAllBorderSides while \brdrt names the top alone.
constexpr ControlWordEntry ParagraphBorder(std::uint8_t sides)
{
    return Border(BorderField::ParagraphSides, Fixed(sides));
}
// The same for the cell being defined. It is a separate field because \clbrdrt and \brdrt use the
// same side constants, and only the field tells a cell's top from a paragraph's.
constexpr ControlWordEntry CellBorder(std::uint8_t sides)
{
    return Border(BorderField::CellSides, Fixed(sides));
}
// These words still need an entry: if \trbrdrt were ignored, the \brdrs and \brdrw after it would
// go to whichever paragraph or cell sides were named before.
constexpr ControlWordEntry kOtherBorder = Border(BorderField::OtherSides, Fixed(0));
// `word` stays None for destinations that need nothing beyond the change of destination, such as
// \shppict. Those that need more name a word too: \fldrslt and \footnote both open Body, and only
// the word tells them apart. The designated initializers have to follow the order in which
// ControlWordEntry declares its members.
constexpr ControlWordEntry Opens(Destination destination, ControlWord word = ControlWord::None)
{
    return {.part = WordPart::Destination, .word = word, .opens = destination};
}
// One entry shared by the destinations whose contents are left out. Listing them matters even
// though unlisted words are ignored: an ignored word would open nothing, and the text of its group
// would be read as part of the surrounding destination.
constexpr ControlWordEntry kSkipped = Opens(Destination::Skipped);
// `value` is a constant that tells apart rows sharing a word, and the part decides its meaning.
// For \green it is 1, which ColorTableReader::OnWord passes on as the component while the
// parameter gives the intensity, so \green300 reaches SetComponent(1, 300) and is stored as 255.
constexpr ControlWordEntry Word(WordPart part, ControlWord word, int value = 0)
{
    return {.part = part, .word = word, .value = value};
}
// Leaves the rule and bounds at the entry's defaults. Words whose parameter needs limits, such as
// \cellx, use the overload that takes a setting.
constexpr ControlWordEntry Structure(ControlWord word)
{
    return Word(WordPart::Structure, word);
}
// A word of a row's definition that sets a value by the rule of `setting`.
constexpr ControlWordEntry Structure(ControlWord word, Setting setting)
{
    return Sets(Structure(word), setting);
}
// A break word; `depth` is the table's whose cell or row it ends.
constexpr ControlWordEntry Breaks(BreakKind kind, int depth = 0)
{
    // For \cell and \row the depth is kOutermostTable, for \nestcell and \nestrow
    // kParagraphsTable, so one kind of break serves both plain and nested tables. Other breaks
    // leave it at 0.
    return {.part = WordPart::Break, .breaks = kind, .value = depth};
}
// The code point travels in `value`: \emdash carries U+2014, which is 8212. It is a Unicode
// character already and needs no decoding through the document's code page.
constexpr ControlWordEntry Named(char32_t character)
{
    return Word(WordPart::NamedCharacter, ControlWord::None, static_cast<int>(character));
}
// The families share one control word and differ in `value` only, so that a later family word
// simply replaces an earlier one.
constexpr ControlWordEntry FontFamily(FontKind kind)
{
    return Word(WordPart::FontTable, ControlWord::FontFamily, static_cast<int>(kind));
}
// The page is fixed by the word itself, 10000 for \mac for instance. \ansicpg has its own control
// word because its page is the parameter.
constexpr ControlWordEntry DocumentCodePage(int page)
{
    return Word(WordPart::Document, ControlWord::DocumentCodePage, page);
}

// One row of the word table, with the key worked out from the name so that the two cannot
// disagree.
struct NamedWord
{
    // ControlWordKey runs here during compilation. Callers of LookUpControlWord have to build
    // their key with the same function, or listed words will not be found.
    constexpr NamedWord(std::string_view name, ControlWordEntry entry)
        : name(name), entry(entry), key(ControlWordKey(name))
    {
    }
    // A view of a string literal, which lasts as long as the program; a name built at run time
    // could not be stored here.
    std::string_view name;
    ControlWordEntry entry;
    // Covers the first eight letters only, so longer names can share it: brdrtnthsg, brdrtnthmg
    // and brdrtnthlg have equal keys and equal lengths.
    std::uint64_t key;
};

// The order decides who gets a contested slot: an earlier word sits nearer to its first slot and
// is found in fewer steps. Names are matched exactly, capitals included, as in mmathPr. A name
// should appear once, since the lookup stops at the first match and a later row of the same name
// would never be reached.
constexpr NamedWord kWords[] = {
    {"urtf", Word(WordPart::Document, ControlWord::Urtf)},
    {"ansi", DocumentCodePage(kWindowsLatin1)},
    {"mac", DocumentCodePage(kMacRoman)},
    {"pc", DocumentCodePage(kOemUnitedStates)},
    {"pca", DocumentCodePage(kOemMultilingualLatin1)},
    {"ansicpg", Word(WordPart::Document, ControlWord::AnsiCodePage)},
    {"deff", Word(WordPart::Document, ControlWord::DefaultFont)},
    {"htmlrtf", Sets(Word(WordPart::Document, ControlWord::HtmlRtf), kFlag)},

    {"fonttbl", Opens(Destination::FontTable)},
    {"colortbl", Opens(Destination::ColorTable)},
    // A field holds its instruction and its result; \upr its two forms, an object and a
    // shape their results and text: each is shown in a group inside it, if at all.
    {"field", Opens(Destination::Container, ControlWord::Field)},
    {"fldinst", Opens(Destination::FieldInstruction, ControlWord::FieldInstruction)},
    {"fldrslt", Opens(Destination::Body, ControlWord::FieldResult)},
    {"listtext", Opens(Destination::Body, ControlWord::ListText)},
    {"pntext", Opens(Destination::Body, ControlWord::ListText)},
    {"pict", Opens(Destination::Picture, ControlWord::Picture)},
    {"footnote", Opens(Destination::Body, ControlWord::Footnote)},
    {"shppict", Opens(Destination::Body)},
    {"upr", Opens(Destination::Container)},
    {"ud", Opens(Destination::Body)},
    {"object", Opens(Destination::Container)},
    {"result", Opens(Destination::Body)},
    {"shp", Opens(Destination::Container, ControlWord::Shape)},
    {"do", Opens(Destination::Container, ControlWord::DrawingObject)},
    // A drawing object's text box, whose text is not shown.
    {"dptxbx", kSkipped},
    {"sp", Opens(Destination::ShapeProperty)},
    {"sn", Opens(Destination::ShapeProperty, ControlWord::ShapePropertyName)},
    {"sv", Opens(Destination::ShapeProperty, ControlWord::ShapePropertyValue)},
    {"shpinst", Opens(Destination::Container)},
    {"shptxt", Opens(Destination::Body)},
    // A nested row's definition and its end; some writers put the row's cells in it too, which
    // word processors show.
    {"nesttableprops", Opens(Destination::Body)},
    {"listtable", Opens(Destination::Lists, ControlWord::ListTable)},
    {"listoverridetable", Opens(Destination::Lists, ControlWord::ListOverrideTable)},
    {"listoverride", Opens(Destination::Lists, ControlWord::ListOverride)},
    {"list", Opens(Destination::Lists, ControlWord::ListDefinition)},
    {"listlevel", Opens(Destination::Lists, ControlWord::ListLevel)},
    {"leveltext", Opens(Destination::Lists, ControlWord::LevelText)},
    {"levelnumbers", Opens(Destination::Lists, ControlWord::LevelNumbers)},
    {"lfolevel", Opens(Destination::Lists, ControlWord::OverrideLevel)},

    // Destinations whose text is never shown: tables the reader does not need, document
    // properties, headers and footers, annotations, the data of pictures that another
    // stands in for, and the markers' own definitions.
    {"stylesheet", kSkipped},
    {"info", kSkipped},
    {"header", kSkipped},
    {"headerl", kSkipped},
    {"headerr", kSkipped},
    {"headerf", kSkipped},
    {"footer", kSkipped},
    {"footerl", kSkipped},
    {"footerr", kSkipped},
    {"footerf", kSkipped},
    {"annotation", kSkipped},
    {"atnid", kSkipped},
    {"atnauthor", kSkipped},
    {"atntime", kSkipped},
    {"atnref", kSkipped},
    {"atnicn", kSkipped},
    {"atndate", kSkipped},
    {"atnparent", kSkipped},
    {"nonshppict", kSkipped},
    {"shprslt", kSkipped},
    {"objdata", kSkipped},
    {"objclass", kSkipped},
    {"objname", kSkipped},
    {"objalias", kSkipped},
    {"objsect", kSkipped},
    {"objtime", kSkipped},
    {"objitem", kSkipped},
    {"objtopic", kSkipped},
    {"pn", Opens(Destination::Numbering, ControlWord::ParagraphNumbering)},
    {"pntxta", Opens(Destination::NumberingText, ControlWord::NumberingTextAfter)},
    {"pntxtb", Opens(Destination::NumberingText, ControlWord::NumberingTextBefore)},
    {"xe", kSkipped},
    {"tc", kSkipped},
    {"txe", kSkipped},
    {"rxe", kSkipped},
    {"bkmkstart", kSkipped},
    {"bkmkend", kSkipped},
    {"private", kSkipped},
    {"template", kSkipped},
    {"revtbl", kSkipped},
    {"rsidtbl", kSkipped},
    {"filetbl", kSkipped},
    {"nextfile", kSkipped},
    {"ftnsep", kSkipped},
    {"ftnsepc", kSkipped},
    {"ftncn", kSkipped},
    {"aftnsep", kSkipped},
    {"aftnsepc", kSkipped},
    {"aftncn", kSkipped},
    {"falt", kSkipped},
    {"panose", kSkipped},
    {"fname", kSkipped},
    {"fontemb", kSkipped},
    {"fontfile", kSkipped},
    {"author", kSkipped},
    {"title", kSkipped},
    {"subject", kSkipped},
    {"operator", kSkipped},
    {"keywords", kSkipped},
    {"comment", kSkipped},
    {"doccomm", kSkipped},
    {"company", kSkipped},
    {"manager", kSkipped},
    {"category", kSkipped},
    {"hlinkbase", kSkipped},
    {"fchars", kSkipped},
    {"lchars", kSkipped},
    {"docvar", kSkipped},
    {"userprops", kSkipped},
    {"formfield", kSkipped},
    {"datafield", kSkipped},
    // Word's own tables, which it writes behind "\*" but knows without it too.
    {"themedata", kSkipped},
    {"colorschememapping", kSkipped},
    {"datastore", kSkipped},
    {"latentstyles", kSkipped},
    {"xmlnstbl", kSkipped},
    {"generator", kSkipped},
    {"mmathPr", kSkipped},
    {"listpicture", kSkipped},
    {"pgdsctbl", kSkipped},
    {"wgrffmtfilter", kSkipped},
    {"passwordhash", kSkipped},
    {"protusertbl", kSkipped},
    {"defchp", kSkipped},
    {"defpap", kSkipped},
    {"pnseclvl", kSkipped},
    // What Word writes for readers that know no nested tables, beside the nested table itself.
    {"nonesttables", kSkipped},

    {"cpg", Word(WordPart::FontTable, ControlWord::FontCodePage)},
    {"fcharset", Word(WordPart::FontTable, ControlWord::FontCharset)},
    {"fprq", Word(WordPart::FontTable, ControlWord::FontPitch)},
    // Word writes \fbidi before the family of the face's look: the last word given wins.
    {"fnil", FontFamily(FontKind::Unknown)},
    {"froman", FontFamily(FontKind::Roman)},
    {"fswiss", FontFamily(FontKind::Swiss)},
    {"fmodern", FontFamily(FontKind::Modern)},
    {"fscript", FontFamily(FontKind::Script)},
    {"fdecor", FontFamily(FontKind::Decorative)},
    {"ftech", FontFamily(FontKind::Technical)},
    {"fbidi", FontFamily(FontKind::Bidirectional)},
    {"red", Word(WordPart::ColorTable, ControlWord::None, 0)},
    {"green", Word(WordPart::ColorTable, ControlWord::None, 1)},
    {"blue", Word(WordPart::ColorTable, ControlWord::None, 2)},
    {"uc", Sets({.part = WordPart::Unicode, .word = ControlWord::UnicodeSkipCount},
                Number(1, 0, std::numeric_limits<int>::max()))},
    {"u", Word(WordPart::Unicode, ControlWord::Unicode)},

    {"par", Breaks(BreakKind::Paragraph)},
    {"sect", Breaks(BreakKind::Section)},
    {"page", Breaks(BreakKind::Page)},
    {"line", Breaks(BreakKind::Line)},
    {"tab", Breaks(BreakKind::Tab)},
    {"emdash", Named(U'\u2014')},
    {"endash", Named(U'\u2013')},
    {"bullet", Named(U'\u2022')},
    {"lquote", Named(U'\u2018')},
    {"rquote", Named(U'\u2019')},
    {"ldblquote", Named(U'\u201C')},
    {"rdblquote", Named(U'\u201D')},
    {"emspace", Named(U'\u2003')},
    {"enspace", Named(U'\u2002')},
    {"qmspace", Named(U'\u2005')},
    {"zwj", Named(U'\u200D')},
    {"zwnj", Named(U'\u200C')},
    {"ltrmark", Named(U'\u200E')},
    {"rtlmark", Named(U'\u200F')},

    {"plain", Character(CharacterField::Plain, kFlag)},
    {"b", Character(CharacterField::Bold, kFlag)},
    {"i", Character(CharacterField::Italic, kFlag)},
    {"strike", Character(CharacterField::StrikeThrough, kFlag)},
    {"striked", Character(CharacterField::DoubleStrikeThrough, kFlag)},
    {"ul", Character(CharacterField::Underline, Choice(Underline::Single))},
    {"uldb", Character(CharacterField::Underline, Choice(Underline::Double))},
    {"uld", Character(CharacterField::Underline, Choice(Underline::Dotted))},
    {"uldash", Character(CharacterField::Underline, Choice(Underline::Dashed))},
    {"uldashd", Character(CharacterField::Underline, Choice(Underline::Dashed))},
    {"uldashdd", Character(CharacterField::Underline, Choice(Underline::Dashed))},
    {"ulldash", Character(CharacterField::Underline, Choice(Underline::Dashed))},
    {"ulwave", Character(CharacterField::Underline, Choice(Underline::Wave))},
    {"ulhwave", Character(CharacterField::Underline, Choice(Underline::Wave))},
    {"ululdbwave", Character(CharacterField::Underline, Choice(Underline::Wave))},
    {"ulth", Character(CharacterField::Underline, Choice(Underline::Thick))},
    {"ulthd", Character(CharacterField::Underline, Choice(Underline::Thick))},
    {"ulthdash", Character(CharacterField::Underline, Choice(Underline::Thick))},
    {"ulthdashd", Character(CharacterField::Underline, Choice(Underline::Thick))},
    {"ulthdashdd", Character(CharacterField::Underline, Choice(Underline::Thick))},
    {"ulthldash", Character(CharacterField::Underline, Choice(Underline::Thick))},
    {"ulw", Character(CharacterField::Underline, Choice(Underline::Words))},
    {"ulnone", Character(CharacterField::Underline, Fixed(Underline::None))},
    // Each effect, and each kind of capitals, is turned off by its own word only.
    {"embo", Character(CharacterField::Effect, Choice(TextEffect::Embossed))},
    {"impr", Character(CharacterField::Effect, Choice(TextEffect::Engraved))},
    {"outl", Character(CharacterField::Effect, Choice(TextEffect::Outlined))},
    {"shad", Character(CharacterField::Effect, Choice(TextEffect::Shadowed))},
    {"scaps", Character(CharacterField::Capitals, Choice(Capitals::Small))},
    {"caps", Character(CharacterField::Capitals, Choice(Capitals::All))},
    // \expnd is in quarter points.
    {"expnd", Character(CharacterField::LetterSpacing,
                        Number(0, -kLargestPageLengthTwips / 5, kLargestPageLengthTwips / 5, 5))},
    {"expndtw", Character(CharacterField::LetterSpacing, kLength)},
    {"kerning", Character(CharacterField::Kerning, Number(0, 0, kLargestFontHalfPoints))},
    {"super", Character(CharacterField::VerticalPosition, Choice(VerticalPosition::Superscript))},
    {"sub", Character(CharacterField::VerticalPosition, Choice(VerticalPosition::Subscript))},
    {"nosupersub", Character(CharacterField::VerticalPosition, Fixed(VerticalPosition::Baseline))},
    {"up", Character(CharacterField::BaselineOffset,
                     Number(kDefaultShiftHalfPoints, 0, kLargestFontHalfPoints))},
    {"dn", Character(CharacterField::BaselineOffset,
                     Number(kDefaultShiftHalfPoints, 0, kLargestFontHalfPoints, -1))},
    {"v", Character(CharacterField::Hidden, kFlag)},
    {"f", Sets({.part = WordPart::Character,
                .word = ControlWord::Font,
                .character = CharacterField::Font},
               Number(0, 0, std::numeric_limits<int>::max()))},
    // \fs0 (or no size at all) is the default size.
    {"fs",
     Character(CharacterField::FontSize, {ValueRule::Positive, CharacterFormat().fontSizeHalfPoints,
                                          kSmallestFontHalfPoints, kLargestFontHalfPoints})},
    {"cf", Character(CharacterField::TextColor, kColor)},
    {"cb", Character(CharacterField::BackgroundColor, kColor)},
    {"highlight", Character(CharacterField::BackgroundColor, kColor)},
    {"chcbpat", Character(CharacterField::BackgroundColor, kColor)},

    {"pard", Paragraph(ParagraphField::Pard, kFlag)},
    {"ql", Paragraph(ParagraphField::Alignment, Fixed(Alignment::Left))},
    {"qc", Paragraph(ParagraphField::Alignment, Fixed(Alignment::Center))},
    {"qr", Paragraph(ParagraphField::Alignment, Fixed(Alignment::Right))},
    {"qj", Paragraph(ParagraphField::Alignment, Fixed(Alignment::Justified))},
    {"qd", Paragraph(ParagraphField::Alignment, Fixed(Alignment::Justified))},
    {"li", Paragraph(ParagraphField::LeftIndent, kLength)},
    {"lin", Paragraph(ParagraphField::LeftIndent, kLength)},
    {"ri", Paragraph(ParagraphField::RightIndent, kLength)},
    {"rin", Paragraph(ParagraphField::RightIndent, kLength)},
    {"fi", Paragraph(ParagraphField::FirstLineIndent, kLength)},
    {"sb", Paragraph(ParagraphField::SpaceBefore, kPositiveLength)},
    {"sa", Paragraph(ParagraphField::SpaceAfter, kPositiveLength)},
    {"sl", Paragraph(ParagraphField::LineSpacing, kLength)},
    {"slmult", Paragraph(ParagraphField::LineSpacingMultiple, kFlag)},
    {"tx", Paragraph(ParagraphField::TabPosition, kPositiveLength)},
    {"tqr", Paragraph(ParagraphField::NextTabKind, Fixed(TabStop::Kind::Right))},
    {"tqc", Paragraph(ParagraphField::NextTabKind, Fixed(TabStop::Kind::Center))},
    {"tqdec", Paragraph(ParagraphField::NextTabKind, Fixed(TabStop::Kind::Decimal))},
    {"tldot", Paragraph(ParagraphField::NextTabLeader, Fixed(TabStop::Leader::Dots))},
    {"tlmdot", Paragraph(ParagraphField::NextTabLeader, Fixed(TabStop::Leader::MiddleDots))},
    {"tlhyph", Paragraph(ParagraphField::NextTabLeader, Fixed(TabStop::Leader::Hyphens))},
    {"tlul", Paragraph(ParagraphField::NextTabLeader, Fixed(TabStop::Leader::Underline))},
    {"tlth", Paragraph(ParagraphField::NextTabLeader, Fixed(TabStop::Leader::ThickLine))},
    {"tleq", Paragraph(ParagraphField::NextTabLeader, Fixed(TabStop::Leader::Equals))},
    {"s", Paragraph(ParagraphField::Style, kParameter)},
    {"contextualspace", Paragraph(ParagraphField::ContextualSpacing, kFlag)},
    {"ls", Sets({.part = WordPart::Paragraph,
                 .word = ControlWord::ListOverrideNumber,
                 .paragraph = ParagraphField::ListOverride},
                kParameter)},
    {"ilvl", Paragraph(ParagraphField::ListLevel, kParameter)},
    {"listid", Word(WordPart::ListTable, ControlWord::ListId)},
    {"leveljc", Word(WordPart::ListTable, ControlWord::ListLevelAlignment)},
    {"leveljcn", Word(WordPart::ListTable, ControlWord::ListLevelAlignment)},
    {"levelnfc", Word(WordPart::ListTable, ControlWord::LevelNumberFormat)},
    {"levelnfcn", Word(WordPart::ListTable, ControlWord::LevelNumberFormat)},
    {"levelstartat", Word(WordPart::ListTable, ControlWord::LevelStartAt)},
    {"levelnorestart", Word(WordPart::ListTable, ControlWord::LevelNoRestart)},
    {"levelfollow", Word(WordPart::ListTable, ControlWord::LevelFollow)},
    {"listoverridestartat", Word(WordPart::ListTable, ControlWord::OverrideStartAt)},
    {"cbpat", Paragraph(ParagraphField::ShadingFill, kColor)},
    {"cfpat", Paragraph(ParagraphField::ShadingPattern, kColor)},
    {"shading", Paragraph(ParagraphField::ShadingPercent, Number(0, 0, kFullShadingHundredths))},

    {"brdrt", ParagraphBorder(kBorderTop)},
    {"brdrb", ParagraphBorder(kBorderBottom)},
    {"brdrl", ParagraphBorder(kBorderLeft)},
    {"brdrr", ParagraphBorder(kBorderRight)},
    {"box", ParagraphBorder(kAllBorderSides)},
    {"brdrbtw", ParagraphBorder(kBorderBetween)},
    {"clbrdrt", CellBorder(kBorderTop)},
    {"clbrdrl", CellBorder(kBorderLeft)},
    {"clbrdrb", CellBorder(kBorderBottom)},
    {"clbrdrr", CellBorder(kBorderRight)},
    // Borders of rows, beside paragraphs, of pages and of characters, which the view does not
    // draw: the words after them change no border.
    {"brdrbar", kOtherBorder},
    {"trbrdrt", kOtherBorder},
    {"trbrdrb", kOtherBorder},
    {"trbrdrl", kOtherBorder},
    {"trbrdrr", kOtherBorder},
    {"trbrdrh", kOtherBorder},
    {"trbrdrv", kOtherBorder},
    {"chbrdr", kOtherBorder},
    {"pgbrdrt", kOtherBorder},
    {"pgbrdrb", kOtherBorder},
    {"pgbrdrl", kOtherBorder},
    {"pgbrdrr", kOtherBorder},
    {"brdrnone", BorderStyleWord(BorderStyle::None)},
    {"brdrnil", BorderStyleWord(BorderStyle::None)},
    {"brdrtbl", BorderStyleWord(BorderStyle::None)},
    // The many line styles come to the few that a view draws.
    {"brdrs", BorderStyleWord(BorderStyle::Single)},
    {"brdrhair", BorderStyleWord(BorderStyle::Single)},
    {"brdrsh", Border(BorderField::Shadow, Fixed(1))},
    {"brdrwavy", BorderStyleWord(BorderStyle::Wavy)},
    {"brdrwavydb", BorderStyleWord(BorderStyle::Double)},
    {"brdremboss", BorderStyleWord(BorderStyle::Single)},
    {"brdrengrave", BorderStyleWord(BorderStyle::Single)},
    {"brdrinset", BorderStyleWord(BorderStyle::Single)},
    {"brdroutset", BorderStyleWord(BorderStyle::Single)},
    {"brdrth", BorderStyleWord(BorderStyle::Thick)},
    {"brdrdb", BorderStyleWord(BorderStyle::Double)},
    {"brdrtriple", BorderStyleWord(BorderStyle::Triple)},
    {"brdrtnthsg", BorderStyleWord(BorderStyle::ThinThick)},
    {"brdrthtnsg", BorderStyleWord(BorderStyle::ThinThick)},
    {"brdrtnthtnsg", BorderStyleWord(BorderStyle::ThinThick)},
    {"brdrtnthmg", BorderStyleWord(BorderStyle::ThinThick)},
    {"brdrthtnmg", BorderStyleWord(BorderStyle::ThinThick)},
    {"brdrtnthtnmg", BorderStyleWord(BorderStyle::ThinThick)},
    {"brdrtnthlg", BorderStyleWord(BorderStyle::ThinThick)},
    {"brdrthtnlg", BorderStyleWord(BorderStyle::ThinThick)},
    {"brdrtnthtnlg", BorderStyleWord(BorderStyle::ThinThick)},
    {"brdrdot", BorderStyleWord(BorderStyle::Dotted)},
    {"brdrdash", BorderStyleWord(BorderStyle::Dashed)},
    {"brdrdashsm", BorderStyleWord(BorderStyle::SmallDashes)},
    {"brdrdashd", BorderStyleWord(BorderStyle::DashDot)},
    {"brdrdashdd", BorderStyleWord(BorderStyle::DashDotDot)},
    {"brdrdashdotstr", BorderStyleWord(BorderStyle::Dashed)},
    {"brdrw", Border(BorderField::Width, Number(0, 0, kWidestBorderTwips))},
    {"brdrcf", Border(BorderField::Color, kColor)},
    {"brsp", Border(BorderField::Space, kPositiveLength)},

    {"intbl", Structure(ControlWord::InTable)},
    {"itap", Structure(ControlWord::TableLevel)},
    {"trowd", Structure(ControlWord::RowDefaults)},
    {"cellx", Structure(ControlWord::CellRightEdge, kLength)},
    {"trleft", Structure(ControlWord::RowLeft, kLength)},
    {"trgaph", Structure(ControlWord::RowGap, kPositiveLength)},
    {"clmgf", Structure(ControlWord::CellMergeFirst)},
    {"clmrg", Structure(ControlWord::CellMerged)},
    {"clvmgf", Structure(ControlWord::CellVerticalMergeFirst)},
    {"clvmrg", Structure(ControlWord::CellVerticalMerged)},
    {"clvertalt", Structure(ControlWord::CellAlignTop)},
    {"clvertalc", Structure(ControlWord::CellAlignCenter)},
    {"clvertalb", Structure(ControlWord::CellAlignBottom)},
    {"clcbpat", Structure(ControlWord::CellShading)},
    {"trrh", Structure(ControlWord::RowHeight, kLength)},
    {"trpaddt", Structure(ControlWord::RowPaddingTop, kPositiveLength)},
    {"trpaddl", Structure(ControlWord::RowPaddingLeft, kPositiveLength)},
    {"trpaddb", Structure(ControlWord::RowPaddingBottom, kPositiveLength)},
    {"trpaddr", Structure(ControlWord::RowPaddingRight, kPositiveLength)},
    {"trpaddft", Structure(ControlWord::RowPaddingUnitsTop, kParameter)},
    {"trpaddfl", Structure(ControlWord::RowPaddingUnitsLeft, kParameter)},
    {"trpaddfb", Structure(ControlWord::RowPaddingUnitsBottom, kParameter)},
    {"trpaddfr", Structure(ControlWord::RowPaddingUnitsRight, kParameter)},
    // Word writes a cell's left padding as \clpadt and its top as \clpadl, and reads them so.
    {"clpadt", Structure(ControlWord::CellPaddingLeft, kPositiveLength)},
    {"clpadl", Structure(ControlWord::CellPaddingTop, kPositiveLength)},
    {"clpadb", Structure(ControlWord::CellPaddingBottom, kPositiveLength)},
    {"clpadr", Structure(ControlWord::CellPaddingRight, kPositiveLength)},
    {"clpadft", Structure(ControlWord::CellPaddingUnitsLeft, kParameter)},
    {"clpadfl", Structure(ControlWord::CellPaddingUnitsTop, kParameter)},
    {"clpadfb", Structure(ControlWord::CellPaddingUnitsBottom, kParameter)},
    {"clpadfr", Structure(ControlWord::CellPaddingUnitsRight, kParameter)},
    {"cltxbtlr", Structure(ControlWord::CellTextVertical)},
    {"cltxtbrl", Structure(ControlWord::CellTextVertical)},

    // A shape's place, and what it is from (the text's margin and its column are the view's
    // column); a drawing object's, its kind and its line.
    {"shpleft", Shape(ShapeField::Left, kLength)},
    {"shptop", Shape(ShapeField::Top, kLength)},
    {"shpright", Shape(ShapeField::Right, kLength)},
    {"shpbottom", Shape(ShapeField::Bottom, kLength)},
    {"shpbxpage", HorizontalAnchor(ShapeAnchor::Page)},
    {"shpbxmargin", HorizontalAnchor(ShapeAnchor::Column)},
    {"shpbxcolumn", HorizontalAnchor(ShapeAnchor::Column)},
    {"shpbxignore", HorizontalAnchor(ShapeAnchor::Ignored)},
    {"shpbypage", VerticalAnchor(ShapeAnchor::Page)},
    {"shpbymargin", VerticalAnchor(ShapeAnchor::Page)},
    {"shpbypara", VerticalAnchor(ShapeAnchor::Paragraph)},
    {"shpbyignore", VerticalAnchor(ShapeAnchor::Ignored)},
    {"dobxpage", HorizontalAnchor(ShapeAnchor::Page)},
    {"dobxmargin", HorizontalAnchor(ShapeAnchor::Column)},
    {"dobxcolumn", HorizontalAnchor(ShapeAnchor::Column)},
    {"dobypage", VerticalAnchor(ShapeAnchor::Page)},
    {"dobymargin", VerticalAnchor(ShapeAnchor::Page)},
    {"dobypara", VerticalAnchor(ShapeAnchor::Paragraph)},
    {"dpline", Shape(ShapeField::Kind, Fixed(kDrawnLine))},
    {"dprect", Shape(ShapeField::Kind, Fixed(kDrawnRectangle))},
    {"dpx", Shape(ShapeField::Left, kLength)},
    {"dpy", Shape(ShapeField::Top, kLength)},
    {"dpxsize", Shape(ShapeField::Width, kLength)},
    {"dpysize", Shape(ShapeField::Height, kLength)},
    {"dplinecor", Shape(ShapeField::LineRed, Number(0, 0, 255))},
    {"dplinecog", Shape(ShapeField::LineGreen, Number(0, 0, 255))},
    {"dplinecob", Shape(ShapeField::LineBlue, Number(0, 0, 255))},
    {"dplinew", Shape(ShapeField::LineWidth, kPositiveLength)},
    {"dplinehollow", Shape(ShapeField::NoLine, kFlag)},
    {"margl", Shape(ShapeField::PageLeftMargin, Number(1800, 0, kLargestPageLengthTwips))},

    {"pngblip", PictureFormat(PictureKind::Png)},
    {"jpegblip", PictureFormat(PictureKind::Jpeg)},
    {"emfblip", PictureFormat(PictureKind::EnhancedMetafile)},
    {"wmetafile", PictureFormat(PictureKind::WindowsMetafile)},
    {"macpict", PictureFormat(PictureKind::MacintoshPicture)},
    {"dibitmap", PictureFormat(PictureKind::DeviceIndependentBitmap)},
    {"wbitmap", PictureFormat(PictureKind::DeviceDependentBitmap)},
    {"picw", Picture(PictureField::Width, kPixels)},
    {"pich", Picture(PictureField::Height, kPixels)},
    {"picwgoal", Picture(PictureField::WidthGoal, kPositiveLength)},
    {"pichgoal", Picture(PictureField::HeightGoal, kPositiveLength)},
    {"picscalex", Picture(PictureField::ScaleX, kScale)},
    {"picscaley", Picture(PictureField::ScaleY, kScale)},
    {"wbmbitspixel", Picture(PictureField::BitsPerPixel, Number(1, 1, kMaxBitsPerPixel))},
    {"wbmwidthbytes", Picture(PictureField::BytesPerRow, Number(0, 0, kMaxPictureBytesPerRow))},

    {"chftn", Structure(ControlWord::FootnoteMark)},
    {"cell", Breaks(BreakKind::Cell, kOutermostTable)},
    {"nestcell", Breaks(BreakKind::Cell, kParagraphsTable)},
    {"row", Breaks(BreakKind::Row, kOutermostTable)},
    {"nestrow", Breaks(BreakKind::Row, kParagraphsTable)},
    // The paragraph numbering words, inside a paragraph's {\*\pn group. Last, for the table's
    // slots are taken in this order: seldom-met words take none that a frequent one would.
    {"pnlvlblt", Word(WordPart::ListTable, ControlWord::NumberingKind, 1)},
    {"pnlvlbody", Word(WordPart::ListTable, ControlWord::NumberingKind, 2)},
    {"pnlvlcont", Word(WordPart::ListTable, ControlWord::NumberingKind, 4)},
    {"pnlvl", Word(WordPart::ListTable, ControlWord::NumberingOutlineLevel)},
    {"pndec", Word(WordPart::ListTable, ControlWord::NumberingFormat, 0)},
    {"pnucrm", Word(WordPart::ListTable, ControlWord::NumberingFormat, 1)},
    {"pnlcrm", Word(WordPart::ListTable, ControlWord::NumberingFormat, 2)},
    {"pnucltr", Word(WordPart::ListTable, ControlWord::NumberingFormat, 3)},
    {"pnlcltr", Word(WordPart::ListTable, ControlWord::NumberingFormat, 4)},
    {"pnstart", Word(WordPart::ListTable, ControlWord::NumberingStart)},
    {"pnf", Word(WordPart::ListTable, ControlWord::NumberingFont)},
    {"pnfs", Word(WordPart::ListTable, ControlWord::NumberingSize)},
    {"pnb", Word(WordPart::ListTable, ControlWord::NumberingBold)},
    {"pni", Word(WordPart::ListTable, ControlWord::NumberingItalic)},
    {"pncf", Word(WordPart::ListTable, ControlWord::NumberingColor)},
};

// Raise this when the table grows: the slot count, the mask and the shift in SlotOf all follow
// from it.
constexpr std::size_t kSlotBits = 10;
// 1 << 10 gives 1024 slots. The count has to be a power of two for `& (kSlots - 1)` to wrap
// around, and it has to exceed the number of words, because a search for an unknown name ends only
// at an empty slot.
constexpr std::size_t kSlots = std::size_t{1} << kSlotBits; // over twice the number of words

// The first slot to try for a name. The length is mixed in because the key stops at eight letters:
// listoverride (12 letters) and listoverridetable (17) share a key but give different inputs to
// the hash.
constexpr std::size_t SlotOf(std::uint64_t key, std::size_t length) noexcept
{
    // The unsigned product wraps modulo 2 to the 64th, and its upper bits depend on the low and
    // high bits of the key alike. Shifting right by 64 - 10 = 54 keeps the top 10 bits, a number
    // from 0 to 1023, so the result needs no further range check.
    return static_cast<std::size_t>(((key ^ length) * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits));
}

// Open addressing. A slot holds what a lookup compares and returns, so that finding a word
// takes one load from the table; length 0 marks an empty slot.
struct Slot
{
    // Compared before the length and the remaining letters, since it settles most mismatches in
    // one step.
    std::uint64_t key = 0;
    std::uint16_t word = 0; // index into kWords, for the letters past the eighth
    // One byte is enough for the listed names, the longest of which has 19 letters. A name of 256
    // letters would be stored as 0 and make its slot look empty.
    std::uint8_t length = 0;
    // A copy of the row's entry, not a pointer to it, so a match on a short name does not touch
    // kWords at all.
    ControlWordEntry entry;
};

// Places the words by linear probing. Words are only ever added, never removed, which is why an
// empty slot can later serve as proof that a name is absent.
constexpr std::array<Slot, kSlots> BuildSlots()
{
    // Value initialization gives each slot length 0, the mark of an empty one, which the probing
    // below relies on.
    std::array<Slot, kSlots> slots{};
    for (std::size_t i = 0; i < std::size(kWords); ++i) {
        std::size_t slot = SlotOf(kWords[i].key, kWords[i].name.size());
        // Steps to the next slot, wrapping from 1023 to 0, until one is free. The three names
        // brdrtnthsg, brdrtnthmg and brdrtnthlg begin at the same slot, so they end up in that
        // order along the chain. With no free slot left the loop would not end, and the compiler
        // would reject the constant.
        while (slots[slot].length != 0)
            slot = (slot + 1) & (kSlots - 1);
        // The casts keep the slot small. They are exact as long as the table has at most 65536
        // rows and names stay under 256 letters.
        slots[slot] = {kWords[i].key, static_cast<std::uint16_t>(i),
                       static_cast<std::uint8_t>(kWords[i].name.size()), kWords[i].entry};
    }
    return slots;
}

// Being constexpr, the table is finished before the program starts: there is no start-up order to
// respect, and concurrent readers need no lock.
constexpr std::array<Slot, kSlots> kSlotsTable = BuildSlots();

} // namespace

// `key` has to be ControlWordKey of the same `name`. The result is a reference to constant data
// that lasts as long as the program, so callers may keep it, and there is no null case to check:
// unknown and empty names give the default entry.
const ControlWordEntry& LookUpControlWord(std::string_view name, std::uint64_t key) noexcept
{
    // Shared by the words that are not listed. A caller that must tell them from listed ones can
    // only go by the entry's contents, since no separate failure is reported.
    static constexpr ControlWordEntry kIgnored;
    // Has no end condition of its own; it leaves through a match or an empty slot. The start and
    // the step must stay the same as in BuildSlots, or the search would walk a different chain
    // from the one the word was placed on.
    for (std::size_t slot = SlotOf(key, name.size());; slot = (slot + 1) & (kSlots - 1)) {
        const Slot& candidate = kSlotsTable[slot];
        // Checked before the comparison, so that an empty name, whose length is also 0, ends here
        // and is not taken for a match. The comparison after it tests the name's size before
        // calling substr(8), which would throw for names shorter than eight letters and so end the
        // program in this noexcept function.
        if (candidate.length == 0) return kIgnored;
        // Names of up to eight letters are equal when their keys and lengths are.
        if (candidate.key == key && candidate.length == name.size() &&
            (name.size() <= 8 || kWords[candidate.word].name.substr(8) == name.substr(8)))
            return candidate.entry;
    }
}

} // namespace rtf
