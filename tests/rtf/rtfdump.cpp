// rtfdump FILE [--text]: prints what the reader reports of an RTF file, one event a line
// (or, with --text, only its text), to see what a document gives the view.

#include "Reader.h"
#include "RecordingSink.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// Turns one RTF file into lines that can be read or compared. The whole file is loaded into
// memory, and ReadRtf fills a recording sink before anything goes to standard output. The sink's
// events are then printed in order, with the helpers here building the quoted text and the format
// suffixes. Exit code 2 means a bad command line or a file that does not open, 1 means ReadRtf
// refused the bytes.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// Each item brings its own leading space, so the result is appended straight after the quoted
// text. Attributes at their default are left out: bold at 12 points gives " bold size=24".
std::string Describe(const rtf::CharacterFormat& format, const std::string& font)
{
    std::ostringstream out;
    if (format.bold) out << " bold";
    if (format.italic) out << " italic";
    // Printed as the enumerator's number, so reordering the enum changes the dump.
    if (format.underline != rtf::Underline::None)
        out << " underline=" << static_cast<int>(format.underline);
    if (format.strikeThrough) out << " strike";
    if (format.verticalPosition != rtf::VerticalPosition::Baseline)
        out << (format.verticalPosition == rtf::VerticalPosition::Superscript ? " super" : " sub");
    if (format.baselineOffsetHalfPoints != 0) out << " offset=" << format.baselineOffsetHalfPoints;
    if (format.capitals != rtf::Capitals::None)
        out << (format.capitals == rtf::Capitals::Small ? " smallcaps" : " caps");
    if (!font.empty()) out << " font=" << Quoted(font);
    if (format.fontKind != rtf::FontKind::Unknown)
        out << " kind=" << static_cast<int>(format.fontKind);
    if (format.fixedPitch) out << " fixed";
    out << " size=" << format.fontSizeHalfPoints;
    // Tests whether a colour is set, not its value: explicit black prints 0,0,0. The int
    // conversions keep the components from being streamed as characters.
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
    // Indexed by the enum's value: the order must match rtf::Alignment's enumerators, and a new
    // one needs an entry here.
    static const char* const kAlignments[] = {"left", "center", "right", "justified"};
    out << ' ' << kAlignments[static_cast<int>(format.alignment)];
    // One nonzero indent prints all three, so that position tells them apart: a left indent of 720
    // alone gives "indents=720,0,0".
    if (format.leftIndentTwips || format.rightIndentTwips || format.firstLineIndentTwips)
        out << " indents=" << format.leftIndentTwips << ',' << format.rightIndentTwips << ','
            << format.firstLineIndentTwips;
    if (format.spaceBeforeTwips || format.spaceAfterTwips)
        out << " space=" << format.spaceBeforeTwips << ',' << format.spaceAfterTwips;
    if (format.lineSpacingTwips)
        out << " line=" << format.lineSpacingTwips << (format.lineSpacingMultiple ? "mult" : "");
    for (const rtf::TabStop& stop : format.tabStops)
        out << " tab=" << stop.positionTwips << "/" << static_cast<int>(stop.kind);
    return out.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: rtfdump FILE [--text]\n";
        return 2;
    }
    // Binary mode keeps line ends and control bytes as they are in the file.
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::cerr << "rtfdump: cannot open " << argv[1] << '\n';
        return 2;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    rtf::testing::RecordingSink sink;
    if (!rtf::ReadRtf(bytes, sink)) {
        std::cerr << "rtfdump: not RTF\n";
        return 1;
    }
    // Recognised only as the second argument; any other value there is ignored and the events are
    // printed.
    if (argc > 2 && std::string(argv[2]) == "--text") {
        std::cout << sink.PlainText() << '\n';
        return 0;
    }
    using Kind = rtf::testing::Event::Kind;
    for (const auto& event : sink.Events()) {
        switch (event.kind) {
        case Kind::Text:
            std::cout << "text " << Quoted(event.text) << Describe(event.character, event.font)
                      << '\n';
            break;
        case Kind::Tab:
            std::cout << "tab\n";
            break;
        case Kind::LineBreak:
            std::cout << "line-break\n";
            break;
        case Kind::ParagraphEnd:
            std::cout << "paragraph" << Describe(event.paragraph) << '\n';
            break;
        case Kind::DocumentEnd:
            std::cout << "document-end" << Describe(event.paragraph) << '\n';
            break;
        }
    }
    return 0;
}
