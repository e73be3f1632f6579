// Paragraphs in boxes as a word processor draws them: paragraphs beside each other with the
// same borders and indents share one box, with the border between them that the document
// gives (\brdrbtw) or none, and a shadowed box casts its shadow below and to the right.
#include "BlockDecorations.h"
#include "DecoratedImage.h"
#include "RtfDocument.h"
#include "TextFormatProperties.h"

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

QImage Draw(QTextDocument& document)
{
    return DrawDecorated(document, kWidth);
}

// The block's lines in document coordinates.
QRectF LinesOf(const QTextBlock& block)
{
    const QPointF origin = block.document()->documentLayout()->blockBoundingRect(block).topLeft();
    return block.layout()->boundingRect().translated(origin);
}

bool RedBetween(const QImage& image, int x, qreal top, qreal bottom)
{
    for (int y = int(top); y <= int(bottom); ++y)
        if (image.pixelColor(x, y) == kRed) return true;
    return false;
}

struct Pair
{
    const char* name;
    const char* first; // the paragraphs' formats, red borders
    const char* second;
    bool lineBetween; // a red line across the gap between the two paragraphs' text
    qreal gap;        // from the first's text to the second's, in pixels (< 0: not checked)
};

// Two boxed paragraphs one after the other: the gap between their texts, whether a line
// crosses it, and whether the left border runs on through it.
TEST(BorderBoxes, ParagraphsWithTheSameBordersShareABox)
{
    constexpr const char* kBox = R"(\box\brdrs\brdrcf1\li720)";
    constexpr const char* kBoxAndBetween =
        R"(\box\brdrs\brdrcf1\li720\brdrbtw\brdrs\brdrw30\brsp60\brdrcf1)";
    const Pair pairs[] = {
        {"same borders", kBox, kBox, false, 0},
        // The line between, 2 pixels, and its space of 4 above the second's text.
        {"same borders and a line between", kBoxAndBetween, kBoxAndBetween, true, 6},
        {"other indents", kBox, R"(\box\brdrs\brdrcf1\li360)", true, -1},
        {"other borders", kBox, R"(\box\brdrdb\brdrcf1\li720)", true, -1},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.name);
        const std::string rtf =
            std::string(
                R"({\rtf1\deff0{\fonttbl{\f0 DejaVu Sans;}}{\colortbl;\red255\green0\blue0;}\pard)") +
            pair.first + R"( one\par\pard)" + pair.second + R"( two\par\pard after\par})";
        QTextDocument document;
        document.setTextWidth(kWidth);
        ASSERT_TRUE(LoadRtfIntoDocument(rtf, document));
        const QTextBlock first = document.firstBlock();
        const QTextBlock second = first.next();
        const QImage image = Draw(document);
        const QRectF above = LinesOf(first);
        const QRectF below = LinesOf(second);
        if (pair.gap >= 0) {
            EXPECT_NEAR(below.top() - above.bottom(), pair.gap, 0.5);
        }
        // Between the two lines' middles, where no text is drawn in the middle of the view:
        // a line's own height may reach past its paragraph's box where lines are spaced
        // closer than the face's own.
        EXPECT_EQ(RedBetween(image, kWidth / 2, above.center().y(), below.center().y()),
                  pair.lineBetween);
        // The box's left side: 48 pixels of indent, less the border's own pixel.
        const int left = int(document.documentMargin()) + 48 - 1;
        EXPECT_TRUE(RedBetween(image, left, above.center().y(), above.center().y()));
        if (!pair.lineBetween) {
            for (int y = int(above.center().y()); y < int(below.center().y()); ++y)
                ASSERT_EQ(image.pixelColor(left, y), kRed) << y;
        }
    }
}

// A shadowed box: a band of the border's width below it and to its right, none above it or
// to its left; the box beside it, the same but for the shadow, is a box of its own.
TEST(BorderBoxes, ShadowedBoxCastsItsShadowBelowAndRight)
{
    QTextDocument document;
    document.setTextWidth(kWidth);
    ASSERT_TRUE(LoadRtfIntoDocument(
        R"({\rtf1{\colortbl;\red255\green0\blue0;}
\pard\li720\ri720\box\brdrs\brdrw30\brdrsh\brdrcf1 shadowed\par
\pard\li720\ri720\box\brdrs\brdrw30\brdrcf1 plain\par})",
        document));
    const QImage image = Draw(document);
    const QTextBlock shadowed = document.firstBlock();
    const QRectF box = BlockBorderBox(shadowed);
    const auto at = [&image](qreal x, qreal y) { return image.pixelColor(int(x), int(y)); };
    // The border is 2 pixels wide, its shadow as wide beyond it.
    EXPECT_EQ(at(box.right() + 3, box.center().y()), kRed);
    EXPECT_EQ(at(box.center().x(), box.bottom() + 3), kRed);
    EXPECT_EQ(at(box.left() - 4, box.center().y()), QColor(Qt::white));
    EXPECT_EQ(at(box.center().x(), box.top() - 4), QColor(Qt::white));
    // The shadow starts its border's width down the side: the corner above it stays white.
    EXPECT_EQ(at(box.right() + 3, box.top() - 1), QColor(Qt::white));
    // The plain box below is closed at its top: its border is not the shadowed one's.
    const QRectF plain = BlockBorderBox(shadowed.next());
    EXPECT_EQ(at(plain.center().x(), plain.top() - 1), kRed);
    EXPECT_EQ(at(plain.right() + 3, plain.center().y()), QColor(Qt::white));
}

} // namespace

namespace {

// A boxed paragraph in a table's last cell and one in the same borders after the table are
// not beside each other: each keeps its own box, and neither is joined to the other.
TEST(BorderBoxes, BoxesOnEitherSideOfATableEdgeStayApart)
{
    constexpr const char* kBox = R"(\box\brdrs\brdrcf1)";
    const std::string rtf = std::string(R"({\rtf1{\colortbl;\red255\green0\blue0;}\pard)") + kBox +
                            R"( before\par\trowd\cellx3000\pard\intbl)" + kBox +
                            R"( cell\cell\row\pard)" + kBox + R"( after\par})";
    QTextDocument document;
    document.setTextWidth(kWidth);
    ASSERT_TRUE(LoadRtfIntoDocument(rtf, document));
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        SCOPED_TRACE(block.text().toStdString());
        EXPECT_FALSE(block.blockFormat().boolProperty(kJoinedAboveProperty));
        EXPECT_FALSE(block.blockFormat().boolProperty(kJoinedBelowProperty));
    }
}

} // namespace
