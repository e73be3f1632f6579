// Paragraph borders, shading and page ends, read from small documents and drawn as the
// view draws them: under the text, Qt's own drawing of the document, over the text.
#include "BlockDecorations.h"
#include "RtfDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 400;

QImage Draw(QTextDocument& document)
{
    const QSizeF size = document.documentLayout()->documentSize();
    QImage image(kWidth, int(size.height()) + 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRectF area(0, 0, image.width(), image.height());
    PaintBlockDecorations(painter, document, area, Qt::black, DecorationLayer::UnderText);
    document.drawContents(&painter, area);
    PaintBlockDecorations(painter, document, area, Qt::black, DecorationLayer::OverText);
    return image;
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

} // namespace
