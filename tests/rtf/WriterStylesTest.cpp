// Small documents written the way common word processors write them, each checked for its
// text and for the formats that matter in it.

#include "Reader.h"
#include "RecordingSink.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

using rtf::testing::Event;
using rtf::testing::RecordingSink;

// Returns the sink by value: its events own their text and font names, so they outlive the bytes
// read here. A file that won't open is recorded as a failure but doesn't stop the test, which goes
// on with an empty string.
RecordingSink ReadFixture(const std::string& name)
{
    // Binary mode keeps the platform from translating line ends, so the reader gets the bytes as
    // stored.
    std::ifstream file(std::string(RTF_FIXTURES_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    RecordingSink sink;
    EXPECT_TRUE(rtf::ReadRtf(bytes, sink)) << name;
    return sink;
}

// The fragment must lie within one run, as text split by a format change is not joined; the first
// match wins. It throws because a gtest ASSERT can't be used in a function that returns a value.
// The reference points into the sink, which must outlive it.
const Event& RunOf(const RecordingSink& sink, std::string_view fragment)
{
    const Event* run = sink.RunContaining(fragment);
    if (run == nullptr) throw std::runtime_error("no run holds " + std::string(fragment));
    return *run;
}

// Here the text of a paragraph's runs is joined, so a fragment may cross a format change. Tabs are
// not part of that text, so a fragment can't contain one.
const rtf::ParagraphFormat& Paragraph(const RecordingSink& sink, std::string_view fragment)
{
    const rtf::ParagraphFormat* paragraph = sink.ParagraphContaining(fragment);
    if (paragraph == nullptr)
        throw std::runtime_error("no paragraph holds " + std::string(fragment));
    return *paragraph;
}

TEST(WriterStyles, WordPad)
{
    const RecordingSink sink = ReadFixture("wordpad.rtf");
    // The closing "\n" means that the last item has its own paragraph end, leaving an empty
    // paragraph before the document's end.
    EXPECT_EQ(sink.PlainText(), "Compte rendu\nLa r\xC3\xA9union a commenc\xC3\xA9 \xC3\xA0 9 h.\n"
                                "\xE2\x80\xA2\tBudget\n\xE2\x80\xA2\tCalendrier\n");
    EXPECT_TRUE(RunOf(sink, "Compte").character.bold);
    EXPECT_EQ(RunOf(sink, "Compte").character.fontSizeHalfPoints, 32);
    // The name is read from the event's own copy, since the sink clears character.fontFamily.
    EXPECT_EQ(RunOf(sink, "Compte").font, "Calibri");
    EXPECT_EQ(Paragraph(sink, "Compte").alignment, rtf::Alignment::Center);
    // The parentheses around the color keep the macro from splitting its arguments at the commas
    // in the braces.
    EXPECT_EQ(RunOf(sink, "9 h").character.textColor, (rtf::Color{255, 0, 0}));
    // The text has one full stop, right after the red words, so this checks that the color ends
    // there and goes back to unset, not to black.
    EXPECT_FALSE(RunOf(sink, ".").character.textColor.has_value());
    // The bullet of \pntext is drawn by the Symbol font; the list's indents are the paragraph's.
    EXPECT_EQ(RunOf(sink, "\xE2\x80\xA2").font, "Symbol");
    EXPECT_EQ(Paragraph(sink, "Budget").leftIndentTwips, 720);
    // A hanging indent: the first line starts at 720 - 360 = 360 twips, the others at 720.
    EXPECT_EQ(Paragraph(sink, "Budget").firstLineIndentTwips, -360);
    EXPECT_TRUE(RunOf(sink, "Calendrier").character.italic);
    const rtf::ParagraphFormat& body = Paragraph(sink, "union");
    EXPECT_EQ(body.spaceAfterTwips, 200);
    // As a multiple, the value counts in 240ths of a line: 276 / 240 = 1.15 lines.
    EXPECT_EQ(body.lineSpacingTwips, 276);
    EXPECT_TRUE(body.lineSpacingMultiple);
}

TEST(WriterStyles, WordWithStyleSheetAndListTables)
{
    const RecordingSink sink = ReadFixture("word.rtf");
    // No style, list definition, header, footer, footnote, bookmark or theme data shows.
    EXPECT_EQ(sink.PlainText(), "Introduction\nSee the site\xE2\x80\x99s page.\n"
                                "\xE2\x80\xA2\tFirst point\n\xE2\x80\xA2\tSecond point\n");
    EXPECT_TRUE(RunOf(sink, "Introduction").character.bold);
    EXPECT_EQ(RunOf(sink, "Introduction").font, "Times New Roman");
    EXPECT_EQ(Paragraph(sink, "Introduction").spaceBeforeTwips, 240);
    // A font's alternative name is not part of its name.
    EXPECT_EQ(RunOf(sink, "See").font, "Calibri");
    // PlainText would put a reported link in "<>", and the text above has none, so the underline
    // and color are checked as plain character formats.
    EXPECT_EQ(RunOf(sink, "the site").character.underline, rtf::Underline::Single);
    EXPECT_EQ(RunOf(sink, "the site").character.textColor, (rtf::Color{0, 0, 255}));
    EXPECT_EQ(Paragraph(sink, "First").leftIndentTwips, 720);
}

TEST(WriterStyles, TextEditWithBackslashNewlineBreaks)
{
    const RecordingSink sink = ReadFixture("textedit.rtf");
    // A line break would show as "\v", so each "\n" here is a paragraph end, two in a row being an
    // empty paragraph. Nothing follows "Anna" because the document's end closes that paragraph.
    EXPECT_EQ(sink.PlainText(), "Dear friend,\nthe caf\xC3\xA9 opens at 8\xE2\x80\xAF"
                                "h \xE2\x80\x94 see you there.\n\nBring the keys\nAnna");
    EXPECT_EQ(RunOf(sink, "Bring").character.textColor, (rtf::Color{251, 2, 7}));
    EXPECT_EQ(RunOf(sink, "Bring").font, "Helvetica-Bold");
    EXPECT_FALSE(RunOf(sink, "Anna").character.bold);
    EXPECT_EQ(Paragraph(sink, "Dear").tabStops.size(), 3u);
    EXPECT_EQ(Paragraph(sink, "Anna").alignment, rtf::Alignment::Right);
}

TEST(WriterStyles, LibreOffice)
{
    const RecordingSink sink = ReadFixture("libreoffice.rtf");
    EXPECT_EQ(sink.PlainText(),
              "Le \xE2\x80\x9Cmarch\xC3\xA9\xE2\x80\x9D ouvre mardi.\n"
              "\xE2\x80\xA2\tPommes\n\xE2\x80\xA2\tPoires \xE2\x80\x94 m\xC3\xBBres");
    EXPECT_EQ(RunOf(sink, "Le").font, "Liberation Serif"); // \deff3
    EXPECT_EQ(RunOf(sink, "mardi").character.backgroundColor, (rtf::Color{255, 255, 0}));
    EXPECT_EQ(Paragraph(sink, "Le").alignment, rtf::Alignment::Justified);
    EXPECT_TRUE(RunOf(sink, "Poires").character.italic);
    // The last paragraph ends with the document, its \par being its end and not a new one.
    EXPECT_EQ(sink.Events().back().paragraph.leftIndentTwips, 720);
}

TEST(WriterStyles, Pandoc)
{
    const RecordingSink sink = ReadFixture("pandoc.rtf");
    EXPECT_EQ(sink.PlainText(),
              "Release notes\nThe tool\xE2\x80\x99s output is stable; run make check first.\n"
              "\xE2\x80\xA2\tFaster start\n\xE2\x80\xA2\tRead the guide\nx2 + H2O");
    EXPECT_EQ(RunOf(sink, "Release").character.fontSizeHalfPoints, 36);
    EXPECT_EQ(RunOf(sink, "make check").font, "Courier");
    EXPECT_EQ(RunOf(sink, "the guide").character.underline, rtf::Underline::Single);
    const rtf::ParagraphFormat& item = Paragraph(sink, "Faster");
    // Compares the whole list, so an additional stop would fail too.
    EXPECT_EQ(item.tabStops, (std::vector<rtf::TabStop>{{360, rtf::TabStop::Kind::Left}}));
    EXPECT_EQ(item.firstLineIndentTwips, -360);
    // RunOf would give only the first "2", so the runs that are exactly "2" are gathered in order:
    // the one of "x2", then the one of "H2O".
    std::vector<rtf::VerticalPosition> positions;
    for (const Event& event : sink.Events())
        if (event.kind == Event::Kind::Text && event.text == "2")
            positions.push_back(event.character.verticalPosition);
    EXPECT_EQ(positions,
              (std::vector{rtf::VerticalPosition::Superscript, rtf::VerticalPosition::Subscript}));
}

} // namespace
