#pragma once
// The control words that the reader acts on, each a row of one table (ControlWords.cpp) that
// says what the word does: the part of the reader that takes it; for a word that sets a field
// (of a format, a picture's description or a border) the field, the value, the default when
// it has no parameter, and the clamp; for a break word what it ends or makes. Every other
// word is read and ignored.

#include "Tokenizer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace rtf {

// Where a group's text goes.
enum class Destination : unsigned char
{
    Body,      // shown
    Container, // not shown itself, but a group inside may be (a field's result, \upr's \ud)
    Skipped,   // nothing inside is shown or read
    FontTable,
    ColorTable,
    Picture,          // a picture's description and data
    FieldInstruction, // a field's instruction, kept to find a link's address
    Lists,            // the list table and the list override table
    ShapeProperty,    // a shape's property (\sp) and its name and value, read by the shape
    ListLevelText,    // a level's \leveltext or \levelnumbers
    Numbering,        // a paragraph's numbering words (\pn)
    NumberingText,    // their text before or after the number (\pntxtb, \pntxta)
};

// The part of the reader that takes a word.
enum class WordPart : std::uint8_t
{
    Ignored,
    Destination,    // opens the destination `opens`
    Document,       // the document's code page and default font; whom the text is for
    FontTable,      // describes the font table's entry being read
    ColorTable,     // the colour component `value` (0 red, 1 green, 2 blue) of an entry
    ListTable,      // the list tables' own words
    Unicode,        // \u and \uc
    Break,          // ends what `breaks` names, or makes that break
    NamedCharacter, // stands for the character `value`
    Character,      // sets the field `character` of the group's character format
    Paragraph,      // sets the field `paragraph` of the group's paragraph format
    Border,         // opens a border, or sets the field `border` of the one open (Borders.h)
    Picture,        // sets the field `picture` of the picture being read (Pictures.h)
    Shape,          // sets the field `shape` of the shape being read (Shapes.h)
    Structure,      // the definitions of table rows, and notes' marks
};

// The words that their part tells apart by name; a row whose data says all that its word
// does has None.
enum class ControlWord : std::uint8_t
{
    None,
    // Document
    Urtf,
    DocumentCodePage, // \ansi, \mac, \pc, \pca: the code page `value`
    AnsiCodePage,
    DefaultFont,
    HtmlRtf, // \htmlrtf: what follows, up to \htmlrtf0, is for RTF readers only
    // Destinations that are more than where the text goes
    Field,
    FieldResult,
    ListText,
    Picture,
    FieldInstruction,
    Footnote,
    ListTable,           // \listtable
    ListOverrideTable,   // \listoverridetable
    ListDefinition,      // \list, in \listtable
    ListLevel,           // \listlevel, in \list
    ListOverride,        // \listoverride, in \listoverridetable
    Shape,               // \shp
    DrawingObject,       // \do
    ShapePropertyName,   // \sn
    ShapePropertyValue,  // \sv
    LevelText,           // \leveltext, in \listlevel
    LevelNumbers,        // \levelnumbers, in \listlevel
    OverrideLevel,       // \lfolevel, in \listoverride
    ParagraphNumbering,  // \pn: a paragraph's numbering words
    NumberingTextBefore, // \pntxtb, in \pn
    NumberingTextAfter,  // \pntxta, in \pn
    // Font table (and \f, a character format word outside it)
    Font,
    FontCharset,
    FontCodePage,
    FontPitch,
    FontFamily, // \fnil, \froman...: the FontKind `value`
    // List tables (and \ls, a paragraph format word outside them)
    ListId,             // \listid
    ListLevelAlignment, // \leveljc, \leveljcn
    ListOverrideNumber, // \ls: of a paragraph, and of an override that paragraphs name
    LevelNumberFormat,  // \levelnfc, \levelnfcn
    LevelStartAt,       // \levelstartat
    LevelNoRestart,     // \levelnorestart
    LevelFollow,        // \levelfollow
    OverrideStartAt,    // \listoverridestartat
    // Paragraph numbering, in \pn
    NumberingKind,         // \pnlvlblt, \pnlvlbody, \pnlvlcont: the NumberingWords::Kind `value`
    NumberingOutlineLevel, // \pnlvlN
    NumberingFormat,       // \pndec, \pnucrm...: the \levelnfc `value`
    NumberingStart,        // \pnstart
    NumberingFont,         // \pnf
    NumberingSize,         // \pnfs
    NumberingBold,         // \pnb
    NumberingItalic,       // \pni
    NumberingColor,        // \pncf
    // Unicode
    UnicodeSkipCount,
    Unicode,
    // Tables and notes: the words of the document's structure
    InTable,
    TableLevel,
    RowDefaults,
    CellRightEdge,
    RowLeft,
    RowGap,
    CellMergeFirst,
    CellMerged,
    CellVerticalMergeFirst,
    CellVerticalMerged,
    CellAlignTop,
    CellAlignCenter,
    CellAlignBottom,
    CellShading,
    RowHeight,
    // A row's and a cell's padding and its units, each side: top, left, bottom, right
    RowPaddingTop,
    RowPaddingLeft,
    RowPaddingBottom,
    RowPaddingRight,
    RowPaddingUnitsTop,
    RowPaddingUnitsLeft,
    RowPaddingUnitsBottom,
    RowPaddingUnitsRight,
    CellPaddingTop,
    CellPaddingLeft,
    CellPaddingBottom,
    CellPaddingRight,
    CellPaddingUnitsTop,
    CellPaddingUnitsLeft,
    CellPaddingUnitsBottom,
    CellPaddingUnitsRight,
    CellTextVertical, // \cltxbtlr, \cltxtbrl
    FootnoteMark,
};

