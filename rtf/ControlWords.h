#pragma once
// The control words that the reader acts on. Every other word is read and ignored.

#include <cstdint>
#include <string_view>

namespace rtf {

enum class ControlWord : std::uint8_t {
    Unknown,
    // The document's start and code page
    Rtf, Urtf, Ansi, Mac, Pc, Pca, AnsiCodePage, DefaultFont,
    // Destinations
    FontTable, ColorTable, SkippedDestination, Field, FieldResult, ListText, ShapePicture, Upr, UnicodeDestination,
    Object, ObjectResult, ShapeInstructions, ShapeText,
    // Font and colour tables
    FontCharset, FontCodePage, Red, Green, Blue,
    // Unicode
    UnicodeSkipCount, Unicode,
    // Characters
    Par, Sect, Page, Line, Tab, Cell, Row, NamedCharacter,
    // Character format
    Plain, Bold, Italic, Underline, UnderlineDouble, UnderlineDotted, UnderlineDashed, UnderlineWave, UnderlineThick,
    UnderlineWords, UnderlineNone, Strike, Superscript, Subscript, NoSuperSub, Up, Down, SmallCaps, Caps, Hidden,
    Font, FontSize, TextColor, BackgroundColor,
    // Paragraph format
    Pard, AlignLeft, AlignCenter, AlignRight, AlignJustified, LeftIndent, RightIndent, FirstLineIndent, SpaceBefore,
    SpaceAfter, LineSpacing, LineSpacingMultiple, TabPosition, TabRight, TabCenter, TabDecimal,
};

struct ControlWordEntry
{
    ControlWord word = ControlWord::Unknown;
    // For NamedCharacter: the character. Otherwise unused.
    char32_t character = 0;
};

// What a control word's name means to the reader (its letters, without backslash or parameter).
ControlWordEntry LookUpControlWord(std::string_view name) noexcept;

} // namespace rtf
