/*
 * Turns the events a RecordingSink has kept into text that can be compared byte for byte with an
 * expected-output file. DumpEvents walks the events in order, writes the word for each kind and
 * appends what the overloads of Describe return for the event's formats, grid, cell or picture.
 * Those overloads start each item with a space and return an empty string when there is nothing to
 * say, so their results can be joined without separators. Nothing is kept between calls. The
 * words, their order and their spacing are the file format: a change to any of them makes the
 * existing expectations differ.
 */
#pragma once
// The reader's events as text, one event a line, for expected-output files that a person
// reads and writes. A line names the event, then only what differs from the default format:
//   text "Compte rendu" bold font="Calibri" size=32
//   tab
//   line-break
//   paragraph center left-indent=720 first-line=-360 space-after=200 line=276 multiple
//   document-end tab=360:left
//   table rows=2 columns=1440,2880 left=-108 padding=108
//   row / row-end / table-end, note / note-end, link "https://example.org/" / link-end
//   cell 0,1 span=2x1 align=center shading=220,220,220 top=20:128,128,128
//   picture png 1440x720 bytes=68
// Text is quoted UTF-8; a quotation mark, a backslash and the bytes below 0x20 are escaped.

#include "RecordingSink.h"

#include <optional>
#include <string>

namespace rtf::testing {

namespace dump {

// Works byte by byte. Bytes from 0x80 up pass through as they are, so a UTF-8 sequence stays
// whole. Because a line feed becomes \n in two characters, a text, font name or link can never
// split its event over two lines.
inline std::string Quoted(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE9 would be negative and pass the test for being
        // below 0x20; as an unsigned value it is 233 and does not.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20) {
            out += "\\x";
            // The high four bits, then the low four, always two digits: 0x1B gives \x1B.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out + '"';
}

inline std::string ColorText(const Color& color)
{
    return std::to_string(color.red) + ',' + std::to_string(color.green) + ',' +
           std::to_string(color.blue);
}

// The enumerator's value is the index into the names, here and in the other lookups below. The
// names must therefore stand in the enum's order, and a new enumerator needs its name at the same
// place, since nothing checks the index.
inline const char* Name(Underline underline)
{
    static constexpr const char* kNames[] = {"none",   "single", "double", "dotted",
                                             "dashed", "wave",   "thick",  "words"};
    return kNames[static_cast<int>(underline)];
}

inline const char* Name(FontKind kind)
{
    static constexpr const char* kNames[] = {"unknown", "roman",      "swiss",     "modern",
                                             "script",  "decorative", "technical", "bidi"};
    return kNames[static_cast<int>(kind)];
}

inline const char* Name(TabStop::Kind kind)
{
    static constexpr const char* kNames[] = {"left", "center", "right", "decimal"};
    return kNames[static_cast<int>(kind)];
}

// Describe for paragraphs leaves out a leader of None before it gets here.
inline const char* Name(TabStop::Leader leader)
{
    static constexpr const char* kNames[] = {"none",      "dots",  "middle-dots", "hyphens",
                                             "underline", "thick", "equals"};
    return kNames[static_cast<int>(leader)];
}

inline const char* Name(Alignment alignment)
{
    static constexpr const char* kNames[] = {"left", "center", "right", "justified"};
    return kNames[static_cast<int>(alignment)];
}

// The font's name comes as a separate argument because the event holds it beside the format. An
// empty name is left out.
inline std::string Describe(const CharacterFormat& format, const std::string& font)
{
    // A format built with no arguments supplies the defaults, so a default changed in the struct
    // also changes which words appear here.
    const CharacterFormat plain;
    std::string out;
    if (format.bold) out += " bold";
    if (format.italic) out += " italic";
    if (format.strikeThrough) out += " strike";
    if (format.underline != plain.underline)
        out += std::string(" underline=") + Name(format.underline);
    if (format.verticalPosition == VerticalPosition::Superscript) out += " super";
    if (format.verticalPosition == VerticalPosition::Subscript) out += " sub";
    if (format.baselineOffsetHalfPoints != 0)
        out += " offset=" + std::to_string(format.baselineOffsetHalfPoints);
    if (format.capitals == Capitals::Small) out += " small-caps";
    if (format.capitals == Capitals::All) out += " caps";
    if (!font.empty()) out += " font=" + Quoted(font);
    if (format.fontKind != plain.fontKind) out += std::string(" kind=") + Name(format.fontKind);
    if (format.fixedPitch) out += " fixed-pitch";
    if (format.fontSizeHalfPoints != plain.fontSizeHalfPoints)
        out += " size=" + std::to_string(format.fontSizeHalfPoints);
    // Whether a colour is set decides, not its value: an explicit black is written as color=0,0,0,
    // while no colour writes nothing.
    if (format.textColor) out += " color=" + ColorText(*format.textColor);
    if (format.backgroundColor) out += " background=" + ColorText(*format.backgroundColor);
    return out;
}

inline std::string Describe(const ParagraphFormat& format)
{
    const ParagraphFormat plain;
    std::string out;
    // Adds a value only when it differs from its default, and a negative one keeps its sign, as in
    // first-line=-360.
    const auto number = [&out](const char* name, int value, int byDefault) {
        if (value != byDefault) out += std::string(" ") + name + "=" + std::to_string(value);
    };
    if (format.alignment != plain.alignment) out += std::string(" ") + Name(format.alignment);
    number("left-indent", format.leftIndentTwips, plain.leftIndentTwips);
    number("right-indent", format.rightIndentTwips, plain.rightIndentTwips);
    number("first-line", format.firstLineIndentTwips, plain.firstLineIndentTwips);
    number("space-before", format.spaceBeforeTwips, plain.spaceBeforeTwips);
    number("space-after", format.spaceAfterTwips, plain.spaceAfterTwips);
    number("line", format.lineSpacingTwips, plain.lineSpacingTwips);
    // Written independently of the line value, so it can appear even when that has its default and
    // is left out.
    if (format.lineSpacingMultiple) out += " multiple";
    // One item for each stop, in the order the format holds them. A left stop at 360 gives
    // tab=360:left, and with dots as its leader tab=360:left:dots.
    for (const TabStop& stop : format.tabStops)
        out += " tab=" + std::to_string(stop.positionTwips) + ':' + Name(stop.kind) +
               (stop.leader == TabStop::Leader::None ? "" : std::string(":") + Name(stop.leader));
    return out;
}

inline std::string Describe(const char* side, const Border& border)
{
    // An empty entry adds nothing after the width, so such a style reads as top=20, while a double
    // one reads as top=20/double.
    static constexpr const char* kStyles[] = {"",
                                              "",
                                              "/thick",
                                              "/double",
                                              "/dotted",
                                              "/dashed",
                                              "/smalldashes",
                                              "/dashdot",
                                              "/dashdotdot",
                                              "/triple",
                                              "/thinthick",
                                              "/wavy"};
    // The style alone decides whether a side exists: with None, a width or colour left in the
    // border is not shown.
    if (border.style == BorderStyle::None) return {};
    std::string out = std::string(" ") + side + "=" + std::to_string(border.widthTwips) +
                      kStyles[static_cast<int>(border.style)];
    if (border.color) out += ':' + ColorText(*border.color);
    return out;
}

inline std::string Describe(const TableCell& cell)
{
    static constexpr const char* kAlignments[] = {"top", "center", "bottom"};
    std::string out = ' ' + std::to_string(cell.row) + ',' + std::to_string(cell.column);
    // Rows come first, then columns: a cell two rows high and one column wide gives span=2x1. Both
    // numbers are written as soon as either is not 1.
    if (cell.rowSpan != 1 || cell.columnSpan != 1)
        out += " span=" + std::to_string(cell.rowSpan) + 'x' + std::to_string(cell.columnSpan);
    if (cell.verticalAlignment != CellAlignment::Top)
        out += std::string(" align=") + kAlignments[static_cast<int>(cell.verticalAlignment)];
    if (cell.shading) out += " shading=" + ColorText(*cell.shading);
    // The sides always come in this order, and one without a border adds nothing.
    return out + Describe("top", cell.borders.top) + Describe("left", cell.borders.left) +
           Describe("bottom", cell.borders.bottom) + Describe("right", cell.borders.right);
}

inline std::string Describe(const TableGrid& grid)
{
    // Rows and columns are written whatever their values; a grid without widths ends in a bare
    // columns=.
    std::string out = " rows=" + std::to_string(grid.rows) + " columns=";
    for (std::size_t i = 0; i < grid.columnWidthsTwips.size(); ++i)
        out += (i == 0 ? "" : ",") + std::to_string(grid.columnWidthsTwips[i]);
    if (grid.leftIndentTwips != 0) out += " left=" + std::to_string(grid.leftIndentTwips);
    if (grid.cellPaddingTwips != 0) out += " padding=" + std::to_string(grid.cellPaddingTwips);
    return out;
}

// The caller passes the size of the data, as the picture's description is separate from its bytes.
inline std::string Describe(const Picture& picture, std::size_t bytes)
{
    static constexpr const char* kKinds[] = {"png", "jpeg", "dib",  "ddb",
                                             "wmf", "emf",  "pict", "unknown"};
    std::string out = std::string(" ") + kKinds[static_cast<int>(picture.kind)] + ' ' +
                      std::to_string(picture.widthTwips) + 'x' +
                      std::to_string(picture.heightTwips) + " bytes=" + std::to_string(bytes);
    if (picture.overLimit) out += " over-limit";
    return out;
}

} // namespace dump

// Every event of `sink`, each line ended by a line feed.
inline std::string DumpEvents(const RecordingSink& sink)
{
    std::string out;
    for (const Event& event : sink.Events()) {
        // A new kind of event needs a case here, as without one it would leave only an empty line
        // in the dump.
        switch (event.kind) {
        case Event::Kind::Text:
            out += "text " + dump::Quoted(event.text) + dump::Describe(event.character, event.font);
            break;
        case Event::Kind::Tab:
            out += "tab" + dump::Describe(event.character, event.font);
            break;
        case Event::Kind::LineBreak:
            out += "line-break" + dump::Describe(event.character, event.font);
            break;
        case Event::Kind::ParagraphEnd:
            out += "paragraph" + dump::Describe(event.paragraph);
            break;
        case Event::Kind::DocumentEnd:
            out += "document-end" + dump::Describe(event.paragraph);
            break;
        case Event::Kind::TableBegin:
            out += "table" + dump::Describe(event.grid);
            break;
        case Event::Kind::RowBegin:
            out += "row";
            break;
        case Event::Kind::CellBegin:
            out += "cell" + dump::Describe(event.cell);
            break;
        case Event::Kind::CellEnd:
            // A cell's end carries a paragraph format, as a paragraph's end does, and so does a
            // note's end below.
            out += "cell-end" + dump::Describe(event.paragraph);
            break;
        case Event::Kind::RowEnd:
            out += "row-end";
            break;
        case Event::Kind::TableEnd:
            out += "table-end";
            break;
        case Event::Kind::Picture:
            // The event's text holds the picture's data, of which only the length is shown. Two
            // pictures of equal length, kind and size therefore dump alike even if their bytes
            // differ.
            out += "picture" + dump::Describe(event.picture, event.text.size()) +
                   dump::Describe(event.character, event.font);
            break;
        case Event::Kind::LinkBegin:
            out += "link " + dump::Quoted(event.text);
            break;
        case Event::Kind::LinkEnd:
            out += "link-end";
            break;
        case Event::Kind::NoteBegin:
            out += "note";
            break;
        case Event::Kind::NoteEnd:
            out += "note-end" + dump::Describe(event.paragraph);
            break;
        }
        // Added after the last event too, so an expected file must end in a line feed. A sink
        // without events gives an empty string.
        out += '\n';
    }
    return out;
}

} // namespace rtf::testing