// What a break word ends, or the break it makes. \cell and \row end a cell and a row of the
// table at the depth `value` (0: the paragraph's own depth); outside tables they read as a
// tab and a paragraph's end.
enum class BreakKind : std::uint8_t
{
    None,
    Paragraph, // \par
    Section,   // \sect: a paragraph's end, as the view draws no sections
    Page,      // \page: a paragraph's end with a page break after it
    Line,
    Tab,
    Cell,
    Row,
};

// The depths of table that \cell and \row end (`value`), and \nestcell and \nestrow.
inline constexpr int kOutermostTable = 1;
inline constexpr int kParagraphsTable = 0;

// What a border word does: a side word opens the border of a paragraph's or a cell's sides
// (`value`, of Borders: 1 top, 2 bottom, 4 left, 8 right, 16 between) or of something the
// view does not draw, and the words after it set a field of that border.
enum class BorderField : std::uint8_t
{
    None,
    ParagraphSides,
    CellSides,
    OtherSides,
    Style,
    Width,
    Color,
    Space,
    Shadow,
};

// The fields of a picture's description that its words set; Kind is the picture's format.
enum class PictureField : std::uint8_t
{
    None,
    Kind,
    Width,
    Height,
    WidthGoal,
    HeightGoal,
    ScaleX,
    ScaleY,
    BitsPerPixel,
    BytesPerRow,
};

// The fields of a shape (\shp) or a drawing object (\do) that their words set, and the page's
// left margin that places a shape from the page's edge.
enum class ShapeField : std::uint8_t
{
    None,
    Left,
    Top,
    Right,
    Bottom,
    Width,            // \dpxsize: of a drawing object, from its left
    Height,           // \dpysize
    HorizontalAnchor, // what the left and right are from: `value`, a ShapeAnchor
    VerticalAnchor,   // what the top and bottom are from
    Kind,             // \dpline, \dprect: `value`, a drawing object's kind
    LineRed,          // \dplinecor, \dplinecog, \dplinecob
    LineGreen,
    LineBlue,
    LineWidth,      // \dplinew, in twips
    NoLine,         // \dplinehollow
    PageLeftMargin, // \margl
};

// The fields that character format words set; Font and Hidden are the group's, beside its
// format, and Plain sets the format back to its defaults.
enum class CharacterField : std::uint8_t
{
    None,
    Plain,
    Bold,
    Italic,
    StrikeThrough,
    DoubleStrikeThrough,
    Underline,
    VerticalPosition,
    BaselineOffset,
    Capitals,
    Effect,
    FontSize,
    LetterSpacing,
    Kerning,
    TextColor,
    BackgroundColor,
    Font,
    Hidden,
};

// The fields that paragraph format words set; the tab words describe the next \tx's stop,
// and Pard sets the format back to its defaults.
enum class ParagraphField : std::uint8_t
{
    None,
    Pard,
    Alignment,
    LeftIndent,
    RightIndent,
    FirstLineIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineSpacingMultiple,
    TabPosition,
    NextTabKind,
    NextTabLeader,
    Style,
    ContextualSpacing,
    ListOverride,
    ListLevel,
    ShadingFill,
    ShadingPattern,
    ShadingPercent,
};

// How a word's parameter becomes the value that it sets.
enum class ValueRule : std::uint8_t
{
    Fixed,    // `value`, whatever the parameter
    Flag,     // no parameter or a non-zero one is 1, a zero 0
    Choice,   // on (as Flag) is `value`, off the field's first value (0)
    Number,   // the parameter (`value` without one), clamped to `low`..`high`, times `scale`
    Positive, // as Number for a parameter above 0; `value` for any other
    Color,    // the colour table's entry that the parameter names
};

struct ControlWordEntry
{
    WordPart part = WordPart::Ignored;
    ControlWord word = ControlWord::None;
    CharacterField character = CharacterField::None;
    ParagraphField paragraph = ParagraphField::None;
    BreakKind breaks = BreakKind::None;
    BorderField border = BorderField::None;
    PictureField picture = PictureField::None;
    ShapeField shape = ShapeField::None;
    Destination opens = Destination::Body;
    ValueRule rule = ValueRule::Fixed;
    std::int8_t scale = 1;
    std::int32_t value = 0;
    std::int32_t low = std::numeric_limits<std::int32_t>::min();
    std::int32_t high = std::numeric_limits<std::int32_t>::max();
};

// The value that `entry`'s word gives what it sets, by its rule, for any rule but Color.
constexpr int ValueOfWord(const ControlWordEntry& entry, const Token& token) noexcept
{
    const bool on = !token.hasParameter || token.parameter != 0;
    switch (entry.rule) {
    case ValueRule::Flag:
        return on ? 1 : 0;
    case ValueRule::Choice:
        return on ? entry.value : 0;
    case ValueRule::Number:
        return std::clamp(token.ParameterOr(entry.value), entry.low, entry.high) * entry.scale;
    case ValueRule::Positive:
        return token.parameter > 0
                   ? std::clamp(token.parameter, entry.low, entry.high) * entry.scale
                   : entry.value;
    default:
        return entry.value;
    }
}

// The first eight letters of a name packed into one number (the first in the lowest byte),
// which the tokenizer builds as it reads the letters, so that a lookup compares no strings
// for the short names that most words have.
constexpr std::uint64_t ControlWordKey(std::string_view name) noexcept
{
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < name.size() && i < 8; ++i)
        key |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[i])) << (8 * i);
    return key;
}

// What a control word's name means to the reader (its letters, without backslash or
// parameter); `key` is ControlWordKey(name).
const ControlWordEntry& LookUpControlWord(std::string_view name, std::uint64_t key) noexcept;

} // namespace rtf
