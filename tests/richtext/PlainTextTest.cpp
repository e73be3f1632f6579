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
    // Tables: a row's cells TAB apart, each row ending in CR LF, a cell's own paragraphs
    // CR LF apart inside it.
    {"TableRows", R"({\rtf1 \trowd\cellx1000\cellx2000\pard\intbl a\cell b\cell\row
\pard\intbl c\cell d\cell\row\pard e})",
     "a\tb\r\nc\td\r\ne", "a\tb\r\nc\td\r\ne"},
    {"TableAfterAParagraph", R"({\rtf1 intro\par\trowd\cellx1000\pard\intbl a\cell\row})",
     "intro\r\na\r\n", "intro\r\na\r\n"},
    {"ParagraphsInACell",
     R"({\rtf1 \trowd\cellx1000\cellx2000\pard\intbl a\par b\cell c\cell\row})", "a\r\nb\tc\r\n",
     "a\r\nb\tc\r\n"},
    {"EmptyCellsKeepTheirPlace",
     R"({\rtf1 \trowd\cellx1000\cellx2000\cellx3000\pard\intbl\cell b\cell\cell\row})", "\tb\t\r\n",
     "\tb\t\r\n"},
    {"NestedTableInItsCell",
     R"({\rtf1 \trowd\cellx3000\cellx6000\pard\intbl a\cell\pard\intbl\itap2 x\nestcell y\nestcell
{\*\nesttableprops\trowd\cellx4500\cellx6000\nestrow}{\nonesttables\par}\pard\intbl z\cell\row})",
     "a\tx\ty\r\nz\r\n", "a\tx\ty\r\nz\r\n"},
    // A merged cell is one cell; one merged downwards leaves an empty cell in the rows below.
    {"MergedCells",
     R"({\rtf1 \trowd\clmgf\cellx1000\clmrg\cellx2000\clvmgf\cellx3000\pard\intbl a\cell\cell b\cell\row
\trowd\cellx1000\cellx2000\clvmrg\cellx3000\pard\intbl c\cell d\cell\cell\row})",
     "a\tb\r\nc\td\t\r\n", "a\tb\r\nc\td\t\r\n"},
    {"CellAndRowOutsideTables", R"({\rtf1 a\cell b\row c})", "a\tb\r\nc", "a\tb\r\nc"},
    // A picture is one character; a link is its text; notes follow the body, each with its mark.
    {"PictureIsOneCharacter", R"({\rtf1 a{\pict\wmetafile8\picwgoal300\pichgoal300 0100}b})", "a b",
     "a\ufffcb"},
    {"LinkIsItsText",
     R"({\rtf1 See {\field{\*\fldinst HYPERLINK "https://example.org/"}{\fldrslt the site}}.})",
     "See the site.", "See the site."},
    {"FieldShowsItsStoredResult",
     R"({\rtf1 {\field{\*\fldinst INCLUDETEXT "/etc/hostname"}{\fldrslt kept}}})", "kept", "kept"},
    {"NotesFollowTheBody",
     R"({\rtf1 a{\super\chftn}{\footnote\pard{\super\chftn} one}b{\super\chftn}{\footnote\pard{\super\chftn} two}.})",
     "a1b2.\r\n1 one\r\n2 two", "a1b2.\r\n1 one\r\n2 two"},
    {"AnnotationNotShown", R"({\rtf1 a{\*\atnid me}{\*\annotation said}b})", "ab", "ab"},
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
