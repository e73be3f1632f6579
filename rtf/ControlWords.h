#pragma once
// The control words that the reader acts on. Every other word is read and ignored.

#include <cstdint>
#include <string_view>

namespace rtf {

enum class ControlWord : std::uint8_t
{
    Unknown,
    // The document's start and code page
    Rtf,
    Urtf,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,
    // Destinations
    FontTable,
    ColorTable,
    SkippedDestination,
    Field,
    FieldResult,
    ListText,
    ShapePicture,
    Upr,
    UnicodeDestination,
    Object,
    ObjectResult,
    ShapeInstructions,
    ShapeText,
    ListTable,         // \listtable
    ListOverrideTable, // \listoverridetable
    ListDefinition,    // \list, in \listtable
    ListLevel,         // \listlevel, in \list
    ListOverride,      // \listoverride, in \listoverridetable
    // Font and colour tables
    FontCharset,
    FontCodePage,
    FontPitch,
    FamilyNil,
    FamilyRoman,
    FamilySwiss,
    FamilyModern,
    FamilyScript,
    FamilyDecor,
    FamilyTech,
    FamilyBidi,
    Red,
    Green,
    Blue,
    // Unicode
    UnicodeSkipCount,
    Unicode,
    // Characters
    Par,
    Sect,
    Page,
    Line,
    Tab,
    Cell,
    Row,
    NamedCharacter,
    // Character format
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineDouble,
    UnderlineDotted,
    UnderlineDashed,
    UnderlineWave,
    UnderlineThick,
    UnderlineWords,
    UnderlineNone,
    Strike,
    StrikeDouble,
    Embossed,
    Engraved,
    Outlined,
    Shadowed,
    Expand,
    ExpandTwips,
    Kerning,
    Superscript,
    Subscript,
    NoSuperSub,
    Up,
    Down,
    SmallCaps,
    Caps,
    Hidden,
    Font,
    FontSize,
    TextColor,
    BackgroundColor,
    // Paragraph format
    Pard,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustified,
    LeftIndent,
    RightIndent,
    FirstLineIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineSpacingMultiple,
    TabPosition,
    TabRight,
    TabCenter,
    TabDecimal,
    TabLeaderDots,
    TabLeaderMiddleDots,
    TabLeaderHyphens,
    TabLeaderUnderline,
    TabLeaderThickLine,
    TabLeaderEquals,
    ParagraphStyle,     // \s
    ContextualSpacing,  // \contextualspace
    ListOverrideNumber, // \ls: of a paragraph, and of an override that paragraphs name
    ListLevelNumber,    // \ilvl
    ListId,             // \listid, in the list tables
    ListLevelAlignment, // \leveljc, \leveljcn
    // Paragraph shading
    PatternBackground,
    PatternForeground,
    ShadingPercent,
    // Borders, of paragraphs and of cells alike: a side word opens one, and the words after
    // it describe it until the next side word (IsBorderWord).
    BorderTop,
    BorderBottom,
    BorderLeft,
    BorderRight,
    BorderBox,
    CellBorderTop,
    CellBorderLeft,
    CellBorderBottom,
    CellBorderRight,
    OtherBorder, // of a row, a page or characters, which the view does not draw
    BorderNone,
    BorderSingle,
    BorderThick,
    BorderDouble,
    BorderDotted,
    BorderDashed,
    BorderWidth,
    BorderColor,
    BorderSpace,
    // Tables, pictures, fields and notes: the words of the document's structure
    InTable,
    TableLevel,
    NestedCell,
    NestedRow,
    NestedTableProperties,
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
    Picture,
    PngBlip,
    JpegBlip,
    EmfBlip,
    WindowsMetafile,
    MacPicture,
    DeviceIndependentBitmap,
    WindowsBitmap,
    PictureWidth,
    PictureHeight,
    PictureWidthGoal,
    PictureHeightGoal,
    PictureScaleX,
    PictureScaleY,
    BitmapBitsPerPixel,
    BitmapWidthBytes,
    FieldInstruction,
    Footnote,
    FootnoteMark,
};

constexpr bool IsBorderWord(ControlWord word) noexcept
{
    return word >= ControlWord::BorderTop && word <= ControlWord::BorderSpace;
}

struct ControlWordEntry
{
    ControlWord word = ControlWord::Unknown;
    // For NamedCharacter: the character. Otherwise unused.
    char32_t character = 0;
};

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
ControlWordEntry LookUpControlWord(std::string_view name, std::uint64_t key) noexcept;

} // namespace rtf
