// Underlined whitespace at the end of a line is drawn underlined up to the line's end, as a
// word processor draws a rule that a document writes as underlined spaces or tabs; Qt's
// layout leaves such whitespace out of the line's width and draws no underline under it.
#include "DecoratedImage.h"
#include "RtfDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr int kWidth = 400;

std::string Spaces(int count)
{
    return std::string(std::size_t(count), ' ');
}

std::string Tabs(int count)
{
    std::string tabs;
    for (int i = 0; i < count; ++i)
        tabs += "\\tab";
    return tabs + " ";
}

bool IsRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

// The row of the second paragraph's first line that has the most red pixels, and how many of
// the line's pixels across are red on it.
double RedPartOfTheLine(const QTextDocument& document, const QImage& image)
{
    const QTextBlock block = document.firstBlock().next();
    const QTextLine line = block.layout()->lineAt(0);
    const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft();
    const int from = int(origin.x() + line.x());
    const int to = int(origin.x() + line.x() + line.width());
    const int top = int(origin.y() + line.y());
    int most = 0;
    for (int y = top; y < top + int(line.height()); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        most = std::max(most, int(std::count_if(row + from, row + to, IsRed)));
    }
    return double(most) / (to - from);
}

// Each case: the second paragraph's run, and how much of the line's width its underline
// covers (at least and at most); tabs are as wide as the stops they reach.
TEST(TrailingUnderlines, ReachTheLineEndUnderUnderlinedWhitespace)
{
    const struct
    {
        const char* name;
        std::string run;
        double least, most;
    } cases[] = {
        {"underlined spaces alone", "\\ul " + Spaces(120) + "\\ulnone", 0.95, 1.0},
        {"a word, then underlined spaces", "\\ul Name:" + Spaces(120) + "\\ulnone", 0.95, 1.0},
        {"underlined tabs", "\\ul" + Tabs(7) + "\\ulnone", 0.8, 0.9},
        {"dotted spaces", "\\uld " + Spaces(120) + "\\ulnone", 0.2, 0.8},
        {"spaces not underlined", Spaces(120), 0, 0},
        {"an underlined word, then plain spaces", "\\ul Name:\\ulnone " + Spaces(120), 0.05, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rtf = "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}Title\\par\\cf1 " +
                                c.run + "\\cf0\\par after\\par}";
        QTextDocument document;
        document.setTextWidth(kWidth);
        ASSERT_TRUE(LoadRtfIntoDocument(rtf, document));
        document.documentLayout()->documentSize();
        if (document.firstBlock().next().layout()->lineCount() != 1) {
            ADD_FAILURE() << "the run takes more than a line";
            continue;
        }
        const double part = RedPartOfTheLine(document, DrawDecorated(document, kWidth));
        EXPECT_GE(part, c.least);
        EXPECT_LE(part, c.most);
    }
}

// The underline stops at the line's end, however far the whitespace runs past it.
TEST(TrailingUnderlines, StopAtTheLineEnd)
{
    QTextDocument document;
    document.setTextWidth(kWidth);
    const std::string rtf = "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}Title\\par\\cf1\\ul " +
                            Spaces(400) + "\\ulnone\\cf0\\par after\\par}";
    ASSERT_TRUE(LoadRtfIntoDocument(rtf, document));
    document.documentLayout()->documentSize();
    const QImage image = DrawDecorated(document, kWidth + 100);
    const QTextBlock block = document.firstBlock().next();
    const QTextLine line = block.layout()->lineAt(0);
    const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft();
    const int end = int(origin.x() + line.x() + line.width());
    const int top = int(origin.y() + line.y());
    for (int y = top; y < top + int(line.height()); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        EXPECT_EQ(std::count_if(row + end + 1, row + image.width(), IsRed), 0) << y;
    }
}

} // namespace
