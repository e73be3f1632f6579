// Paragraphs made for a page, in a view narrower than the page: indents narrowed so that the
// text keeps a readable width, and stops past the view's edge brought to it. The document is
// built as the view builds it, before it has a width of its own, and laid out at the view's.
#include "QtFormats.h"
#include "RtfDocument.h"
#include "TextFormatProperties.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextLine>

#include <gtest/gtest.h>

#include <string>

namespace {

// The width that the view gives its document in the comparison screens.
constexpr double kViewWidth = 393;

// Loads `rtf` as the view loads a file, then lays it out as the view shows it.
void LoadAsTheViewDoes(const std::string& rtf, QTextDocument& document)
{
    QTextDocument shown;
    shown.setTextWidth(kViewWidth);
    document.setPageSize(QSizeF(0, 0)); // no width until the view shows it
    KeepParagraphWidth(document, ParagraphWidth(shown));
    LoadViewDocument(rtf, document);
    document.setTextWidth(kViewWidth);
    document.documentLayout()->documentSize(); // the whole layout, as the view draws it
}

QTextBlock BlockOf(const QTextDocument& document, const QString& text)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.text().contains(text)) return block;
    ADD_FAILURE() << text.toStdString();
    return {};
}

TEST(NarrowView, ParagraphWidthIsTheDocumentsOrTheKeptOne)
{
    QTextDocument document;
    EXPECT_EQ(ParagraphWidth(document), 0); // no width, none kept
    document.setPageSize(QSizeF(0, 0));
    KeepParagraphWidth(document, 300);
    EXPECT_EQ(ParagraphWidth(document), 300);
    // Once laid out at a width, the document's own counts, less its margins.
    document.setTextWidth(400);
    EXPECT_EQ(ParagraphWidth(document), 400 - 2 * document.documentMargin());
}

// Indents of 5 and 10 cm on an A4 page: each line of each paragraph is one of its own lines,
// none broken inside, and has room left for its alignment.
TEST(NarrowView, DeepIndentsLeaveTheTextReadable)
{
    const struct
    {
        const char* paragraph;
        const char* firstWords;
        int lines;
    } cases[] = {
        {"\\qc\\li5670 {\\fs16 Alignment: center\\line Indent Left: 10\\line BackColor: #99ccff}",
         "Alignment: center", 3},
        {"\\qr\\li2835\\ri2835 {\\fs16 Alignment: right\\line Indent Left: 5\\line Indent Right: "
         "10\\line Border: red}",
         "Alignment: right", 4},
        {"\\ql\\li5670\\ri5670 {\\fs16 Both sides\\line deep}", "Both sides", 2},
    };
    for (const auto& [paragraph, firstWords, lines] : cases) {
        const std::string rtf = std::string("{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}\\paperw11906 "
                                            "\\margl1701\\margr567\\f0 ") +
                                paragraph + "\\par}";
        QTextDocument document;
        LoadAsTheViewDoes(rtf, document);
        const QTextBlock block = BlockOf(document, QString::fromLatin1(firstWords));
        ASSERT_TRUE(block.isValid());
        const QTextBlockFormat format = block.blockFormat();
        const double width = ParagraphWidth(document);
        EXPECT_GE(width - format.leftMargin() - format.rightMargin(), width / 2 - 1) << paragraph;
        const QTextLayout* layout = block.layout();
        ASSERT_EQ(layout->lineCount(), lines) << paragraph;
        for (int i = 0; i < layout->lineCount(); ++i)
            EXPECT_LT(layout->lineAt(i).naturalTextWidth(), layout->lineAt(i).width())
                << paragraph << " line " << i;
    }
}

// A cell is as wide as the table makes it, which may be wider than the view: its paragraphs
// keep their indents, and a rule drawn by a right indent keeps its length.
TEST(NarrowView, ParagraphsInCellsKeepTheirIndents)
{
    QTextDocument document;
    LoadAsTheViewDoes("{\\rtf1\\ansi\\trowd\\cellx9000\\pard\\intbl\\li5670\\ri284 Deep\\cell\\row"
                      "\\pard\\li5670\\ri284 After\\par}",
                      document);
    const QTextBlockFormat inCell = BlockOf(document, QStringLiteral("Deep")).blockFormat();
    EXPECT_DOUBLE_EQ(inCell.leftMargin(), 5670 / 15.0);
    EXPECT_DOUBLE_EQ(inCell.rightMargin(), 284 / 15.0);
    EXPECT_LT(BlockOf(document, QStringLiteral("After")).blockFormat().leftMargin(), 5670 / 15.0);
}

// A table of contents made for a page: each stop that aligns the number before it lies past
// the view's edge, and the number stays on its entry's line, at the line's end, its leader
// kept.
TEST(NarrowView, StopsPastTheEdgeEndTheLine)
{
    for (const char* stop : {"\\tqr", "\\tqc", "\\tqdec"}) {
        const std::string rtf = std::string("{\\rtf1\\ansi\\pard") + stop +
                                "\\tldot\\tx8630 Introduction to the subject\\tab 12\\par}";
        QTextDocument document;
        LoadAsTheViewDoes(rtf, document);
        const QTextBlock block = BlockOf(document, QStringLiteral("Introduction"));
        ASSERT_TRUE(block.isValid());
        const QTextLayout* layout = block.layout();
        ASSERT_EQ(layout->lineCount(), 1) << stop;
        const QTextLine line = layout->lineAt(0);
        EXPECT_NEAR(line.cursorToX(block.length() - 1), line.width(), 2) << stop;
        EXPECT_TRUE(block.blockFormat().hasProperty(kTabLeadersProperty)) << stop;
    }
}

} // namespace
