// Paragraphs without text, as high as their own paragraph mark: a mark in a small size makes
// a thin bar, and a shaded one a rule.
#include "DecoratedImage.h"
#include "RtfDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kWidth = 400;

qreal HeightOf(const QTextDocument& document, int block)
{
    return document.documentLayout()->blockBoundingRect(document.findBlockByNumber(block)).height();
}

struct EmptyCase
{
    const char* name;
    const char* rtf; // block 0 is text in the size that block 2, empty, is to be as high as
};

// Each empty paragraph (block 2) after one in big letters (block 1), as high as a line of
// text in its mark's size (block 0), not as the letters before it.
TEST(EmptyParagraphs, AreAsHighAsTheirMark)
{
    const EmptyCase cases[] = {
        {"small mark", R"({\rtf1 {\fs6 x\par}{\fs48 big\par}{\fs6 \par}\fs24 after\par})"},
        {"mark of the body's size", R"({\rtf1 {\fs24 x\par}{\fs48 big\par}\par after\par})"},
        {"bigger mark", R"({\rtf1 {\fs72 x\par}{\fs24 small\par}{\fs72 \par}\fs24 after\par})"},
    };
    for (const EmptyCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        document.setTextWidth(kWidth);
        ASSERT_TRUE(LoadRtfIntoDocument(c.rtf, document));
        ASSERT_EQ(document.findBlockByNumber(2).text(), QString());
        EXPECT_NEAR(HeightOf(document, 2), HeightOf(document, 0), 0.5);
        EXPECT_GT(std::abs(HeightOf(document, 1) - HeightOf(document, 0)), 4);
    }
}

// A word processor's rule: an empty paragraph in a 3-point mark, shaded black and short of the
// right margin, is a thin black bar under the space before it.
TEST(EmptyParagraphs, ShadedThinMarkIsARule)
{
    QTextDocument document;
    document.setTextWidth(kWidth);
    ASSERT_TRUE(LoadRtfIntoDocument(R"({\rtf1{\colortbl;\red0\green0\blue0;}\fs28 Title\par
\pard\ri7088\sb240\cbpat1 {\fs6 \par}\pard\fs24 text\par})",
                                    document));
    const QImage image = DrawDecorated(document, kWidth);
    const QTextBlock rule = document.findBlockByNumber(1);
    EXPECT_LT(rule.layout()->boundingRect().height(), 8);
    const QRectF bounds = document.documentLayout()->blockBoundingRect(rule);
    EXPECT_EQ(image.pixelColor(kWidth / 4, int(bounds.bottom()) - 2), QColor(Qt::black));
    const QRectF title = document.documentLayout()->blockBoundingRect(document.firstBlock());
    EXPECT_EQ(image.pixelColor(kWidth / 4, int(title.bottom()) - 1), QColor(Qt::white));
}

} // namespace
