// rtfdump FILE [--text]: prints what the reader reports of an RTF file, one event a line
// (or, with --text, only its text: a paragraph end is "\n", a line break "\v", a tab
// "\t"), to see what a document gives the view. A developer's tool, not shipped: it needs
// the reader alone, and scripts/check-corpus runs it over real documents.

#include "DocumentSink.h"
#include "Reader.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Puts text between double quotes with a backslash before each inner quote or backslash, so a"b
// comes out as "a\"b" and the closing quote can be told from one in the text.
std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        // Testing single bytes is enough for UTF-8: the bytes of a multi-byte character are all
        // 0x80 or above and match neither sign.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// Every attribute brings its own leading space, so the result can follow an event's name directly.
// Attributes at their plain value are left out; the size is printed in every case.
std::string Describe(const rtf::CharacterFormat& format)
{
    std::ostringstream out;
    if (format.bold) out << " bold";
    if (format.italic) out << " italic";
    if (format.underline != rtf::Underline::None)
        out << " underline=" << static_cast<int>(format.underline);
    if (format.strikeThrough) out << " strike";
    // Whatever is neither Baseline nor Superscript prints as "sub".
    if (format.verticalPosition != rtf::VerticalPosition::Baseline)
        out << (format.verticalPosition == rtf::VerticalPosition::Superscript ? " super" : " sub");
    if (format.baselineOffsetHalfPoints != 0) out << " offset=" << format.baselineOffsetHalfPoints;
    if (format.capitals != rtf::Capitals::None)
        out << (format.capitals == rtf::Capitals::Small ? " smallcaps" : " caps");
    if (!format.fontFamily.empty()) out << " font=" << Quoted(format.fontFamily);
    if (format.fontKind != rtf::FontKind::Unknown)
        out << " kind=" << static_cast<int>(format.fontKind);
    if (format.fixedPitch) out << " fixed";
    out << " size=" << format.fontSizeHalfPoints;
    // A colour that is not set prints nothing, which keeps it apart from black, printed as 0,0,0.
    // The int() makes a channel print as a number, where a character-sized type would go out as a
    // character.
    if (format.textColor)
        out << " color=" << int(format.textColor->red) << ',' << int(format.textColor->green) << ','
            << int(format.textColor->blue);
    if (format.backgroundColor)
        out << " background=" << int(format.backgroundColor->red) << ','
            << int(format.backgroundColor->green) << ',' << int(format.backgroundColor->blue);
    return out.str();
}

std::string Describe(const rtf::ParagraphFormat& format)
{
    std::ostringstream out;
    // The enumerator's value is the index, unchecked, so the names must keep the order of the
    // alignments, and a new alignment needs its name here.
    static const char* const kAlignments[] = {"left", "center", "right", "justified"};
    out << ' ' << kAlignments[static_cast<int>(format.alignment)];
    // One nonzero indent prints all three, so that each keeps its place: a left indent of 720
    // alone gives "indents=720,0,0".
    if (format.leftIndentTwips || format.rightIndentTwips || format.firstLineIndentTwips)
        out << " indents=" << format.leftIndentTwips << ',' << format.rightIndentTwips << ','
            << format.firstLineIndentTwips;
    if (format.spaceBeforeTwips || format.spaceAfterTwips)
        out << " space=" << format.spaceBeforeTwips << ',' << format.spaceAfterTwips;
    // The suffix tells the two meanings of the number apart: 240 prints as "line=240mult" when
    // lineSpacingMultiple is set and as "line=240" otherwise.
    if (format.lineSpacingTwips)
        out << " line=" << format.lineSpacingTwips << (format.lineSpacingMultiple ? "mult" : "");
    for (const rtf::TabStop& stop : format.tabStops)
        out << " tab=" << stop.positionTwips << "/" << static_cast<int>(stop.kind);
    return out.str();
}

