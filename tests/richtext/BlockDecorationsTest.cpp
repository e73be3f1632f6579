// Paragraph borders, shading, page ends, tab leaders and doubled lines, read from small
// documents and drawn as the view draws them: under the text, Qt's own drawing of the
// document, over the text.
#include "BlockDecorations.h"
#include "DecoratedImage.h"
#include "DocumentText.h"
#include "QtBorders.h"
#include "RtfDocument.h"
#include "TextFormatProperties.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 400;

QImage Draw(QTextDocument& document)
{
    return DrawDecorated(document, kWidth);
}

void Load(const char* rtf, QTextDocument& document)
{
    document.setTextWidth(kWidth);
    ASSERT_TRUE(LoadRtfIntoDocument(rtf, document));
    document.documentLayout()->documentSize(); // lays the document out
}

// A boxed and shaded paragraph between two plain ones: red lines on its four sides, the
// shading inside them (the space between text and border too), none outside.
TEST(BlockDecorations, BoxedShadedParagraph)
{
    QTextDocument document;
    Load(R"({\rtf1{\colortbl;\red255\green0\blue0;\red255\green204\blue153;}
before\par
\pard\li1440\ri1440\box\brdrs\brdrw30\brsp150\brdrcf1\cbpat2 boxed\line text\par
\pard after\par})",
         document);
    const QTextBlock boxed = document.firstBlock().next();
    const QTextBlockFormat format = boxed.blockFormat();
    EXPECT_EQ(format.background().color(), QColor(255, 204, 153));
    for (const BlockSide side :
         {BlockSide::Top, BlockSide::Bottom, BlockSide::Left, BlockSide::Right}) {
        const auto border = BlockBorderOf(format, side);
        ASSERT_TRUE(border.has_value());
        EXPECT_EQ(border->color, QColor(255, 0, 0));
        EXPECT_DOUBLE_EQ(border->width, 2);
        EXPECT_DOUBLE_EQ(border->space, 10);
    }
    // The space and the border's line above and below the text, so that the box keeps
    // clear of the paragraphs beside it.
    EXPECT_DOUBLE_EQ(format.topMargin(), 12);
    EXPECT_DOUBLE_EQ(format.bottomMargin(), 12);

    const QRectF box = BlockBorderBox(boxed);
    const QImage image = Draw(document);
    const auto at = [&image](qreal x, qreal y) { return image.pixelColor(int(x), int(y)); };
    const qreal middleY = box.center().y();
    const qreal middleX = box.center().x();
    EXPECT_EQ(at(box.left() - 1, middleY), QColor(255, 0, 0));
    EXPECT_EQ(at(box.right() + 1, middleY), QColor(255, 0, 0));
    EXPECT_EQ(at(middleX, box.top() - 1), QColor(255, 0, 0));
    EXPECT_EQ(at(middleX, box.bottom() + 1), QColor(255, 0, 0));
    EXPECT_EQ(at(box.left() + 3, box.top() + 3), QColor(255, 204, 153));
    EXPECT_EQ(at(box.left() - 5, middleY), QColor(Qt::white));
    EXPECT_EQ(at(middleX, box.top() - 5), QColor(Qt::white));
    // The box lies within the paragraph's indents, widened by the space.
    EXPECT_NEAR(box.left(), document.documentMargin() + 96 - 10, 0.5);
    EXPECT_NEAR(box.right(), kWidth - document.documentMargin() - 96 + 10, 0.5);
}

// A rule under a title (a bottom border alone), and a paragraph shaded in a solid colour
// across the whole width.
TEST(BlockDecorations, RuleUnderATitleAndSolidShading)
{
    QTextDocument document;
    Load(R"({\rtf1{\colortbl;\red0\green0\blue255;\red0\green128\blue0;}
\brdrb\brdrs\brdrw20\brsp80\brdrcf1 Title\par
\pard\cbpat2 shaded\par
\pard\shading2500 grey\par})",
         document);
    const QTextBlock title = document.firstBlock();
    EXPECT_TRUE(BlockBorderOf(title.blockFormat(), BlockSide::Bottom).has_value());
    EXPECT_FALSE(BlockBorderOf(title.blockFormat(), BlockSide::Top).has_value());
    const QTextBlock shaded = title.next();
    EXPECT_EQ(shaded.blockFormat().background().color(), QColor(0, 128, 0));
    // A quarter of black over white.
    EXPECT_EQ(shaded.next().blockFormat().background().color(), QColor(191, 191, 191));

    const QImage image = Draw(document);
    const QRectF box = BlockBorderBox(title);
    EXPECT_EQ(image.pixelColor(int(box.center().x()), int(box.bottom() + 0.5)), QColor(0, 0, 255));
    const QRectF lines = shaded.layout()->boundingRect().translated(shaded.layout()->position());
    for (const int x : {int(document.documentMargin()) + 1, kWidth / 2,
                        kWidth - int(document.documentMargin()) - 2})
        EXPECT_EQ(image.pixelColor(x, int(lines.top()) + 1), QColor(0, 128, 0)) << x;
}

