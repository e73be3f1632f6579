// Each style of border drawn as a word processor draws it: solid, dotted and dashed lines
// (small dashes, dashes with dots between them), two and three lines, a thin and a thick one,
// and waves; a table's dashed cell border in dashes too.
#include "DecoratedImage.h"
#include "RtfDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 400;
const QColor kRed(255, 0, 0);

bool Reddish(const QColor& color)
{
    return color.red() > 160 && color.green() < 140 && color.blue() < 140;
}

// The red pixels of a band of rows, as the rows they are on and the runs along the row with
// the most of them.
struct RedLines
{
    std::vector<int> rows; // that have red, top down
    std::vector<int> runs; // of red pixels along the reddest row, left to right
    std::vector<int> gaps; // between those runs
    int Longest() const { return runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end()); }
    int Shortest() const { return runs.empty() ? 0 : *std::min_element(runs.begin(), runs.end()); }
    // Groups of rows beside each other: the lines across the border.
    int Lines() const
    {
        int lines = 0;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (i == 0 || rows[i] != rows[i - 1] + 1) ++lines;
        return lines;
    }
};

RedLines RedIn(const QImage& image, int top, int bottom, int left, int right)
{
    RedLines lines;
    int reddest = -1;
    int most = 0;
    for (int y = std::max(top, 0); y <= bottom && y < image.height(); ++y) {
        int count = 0;
        for (int x = left; x < right; ++x)
            if (Reddish(image.pixelColor(x, y))) ++count;
        if (count == 0) continue;
        lines.rows.push_back(y);
        if (count > most) {
            most = count;
            reddest = y;
        }
    }
    if (reddest < 0) return lines;
    int run = 0;
    int gap = 0;
    for (int x = left; x < right; ++x) {
        if (Reddish(image.pixelColor(x, reddest))) {
            if (gap > 0 && !lines.runs.empty()) lines.gaps.push_back(gap);
            gap = 0;
            ++run;
        } else {
            if (run > 0) lines.runs.push_back(run);
            run = 0;
            ++gap;
        }
    }
    if (run > 0) lines.runs.push_back(run);
    return lines;
}

QImage Loaded(const std::string& rtf, QTextDocument& document)
{
    document.setTextWidth(kWidth);
    EXPECT_TRUE(LoadRtfIntoDocument(rtf, document));
    document.documentLayout()->documentSize();
    return DrawDecorated(document, kWidth);
}

struct StyleCase
{
    const char* name;
    const char* word;
    int lines;          // across the border
    int longestAtLeast; // of the runs along it
    int longestAtMost;
    bool twoLengths; // dashes and dots: runs of two lengths at least
};

// A paragraph with a red border below it of each style, 1.5 points wide (two pixels), drawn
// between the text and the paragraph after it.
TEST(BorderStyles, ParagraphBordersDrawEachStyle)
{
    const StyleCase cases[] = {
        {"single", "brdrs", 1, 200, kWidth, false},
        {"dotted", "brdrdot", 1, 1, 3, false},
        {"dashed", "brdrdash", 1, 12, 30, false},
        {"small dashes", "brdrdashsm", 1, 5, 10, false},
        {"dash and dot", "brdrdashd", 1, 12, 20, true},
        {"dash and two dots", "brdrdashdd", 1, 12, 20, true},
        {"double", "brdrdb", 2, 200, kWidth, false},
        {"triple", "brdrtriple", 3, 200, kWidth, false},
        {"thick and thin", "brdrthtnsg", 2, 200, kWidth, false},
        {"wavy", "brdrwavy", 1, 1, 40, false},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        const QImage image =
            Loaded(std::string(R"({\rtf1{\colortbl;\red255\green0\blue0;}\pard\brdrb\)") + c.word +
                       R"(\brdrw30\brdrcf1 bordered\par\pard\sb600 after\par})",
                   document);
        const QRectF first = document.documentLayout()->blockBoundingRect(document.firstBlock());
        const QRectF second =
            document.documentLayout()->blockBoundingRect(document.firstBlock().next());
        const RedLines red =
            RedIn(image, int(first.bottom()) - 14, int(second.top()) + 20, 20, kWidth - 20);
        ASSERT_FALSE(red.rows.empty());
        EXPECT_EQ(red.Lines(), c.lines);
        EXPECT_GE(red.Longest(), c.longestAtLeast);
        EXPECT_LE(red.Longest(), c.longestAtMost);
        if (c.twoLengths) {
            EXPECT_LE(red.Shortest() * 2, red.Longest());
        }
        if (std::string(c.word) == "brdrwavy") {
            EXPECT_GE(red.rows.size(), 4u); // it rises and falls
        }
    }
}

// A table's cell with a dashed border: Qt draws a one-pixel dashed cell border dotted, and
// the cell's lines are its own to draw.
TEST(BorderStyles, DashedCellBorderIsDashes)
{
    QTextDocument document;
    const QImage image = Loaded(R"({\rtf1{\colortbl;\red255\green0\blue0;}
\trowd\trgaph144\clbrdrt\brdrdash\brdrcf1\clbrdrb\brdrdash\brdrcf1\cellx5000
dashed\intbl\cell\row\pard after\par})",
                                document);
    // The cell's upper border, above its text's line.
    const RedLines red = RedIn(image, 0, 12, 20, 300);
    ASSERT_FALSE(red.runs.empty());
    EXPECT_GE(red.Longest(), 3);
}

} // namespace
