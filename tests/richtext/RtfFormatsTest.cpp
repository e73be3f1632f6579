// Small documents in the style of the writers people use, read by our reader into the
// view's document: the formats that matter to a reader of the view.
#include "DocumentText.h"
#include "Fragments.h"
#include "InstalledFonts.h"
#include "RtfDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <string>

namespace {

// As WordPad writes: a font table, a colour table, a centred and indented paragraph
// with bold and italic runs, then a coloured one in another face with a right tab.
constexpr const char* kWordPadStyle =
    R"({\rtf1\ansi\ansicpg1252\deff0\nouicompat{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\froman\fcharset0 Times New Roman;}}
{\colortbl ;\red255\green0\blue0;}
\viewkind4\uc1
\pard\qc\li720\ri360\fi-360\sb120\sa240\f0\fs20\lang1036 Centr\'e9 \b gras\b0  et \i italique\i0\par
\pard\tqr\tx4320\cf1\f1\fs24 Rouge\tab fin\cf0\par
}
)";

TEST(RtfFormats, WordPadStyleParagraphsAndRuns)
{
    QTextDocument document;
    ASSERT_TRUE(LoadRtfIntoDocument(kWordPadStyle, document));
    EXPECT_EQ(DocumentPlainText(document), "Centr\xE9 gras et italique\r\nRouge\tfin");
    ASSERT_EQ(document.blockCount(), 2);

    const QTextBlock centred = document.firstBlock();
    const QTextBlockFormat paragraph = centred.blockFormat();
    EXPECT_EQ(paragraph.alignment(), Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(paragraph.leftMargin(), 48);
    EXPECT_DOUBLE_EQ(paragraph.rightMargin(), 24);
    EXPECT_DOUBLE_EQ(paragraph.textIndent(), -24);
    EXPECT_DOUBLE_EQ(paragraph.topMargin(), 8);
    EXPECT_DOUBLE_EQ(paragraph.bottomMargin(), 16);
    const auto runs = Fragments(centred);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text(), QString::fromUtf8("Centr\u00e9 "));
    EXPECT_EQ(runs[0].charFormat().fontFamilies().toStringList(),
              (QStringList{"Arial", "Liberation Sans"}));
    EXPECT_DOUBLE_EQ(runs[0].charFormat().fontPointSize(), 10);
    EXPECT_EQ(runs[1].text(), "gras");
    EXPECT_EQ(runs[1].charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(runs[2].charFormat().fontWeight(), QFont::Normal);
    EXPECT_EQ(runs[3].text(), "italique");
    EXPECT_TRUE(runs[3].charFormat().fontItalic());

    const QTextBlock red = centred.next();
    EXPECT_EQ(red.blockFormat().alignment(), Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(red.blockFormat().leftMargin(), 0);
    ASSERT_FALSE(red.blockFormat().tabPositions().isEmpty());
    EXPECT_EQ(red.blockFormat().tabPositions().front(),
              QTextOption::Tab(288, QTextOption::RightTab));
    const auto redRuns = Fragments(red);
    ASSERT_FALSE(redRuns.empty());
    EXPECT_EQ(redRuns[0].charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(redRuns[0].charFormat().fontFamilies().toStringList(),
              (QStringList{"Times New Roman", "Liberation Serif"}));
    EXPECT_DOUBLE_EQ(redRuns[0].charFormat().fontPointSize(), 12);
}

// As Word writes a bulleted list: the marker comes from \listtext (a Symbol-font bullet),
// shown once, with the list's hanging indent; the list tables show nothing.
constexpr const char* kWordStyleList =
    R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Calibri;}{\f1\fbidi \fnil\fcharset2\fprq2 Symbol;}}
{\stylesheet{\ql \li0\ri0\sa160\sl259\slmult1 \f0\fs22 \snext0 Normal;}}
{\*\listtable{\list\listtemplateid-1{\listlevel\levelnfc23\levelstartat1{\leveltext\leveltemplateid67698689\'01\u-3913 ?;}{\levelnumbers;}\f1\fi-360\li720}{\listname ;}\listid1}}
{\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1}}
\pard\plain\ql\fi-360\li720\sa160\sl259\slmult1\ls1\f0\fs22{\listtext\pard\plain\f1\fs22 \u-3913 ?\tab}Premier\par
{\listtext\pard\plain\f1\fs22 \u-3913 ?\tab}Second\par
\pard\plain\f0\fs22 Fin\par
}
)";

TEST(RtfFormats, WordStyleListMarkersAndIndents)
{
    QTextDocument document;
    ASSERT_TRUE(LoadRtfIntoDocument(kWordStyleList, document));
    EXPECT_EQ(DocumentPlainText(document), "\x95\tPremier\r\n\x95\tSecond\r\nFin");
    ASSERT_EQ(document.blockCount(), 3);
    const QTextBlockFormat item = document.firstBlock().blockFormat();
    EXPECT_DOUBLE_EQ(item.leftMargin(), 48);
    EXPECT_DOUBLE_EQ(item.textIndent(), -24);
    EXPECT_EQ(item.lineHeightType(), QTextBlockFormat::ProportionalHeight);
    // 259/240 of Calibri's single line (Carlito's 2500 units of 2048 an em, LineSpacingTest),
    // as a share of Qt's own 22-pixel line.
    EXPECT_NEAR(item.lineHeight(), 100.0 * 259 / 240 * (2500.0 / 2048 * 11 * 96 / 72) / 22, 0.1);
    EXPECT_DOUBLE_EQ(document.lastBlock().blockFormat().leftMargin(), 0);
}

// Word's outline numbering: the roman numbers of the second level end where the line would
// start (\leveljc2), so that "iii.", wider than its hanging indent, still leaves its text at
// the indent; items of one style that ask for it (\contextualspace) have no space between
// them, and keep the space after the last one.
constexpr const char* kOutlineList =
    R"({\rtf1\ansi{\fonttbl{\f0\fswiss Arial;}}
{\*\listtable{\list\listtemplateid1{\listlevel\levelnfc0\leveljc0\leveljcn0{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720}
{\listlevel\levelnfc2\levelstartat3\leveljc2\leveljcn2{\leveltext\'02\'01.;}{\levelnumbers\'01;}\fi-180\li1440}{\listname ;}\listid5}}
{\*\listoverridetable{\listoverride\listid5\listoverridecount0\ls1}}
\pard\s2\fi-360\li720\sa160\contextualspace\ls1 {\listtext 1.\tab}One\par
\pard\s2\fi-180\li1440\sa160\contextualspace\ls1\ilvl1 {\listtext iii.\tab}Three\par
\pard\sa160 After\par
})";

TEST(RtfFormats, RightAlignedListNumbersAndContextualSpacing)
{
    QTextDocument document;
    document.setTextWidth(600);
    ASSERT_TRUE(LoadRtfIntoDocument(kOutlineList, document));
    ASSERT_EQ(document.blockCount(), 3);
    const QTextBlock one = document.firstBlock();
    const QTextBlock three = one.next();
    document.documentLayout()->blockBoundingRect(document.lastBlock()); // lays them out
    const QTextLine first = one.layout()->lineAt(0);
    EXPECT_NEAR(first.cursorToX(0), (720 - 360) / 15.0, 0.5);
    EXPECT_NEAR(first.cursorToX(3), 720 / 15.0, 0.5);
    const QTextLine third = three.layout()->lineAt(0);
    EXPECT_NEAR(third.cursorToX(4), (1440 - 180) / 15.0, 0.5); // the number's end
    EXPECT_NEAR(third.cursorToX(5), 1440 / 15.0, 0.5);
    EXPECT_DOUBLE_EQ(one.blockFormat().bottomMargin(), 0);
    EXPECT_DOUBLE_EQ(three.blockFormat().bottomMargin(), 160 / 15.0);
    EXPECT_EQ(DocumentPlainText(document), "1.\tOne\r\niii.\tThree\r\nAfter");
}

// Bullets in different sizes each end where their line would start: a mark's width is its
// own format's, however often its text comes back.
TEST(RtfFormats, RightAlignedBulletsInTwoSizes)
{
    std::string rtf = R"({\rtf1\ansi{\fonttbl{\f0\fswiss Arial;}}
{\*\listtable{\list\listtemplateid2{\listlevel\levelnfc23\leveljc2\leveljcn2{\leveltext\'01\u8226 ?;}{\levelnumbers;}\fi-180\li1440}{\listname ;}\listid7}}
{\*\listoverridetable{\listoverride\listid7\listoverridecount0\ls1}}
)";
    for (const char* size : {"\\fs20", "\\fs48", "\\fs20", "\\fs48"})
        rtf += std::string("\\pard\\fi-180\\li1440\\ls1") + size +
               " {\\listtext \\u8226 ?\\tab}Item\\par\n";
    rtf += "}";
    QTextDocument document;
    document.setTextWidth(600);
    ASSERT_TRUE(LoadRtfIntoDocument(rtf, document));
    document.documentLayout()->blockBoundingRect(document.lastBlock()); // lays them out
    QTextBlock block = document.firstBlock();
    for (int number = 0; number < 4; ++number, block = block.next()) {
        ASSERT_EQ(block.text(), QString::fromUtf8("\u2022\tItem")) << number;
        EXPECT_NEAR(block.layout()->lineAt(0).cursorToX(1), (1440 - 180) / 15.0, 0.5) << number;
    }
}

// Paragraphs in one format one after another: each is a block of that format, an empty one
// as tall as the text before it (its mark in that text's format), and a paragraph of the
// same style that asks for contextual spacing after them still has no space above it.
TEST(RtfFormats, RunsOfParagraphsInOneFormat)
{
    constexpr const char* kRuns =
        R"({\rtf1\ansi\pard\s1\sa200\fs48 a\par\par b\par
\pard\s1\sb300\sa200\contextualspace\fs20 c\par
\pard\sa100 d\par e})";
    QTextDocument document;
    ASSERT_TRUE(LoadRtfIntoDocument(kRuns, document));
    ASSERT_EQ(document.blockCount(), 6);
    EXPECT_EQ(DocumentPlainText(document), "a\r\n\r\nb\r\nc\r\nd\r\ne");
    const struct
    {
        double top, bottom, markPoints;
    } expected[] = {{0, 200 / 15.0, 12}, {0, 200 / 15.0, 24}, {0, 200 / 15.0, 24},
                    {0, 200 / 15.0, 24}, {0, 100 / 15.0, 10}, {0, 100 / 15.0, 10}};
    int number = 0;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        SCOPED_TRACE(number);
        EXPECT_DOUBLE_EQ(block.blockFormat().topMargin(), expected[number].top);
        EXPECT_DOUBLE_EQ(block.blockFormat().bottomMargin(), expected[number].bottom);
        if (number > 0) {
            EXPECT_DOUBLE_EQ(block.charFormat().fontPointSize(), expected[number].markPoints);
        }
        ++number;
    }
}

// A code listing from a Mac and a letter in a Windows serif face, on a machine that has
// neither face: the listing keeps its columns and the letter its serifs. A common face
// keeps what the font configuration puts in its place (its metric twin, where installed).
// Depends on the installed fonts: a fixed-pitch and a serif face must be there.
TEST(RtfFormats, MissingFacesShowInAnInstalledFaceOfTheirKind)
{
    ASSERT_TRUE(FacesOfScriptsPackagesInstalled());
    constexpr const char* kListing =
        R"({\rtf1\ansi{\fonttbl{\f0\fmodern\fcharset0\fprq1 Menlo;}{\f1\froman\fprq2 Book Antiqua;}{\f2\froman Times New Roman;}}
\f0 int main();\par
\f1 Dear reader\par
\f2 Times\par
})";
    QTextDocument document;
    ASSERT_TRUE(LoadRtfIntoDocument(kListing, document));
    ASSERT_EQ(document.blockCount(), 3);
    const QFont code = Fragments(document.firstBlock()).at(0).charFormat().font();
    // Fixed pitch as it is drawn: fontconfig does not mark every monospaced face so.
    const QFontMetricsF codeMetrics(code);
    EXPECT_DOUBLE_EQ(codeMetrics.horizontalAdvance("iiii"), codeMetrics.horizontalAdvance("MMMM"))
        << QFontInfo(code).family().toStdString();
    const QFont letter = Fragments(document.firstBlock().next()).at(0).charFormat().font();
    EXPECT_EQ(QFontInfo(letter).family().toStdString(),
              QFontInfo(QFont(QStringList{"serif"})).family().toStdString());
    const QFont times = Fragments(document.lastBlock()).at(0).charFormat().font();
    EXPECT_EQ(QFontInfo(times).family().toStdString(),
              QFontInfo(QFont(QStringList{"Times New Roman"})).family().toStdString());
}

// An office document's faces on a machine that has none of them: each is drawn in its
// metric twin, a serif face in a serif one (Cambria in Caladea, not a sans).
TEST(RtfFormats, OfficeFacesDrawInTheirMetricTwins)
{
    ASSERT_TRUE(MetricTwinsOfScriptsPackagesInstalled());
    constexpr const char* kOffice =
        R"({\rtf1\ansi{\fonttbl{\f0\fswiss Calibri;}{\f1\fbidi \froman\fcharset0\fprq2{\*\panose 02040503050406030204}Cambria;}
{\f2\fswiss Arial;}{\f3\froman Times New Roman;}{\f4\fmodern Courier New;}}
\f0 a\par \f1 b\par \f2 c\par \f3 d\par \f4 e\par
})";
    QTextDocument document;
    ASSERT_TRUE(LoadRtfIntoDocument(kOffice, document));
    const char* const twins[] = {"Carlito", "Caladea", "Liberation Sans", "Liberation Serif",
                                 "Liberation Mono"};
    QTextBlock block = document.firstBlock();
    for (const char* twin : twins) {
        ASSERT_TRUE(block.isValid());
        const QFont face = Fragments(block).at(0).charFormat().font();
        EXPECT_EQ(QFontInfo(face).family().toStdString(), twin);
        block = block.next();
    }
}

} // namespace