// A ruled paragraph in a table's second cell: its rule is drawn under it, in the cell, not
// where the paragraph would stand outside the table.
TEST(BlockDecorations, RuledParagraphInATableCell)
{
    QTextDocument document;
    Load(R"({\rtf1{\colortbl;\red255\green0\blue0;}
\trowd\cellx1500\cellx4500
\pard\intbl first\cell\pard\intbl\brdrb\brdrs\brdrw30\brdrcf1 ruled\cell\row
\pard after\par})",
         document);
    QTextBlock ruled = document.firstBlock();
    while (ruled.isValid() && ruled.text() != "ruled")
        ruled = ruled.next();
    ASSERT_TRUE(ruled.isValid());
    const QRectF box = BlockBorderBox(ruled);
    const QRectF bounds = document.documentLayout()->blockBoundingRect(ruled);
    EXPECT_GE(box.left(), 1500 / 15.0);
    EXPECT_NEAR(box.top(), bounds.top(), 1);
    const QImage image = Draw(document);
    EXPECT_EQ(image.pixelColor(int(box.center().x()), int(box.bottom() + 1)), QColor(255, 0, 0));
}

// A page break: the paragraph that it ends is followed by a gap with a rule across it.
TEST(BlockDecorations, PageEndIsARuleInAGap)
{
    QTextDocument document;
    Load(R"({\rtf1 first page\page second page\par})", document);
    ASSERT_EQ(document.blockCount(), 2);
    const QTextBlock first = document.firstBlock();
    EXPECT_TRUE(first.blockFormat().boolProperty(kPageEndProperty));
    EXPECT_FALSE(first.next().blockFormat().boolProperty(kPageEndProperty));
    EXPECT_DOUBLE_EQ(first.blockFormat().bottomMargin(), kPageEndGapPixels);
    const QImage image = Draw(document);
    const QRectF bounds = document.documentLayout()->blockBoundingRect(first);
    const int gapY = int(bounds.bottom() - kPageEndGapPixels / 2);
    int ruled = 0;
    for (int x = 0; x < kWidth; ++x)
        ruled += image.pixelColor(x, gapY) != QColor(Qt::white);
    EXPECT_GT(ruled, kWidth / 3); // a dashed line
}

// The rows under (or over) a line's baseline that a line crosses: dark over nearly all of the
// text between `from` and `to` (positions in the block), which a letter's strokes are not.
int RuledRows(const QImage& image, const QTextBlock& block, int from, int to, int firstRow,
              int lastRow)
{
    const QTextLine line = block.layout()->lineAt(0);
    const QPointF origin = block.document()->documentLayout()->blockBoundingRect(block).topLeft();
    const int left = int(origin.x() + line.cursorToX(from)) + 2;
    const int right = int(origin.x() + line.cursorToX(to)) - 2;
    const int baseline = int(origin.y() + line.y() + line.ascent());
    int rows = 0;
    for (int y = baseline + firstRow; y <= baseline + lastRow; ++y) {
        int dark = 0;
        for (int x = left; x < right; ++x)
            dark += image.pixelColor(x, y).lightness() < 160;
        rows += dark * 10 >= (right - left) * 9;
    }
    return rows;
}

// Doubled lines: a double underline has twice the ruled rows under its text that a single
// one has, and a thick one is twice as thick; a double strike-through has more over it.
TEST(BlockDecorations, DoubleAndThickLines)
{
    QTextDocument document;
    Load(R"({\rtf1\deff0{\fonttbl{\f0 DejaVu Sans;}}\fs48 \ul mmmm\par \uldb mmmm\par \ulth mmmm\par
\pard\plain\fs48 \strike mmmm\par \striked1 mmmm\par})",
         document);
    const QImage image = Draw(document);
    QTextBlock block = document.firstBlock();
    const int single = RuledRows(image, block, 0, 4, 1, 12);
    EXPECT_GT(single, 0);
    block = block.next();
    EXPECT_EQ(RuledRows(image, block, 0, 4, 1, 12), 2 * single);
    block = block.next();
    EXPECT_EQ(RuledRows(image, block, 0, 4, 1, 12), 2 * single);
    block = block.next();
    const int strike = RuledRows(image, block, 0, 4, -20, -1);
    EXPECT_GT(strike, 0);
    EXPECT_GT(RuledRows(image, block.next(), 0, 4, -20, -1), strike); // the letters' tops too
}

// A tab to a stop with a leader fills its space: dots along the baseline, a line under it;
// a stop without one leaves it empty.
TEST(BlockDecorations, TabLeadersFillTheTabsSpace)
{
    QTextDocument document;
    Load(R"({\rtf1\fs24 \tqr\tldot\tx5000 Chapter\tab 12\par
\pard\tlul\tx5000 Part\tab 3\par
\pard\tx5000 Plain\tab 4\par})",
         document);
    const QImage image = Draw(document);
    const auto inked = [&image](const QTextBlock& block) {
        const int tab = int(block.text().indexOf(QLatin1Char('\t')));
        const QTextLine line = block.layout()->lineAt(0);
        const QPointF origin =
            block.document()->documentLayout()->blockBoundingRect(block).topLeft();
        const int baseline = int(origin.y() + line.y() + line.ascent());
        int dark = 0;
        for (int x = int(origin.x() + line.cursorToX(tab)) + 4;
             x < int(origin.x() + line.cursorToX(tab + 1)) - 4; ++x)
            for (int y = baseline - 3; y <= baseline + 3; ++y)
                dark += image.pixelColor(x, y).lightness() < 160;
        return dark;
    };
    const QTextBlock dots = document.firstBlock();
    EXPECT_GT(inked(dots), 20);
    EXPECT_GT(inked(dots.next()), inked(dots)); // a whole line is more ink than dots
    EXPECT_EQ(inked(dots.next().next()), 0);
}

} // namespace
