// Lines and rectangles that a document anchors to its paragraphs, drawn as the view draws
// them: placed from the top of their paragraph (the space before it) and the column's left, a
// rectangle's fill under the text and the lines over it, whichever part of the document is
// painted; the view's text is the same with them as without.
#include "BlockDecorations.h"
#include "DecoratedImage.h"
#include "DocumentText.h"
#include "RtfDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kWidth = 400;
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);

void Load(const std::string& rtf, QTextDocument& document)
{
    document.setTextWidth(kWidth);
    ASSERT_TRUE(LoadRtfIntoDocument(rtf, document));
    document.documentLayout()->documentSize();
}

// The top of the block's first line, and its left without indent, in the document; the
// paragraphs of the tests have no space before them but where a test says.
QPointF AnchorOf(const QTextBlock& block)
{
    return block.document()->documentLayout()->blockBoundingRect(block).topLeft() +
           QPointF(0, block.layout()->lineAt(0).y());
}

constexpr const char* kColours = R"({\colortbl;\red255\green0\blue0;})";

// A red rule 2 points wide, from an inch to three inches right of the column's left and a
// quarter inch below the top of its paragraph, the second of three, which has half an inch of
// space before it: the rule is in that space.
const std::string kRule =
    std::string(R"({\rtf1)") + kColours + R"(first\par\pard\li720\sb720 )" +
    R"({\shp{\*\shpinst\shpleft1440\shptop360\shpright4320\shpbottom360\shpbxcolumn\shpbypara)"
    R"({\sp{\sn shapeType}{\sv 20}}{\sp{\sn lineColor}{\sv 255}}{\sp{\sn lineWidth}{\sv 25400}}}})"
    R"(second\par\pard third\par})";

TEST(LineShapes, RuleIsDrawnFromItsParagraphAndTheColumn)
{
    QTextDocument document;
    Load(kRule, document);
    // No character stands for the shape.
    EXPECT_EQ(DocumentPlainText(document), "first\r\nsecond\r\nthird");
    const QImage image = DrawDecorated(document, kWidth);
    // The paragraph's indent does not move it: it is placed from the column.
    const QPointF anchor = AnchorOf(document.firstBlock().next());
    const int y = int(anchor.y() - 48 + 24);
    const auto redAround = [&](qreal x) {
        for (int dy = -2; dy <= 2; ++dy)
            if (image.pixelColor(int(x), y + dy) == kRed) return true;
        return false;
    };
    EXPECT_TRUE(redAround(anchor.x() + 100));
    EXPECT_TRUE(redAround(anchor.x() + 280));
    EXPECT_FALSE(redAround(anchor.x() + 90));
    EXPECT_FALSE(redAround(anchor.x() + 290));
    // Two pixels thick, and nowhere near the other paragraphs.
    int thickness = 0;
    for (int row = y - 5; row <= y + 5; ++row)
        if (image.pixelColor(int(anchor.x() + 200), row) == kRed) ++thickness;
    EXPECT_EQ(thickness, 2);
}

// A shape far below its paragraph is drawn when only the part of the document that it is
// in is painted, and a document loaded after it into the same view draws none.
TEST(LineShapes, ShapeAwayFromItsParagraphIsDrawnWhereItIs)
{
    QTextDocument document;
    Load(std::string(R"({\rtf1)") + kColours +
             R"({\shp{\*\shpinst\shpleft0\shptop4320\shpright2880\shpbottom4320)"
             R"({\sp{\sn shapeType}{\sv 20}}{\sp{\sn lineColor}{\sv 255}}}}first\par})",
         document);
    const qreal y = AnchorOf(document.firstBlock()).y() + 288;
    QImage image(kWidth, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PaintBlockDecorations(painter, document, QRectF(0, y - 10, kWidth, 20), Qt::black,
                              DecorationLayer::OverText);
    }
    EXPECT_EQ(image.pixelColor(int(document.documentMargin()) + 100, int(y)), kRed);

    Load(R"({\rtf1 plain\par})", document);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PaintBlockDecorations(painter, document, QRectF(0, 0, kWidth, 400), Qt::black,
                              DecorationLayer::OverText);
    }
    EXPECT_EQ(image.pixelColor(int(document.documentMargin()) + 100, int(y)), QColor(Qt::white));
}

// A yellow rectangle with a red outline over a paragraph's text: the fill under the text,
// which stays readable, the outline over it.
TEST(LineShapes, RectangleIsFilledUnderTheTextAndOutlinedOverIt)
{
    QTextDocument document;
    Load(std::string(R"({\rtf1)") + kColours +
             R"({\shp{\*\shpinst\shpleft0\shptop0\shpright2880\shpbottom720)"
             R"({\sp{\sn shapeType}{\sv 1}}{\sp{\sn fillColor}{\sv 65535}})"
             R"({\sp{\sn lineColor}{\sv 255}}}}MMMMMMMM\par\par\par\par\par})",
         document);
    const QImage image = DrawDecorated(document, kWidth);
    const QPointF anchor = AnchorOf(document.firstBlock());
    const QRectF box(anchor, QSizeF(192, 48));
    EXPECT_EQ(image.pixelColor(int(box.left() + 100), int(box.bottom() - 5)), kYellow);
    EXPECT_EQ(image.pixelColor(int(box.left() + 100), int(box.bottom())), kRed);
    EXPECT_EQ(image.pixelColor(int(box.right() - 1), int(box.center().y())), kYellow);
    EXPECT_EQ(image.pixelColor(int(box.right() + 3), int(box.center().y())), QColor(Qt::white));
    // The text's glyphs are drawn over the fill.
    int dark = 0;
    const QTextLine line = document.firstBlock().layout()->lineAt(0);
    for (int x = int(box.left()); x < int(box.left() + line.naturalTextWidth()); ++x)
        for (int y = int(anchor.y()); y < int(anchor.y() + line.height()); ++y)
            if (image.pixelColor(x, y).lightness() < 80) ++dark;
    EXPECT_GT(dark, 20);
}

} // namespace