// Prints each event as the reader reports it, so that a large document costs no more
// memory here than in the reader.
class EventPrinter final : public rtf::DocumentSink
{
public:
    void Text(std::string_view utf8, const rtf::CharacterFormat& format) override
    {
        std::cout << "text " << Quoted(utf8) << Describe(format) << '\n';
    }
    void Tab(const rtf::CharacterFormat&) override { std::cout << "tab\n"; }
    void LineBreak(const rtf::CharacterFormat&) override { std::cout << "line-break\n"; }
    void ParagraphEnd(const rtf::ParagraphFormat& format) override
    {
        std::cout << "paragraph" << Describe(format) << '\n';
    }
    void DocumentEnd(const rtf::ParagraphFormat& format) override
    {
        std::cout << "document-end" << Describe(format) << '\n';
    }
    void TableBegin(const rtf::TableGrid& grid) override
    {
        std::cout << "table rows=" << grid.rows << " left=" << grid.leftIndentTwips << " columns=";
        for (const int width : grid.columnWidthsTwips)
            std::cout << width << ' ';
        std::cout << '\n';
    }
    void RowBegin() override { std::cout << "row\n"; }
    void CellBegin(const rtf::TableCell& cell) override
    {
        // The span is rows by columns: a cell covering two rows of one column prints "span=2x1".
        std::cout << "cell " << cell.row << ',' << cell.column << " span=" << cell.rowSpan << 'x'
                  << cell.columnSpan << '\n';
    }
    void CellEnd(const rtf::ParagraphFormat& format) override
    {
        std::cout << "cell-end" << Describe(format) << '\n';
    }
    void RowEnd() override { std::cout << "row-end\n"; }
    void TableEnd() override { std::cout << "table-end\n"; }
    void PictureAt(const rtf::Picture& picture, const rtf::CharacterFormat&) override
    {
        // Only the number of data bytes is printed, never the bytes themselves, so a picture stays
        // one short line.
        std::cout << "picture kind=" << static_cast<int>(picture.kind)
                  << " size=" << picture.widthTwips << 'x' << picture.heightTwips
                  << " bytes=" << picture.data.size() << (picture.overLimit ? " over-limit" : "")
                  << '\n';
    }
    void LinkBegin(std::string_view target) override
    {
        std::cout << "link " << Quoted(target) << '\n';
    }
    void LinkEnd() override { std::cout << "link-end\n"; }
    void NoteBegin() override { std::cout << "note\n"; }
    void NoteEnd(const rtf::ParagraphFormat& format) override
    {
        std::cout << "note-end" << Describe(format) << '\n';
    }
};

// Writes text straight to the output and keeps just two flags, for the separators between cells
// and between notes. Events not overridden here, such as the links and the end of a table, are
// left to the base class.
class TextPrinter final : public rtf::DocumentSink
{
public:
    // Nothing is put between pieces, so a word that arrives in several runs joins up again.
    void Text(std::string_view utf8, const rtf::CharacterFormat&) override { std::cout << utf8; }
    void Tab(const rtf::CharacterFormat&) override { std::cout << '\t'; }
    void LineBreak(const rtf::CharacterFormat&) override { std::cout << '\v'; }
    void ParagraphEnd(const rtf::ParagraphFormat&) override { std::cout << '\n'; }
    void DocumentEnd(const rtf::ParagraphFormat&) override { std::cout << '\n'; }
    // A table's cells are "|" apart and each row ends a line; a picture is "*".
    void RowBegin() override { firstCell_ = true; }
    void CellBegin(const rtf::TableCell&) override
    {
        // The bar goes before a cell, not after it, so none trails at the row's end: cells a, b
        // and c give "a|b|c". RowBegin must have set the flag again, or the next row would open
        // with a bar.
        if (!firstCell_) std::cout << '|';
        firstCell_ = false;
    }
    void RowEnd() override { std::cout << '\n'; }
    void PictureAt(const rtf::Picture&, const rtf::CharacterFormat&) override { std::cout << '*'; }
    void NoteBegin() override
    {
        // The newline stands between notes, so the first one gets none from here.
        if (afterNote_) std::cout << '\n';
    }
    void NoteEnd(const rtf::ParagraphFormat&) override { afterNote_ = true; }

private:
    bool firstCell_ = true;
    // Set by the first NoteEnd and never cleared, so one TextPrinter serves one document.
    bool afterNote_ = false;
};

} // namespace

// Exits with 2 when the arguments or the file cannot be used, 1 when the reader turns the content
// down, and 0 otherwise, so a script can tell these apart.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: rtfdump FILE [--text]\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::cerr << "rtfdump: cannot open " << argv[1] << '\n';
        return 2;
    }
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function called bytes.
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    // Must come before the first output, since its effect after that is up to the implementation.
    // It lets std::cout buffer the many small writes by itself.
    std::ios::sync_with_stdio(false);
    EventPrinter events;
    TextPrinter text;
    // The option counts only as the second argument, after the file; anything else there leaves
    // the event listing on.
    const bool textOnly = argc > 2 && std::string_view(argv[2]) == "--text";
    // The two printers are unrelated types, so one arm is cast to the base to give the conditional
    // a common type; the other then converts to it by itself.
    if (!rtf::ReadRtf(bytes, textOnly ? static_cast<rtf::DocumentSink&>(text) : events)) {
        std::cerr << "rtfdump: not RTF\n";
        return 1;
    }
    return 0;
}
