#pragma once
// The reader's events as text, one event a line, for expected-output files that a person
// reads and writes. A line names the event, then only what differs from the default format:
//   text "Compte rendu" bold font="Calibri" size=32
//   tab
//   line-break
//   paragraph center left-indent=720 first-line=-360 space-after=200 line=276 multiple
//   document-end tab=360:left
// Text is quoted UTF-8; a quotation mark, a backslash and the bytes below 0x20 are escaped.

#include "RecordingSink.h"

#include <string>

namespace rtf::testing {

namespace dump {

inline std::string Quoted(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : text) {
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

inline const char* Name(Alignment alignment)
{
    static constexpr const char* kNames[] = {"left", "center", "right", "justified"};
    return kNames[static_cast<int>(alignment)];
}

inline std::string Describe(const CharacterFormat& format, const std::string& font)
{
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
    if (format.textColor) out += " color=" + ColorText(*format.textColor);
    if (format.backgroundColor) out += " background=" + ColorText(*format.backgroundColor);
    return out;
}

inline std::string Describe(const ParagraphFormat& format)
{
    const ParagraphFormat plain;
    std::string out;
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
    if (format.lineSpacingMultiple) out += " multiple";
    for (const TabStop& stop : format.tabStops)
        out += " tab=" + std::to_string(stop.positionTwips) + ':' + Name(stop.kind);
    return out;
}

} // namespace dump

// Every event of `sink`, each line ended by a line feed.
inline std::string DumpEvents(const RecordingSink& sink)
{
    std::string out;
    for (const Event& event : sink.Events()) {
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
        }
        out += '\n';
    }
    return out;
}

} // namespace rtf::testing
