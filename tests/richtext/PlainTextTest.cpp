// The view's plain text, as the converter receives it: every rule in one table.
#include "SinkEvents.h"

#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

struct PlainTextCase
{
    const char* name;
    std::vector<SinkEvent> document;
    std::string windows1252;
    std::string utf8;
};

const std::vector<PlainTextCase> kCases = {
    // Paragraphs: CR LF between them, none after the last.
    {"EmptyDocument", {}, "", ""},
    {"OneParagraph", {TextRun("Hello")}, "Hello", "Hello"},
    {"TwoParagraphs", {TextRun("a"), Paragraph(), TextRun("b")}, "a\r\nb", "a\r\nb"},
    {"EndedLastParagraphLeavesAnEmptyOne", {TextRun("a"), Paragraph()}, "a\r\n", "a\r\n"},
    {"EmptyParagraphs", {Paragraph(), Paragraph()}, "\r\n\r\n", "\r\n\r\n"},
    {"RunsJoinInOneParagraph", {TextRun("ab"), TextRun("cd", {.bold = true})}, "abcd", "abcd"},
    // Inside a paragraph.
    {"Tab", {TextRun("a"), TabEvent(), TextRun("b")}, "a\tb", "a\tb"},
    {"LineBreak", {TextRun("a"), LineBreakEvent(), TextRun("b")}, "a\r\nb", "a\r\nb"},
    {"LineBreakAtParagraphEnd",
     {TextRun("a"), LineBreakEvent(), Paragraph(), TextRun("b")},
     "a\r\n\r\nb",
     "a\r\n\r\nb"},
    // The code page's own characters, and the named characters of RTF.
    {"Latin1", {TextRun("caf\u00e9 \u00fc")}, "caf\xE9 \xFC", "caf\u00e9 \u00fc"},
    {"Euro", {TextRun("\u20ac")}, "\x80", "\u20ac"},
    {"NoBreakSpaceStays",
     {TextRun("a\u00a0b")},
     "a\xA0"
     "b",
     "a\u00a0b"},
    {"Dashes", {TextRun("\u2013\u2014")}, "\x96\x97", "\u2013\u2014"},
    {"Bullet", {TextRun("\u2022")}, "\x95", "\u2022"},
    {"Quotes",
     {TextRun("\u2018\u2019\u201c\u201d")},
     "\x91\x92\x93\x94",
     "\u2018\u2019\u201c\u201d"},
    {"OptionalHyphen",
     {TextRun("a\u00adb")},
     "a\xAD"
     "b",
     "a\u00adb"},
    {"NonBreakingHyphen", {TextRun("a\u2011b")}, "a-b", "a\u2011b"},
    {"WideSpacesAreSpaces",
     {TextRun("a\u2002b\u2003c\u2005d")},
     "a b c d",
     "a\u2002b\u2003c\u2005d"},
    {"InvisibleMarksLeftOut",
     {TextRun("a\u200cb\u200dc\u200ed\u200fe")},
     "abcde",
     "a\u200cb\u200dc\u200ed\u200fe"},
    // Beyond the code page: one "?" a character, in UTF-8 nothing replaced.
    {"OutsideTheCodePage", {TextRun("\u65e5\u672c \u0142")}, "?? ?", "\u65e5\u672c \u0142"},
    {"OutsideTheBasicPlane", {TextRun("a\U0001F600b")}, "a?b", "a\U0001F600b"},
};

void PrintTo(const PlainTextCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlainText : public testing::TestWithParam<PlainTextCase>
{
};

TEST_P(PlainText, OfTheDocument)
{
    QTextDocument document;
    Play(GetParam().document, document);
    EXPECT_EQ(DocumentPlainText(document), GetParam().windows1252);
    EXPECT_EQ(DocumentPlainTextUtf8(document), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Rules, PlainText, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same rules on what the reader makes of small documents.
struct RtfPlainTextCase
{
    const char* name;
    const char* rtf;
    std::string windows1252;
    std::string utf8;
};

void PrintTo(const RtfPlainTextCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<RtfPlainTextCase> kRtfCases = {
    {"Paragraphs", R"({\rtf1 one\par two\par three})", "one\r\ntwo\r\nthree",
     "one\r\ntwo\r\nthree"},
    {"FinalParagraphEndAddsNoParagraph", R"({\rtf1 one\par two\par})", "one\r\ntwo", "one\r\ntwo"},
    {"TabAndLineBreak", R"({\rtf1 a\tab b\line c})", "a\tb\r\nc", "a\tb\r\nc"},
    {"HiddenTextLeftOut", R"({\rtf1 a{\v hidden}b})", "ab", "ab"},
    {"Escapes", R"({\rtf1\ansi caf\'e9 \'80})", "caf\xE9 \x80", "caf\u00e9 \u20ac"},
    {"NamedCharacters", R"({\rtf1 \~\endash\emdash\bullet\lquote\rquote\ldblquote\rdblquote})",
     "\xA0\x96\x97\x95\x91\x92\x93\x94", "\u00a0\u2013\u2014\u2022\u2018\u2019\u201c\u201d"},
    {"NamedSpacesAndMarks",
     R"({\rtf1 a\enspace b\emspace c\qmspace d\zwj\zwnj\ltrmark\rtlmark e\-f\_g})",
     "a b c de\xAD"
     "f-g",
     "a\u2002b\u2003c\u2005d\u200d\u200c\u200e\u200fe\u00adf\u2011g"},
    {"Unicode", R"({\rtf1 \u26085?\u26412? \u-3647?})", "?? ?", "\u65e5\u672c \uf1c1"},
};

class RtfPlainText : public testing::TestWithParam<RtfPlainTextCase>
{
};

TEST_P(RtfPlainText, OfTheLoadedDocument)
{
    QTextDocument document;
    ASSERT_TRUE(LoadRtfIntoDocument(GetParam().rtf, document));
    EXPECT_EQ(DocumentPlainText(document), GetParam().windows1252);
    EXPECT_EQ(DocumentPlainTextUtf8(document), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Rules, RtfPlainText, testing::ValuesIn(kRtfCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The text is the document's, so what a user typed into the view is in it.
TEST(PlainTextOfEditedDocument, ShowsTheEdits)
{
    QTextDocument document;
    Play({TextRun("one"), Paragraph(), TextRun("two")}, document);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(QString::fromUtf8("tr\u00e8s"));
    EXPECT_EQ(DocumentPlainText(document), "one\r\ntwo\r\ntr\xE8s");
}

} // namespace
