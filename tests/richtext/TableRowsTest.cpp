// Table rows as a word processor lays them out: the gap between cells is space at their left
// and right only, the padding words pad a cell's text, a row is as high as \trrh asks, a
// cell's paragraphs keep their space before and after, \trleft moves the table either way,
// neighbouring cells share one border line, a long table's pieces meet without a seam, and a
// cell of vertical text is not broken inside its words.
#include "DecoratedImage.h"
#include "RtfDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 600;

// "Body." in a paragraph of its own, then the rows, then "After.".
std::string Document(const std::string& rows)
{
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\pard Body.\\par " + rows +
           "\\pard After.\\par}";
}

std::vector<QTextTable*> Tables(const QTextDocument& document)
{
    std::vector<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame)) tables.push_back(table);
    return tables;
}

QRectF Bounds(const QTextDocument& document, QTextFrame* frame)
{
    return document.documentLayout()->frameBoundingRect(frame);
}

QRectF BlockBounds(const QTextBlock& block)
{
    return block.document()->documentLayout()->blockBoundingRect(block);
}

class TableRows : public ::testing::Test
{
protected:
    // Each case in a document of its own.
    void Load(const std::string& rows)
    {
        document_ = std::make_unique<QTextDocument>();
        document_->setTextWidth(kWidth);
        ASSERT_TRUE(LoadRtfIntoDocument(Document(rows), *document_));
        tables_ = Tables(*document_);
        ASSERT_FALSE(tables_.empty());
    }
    // The height of the body's first line, which an empty cell's line shares.
    qreal LineHeight() const { return BlockBounds(document_->firstBlock()).height(); }

    std::unique_ptr<QTextDocument> document_;
    std::vector<QTextTable*> tables_;
};

struct HeightCase
{
    const char* name;
    const char* definition; // the row's words before its cells' \cellx
    const char* cell;       // the words before \cellx
    const char* text;       // the cell's paragraph
    qreal lineHeights;      // the row's height: so many of the line's
    qreal pixels;           // and so many pixels more
};

// One row of one cell: its height, from the line it holds and what the words add.
TEST_F(TableRows, RowsAreAsHighAsTheirTextPaddingAndHeightWordsMakeThem)
{
    const HeightCase cases[] = {
        // The gap between cells was taken above and below the text too.
        {"gap only at the sides, empty", "\\trgaph108", "", "", 1, 0},
        {"gap only at the sides, a line", "\\trgaph108", "", "One line", 1, 0},
        // 60 twips are 4 pixels.
        {"row padding in twips", "\\trgaph108\\trpaddt60\\trpaddft3\\trpaddb60\\trpaddfb3", "", "x",
         1, 8},
        {"row padding of units 0 is none", "\\trpaddt60\\trpaddft0\\trpaddb60", "", "x", 1, 0},
        // Word writes a cell's top padding as \clpadl, its left one as \clpadt.
        {"cell padding over the row's", "\\trpaddt60\\trpaddft3",
         "\\clpadl30\\clpadfl3\\clpadb90\\clpadfb3\\clpadt300\\clpadft3", "x", 1, 8},
        // 600 twips are 40 pixels.
        {"at least, more than the text", "\\trrh600", "", "x", 0, 40},
        {"at least, with borders and padding",
         "\\trrh600\\trpaddt60\\trpaddft3\\trpaddb60\\trpaddfb3",
         "\\clbrdrt\\brdrs\\brdrw30\\clbrdrb\\brdrs\\brdrw30\\clvertalc", "x", 0, 40},
        {"at least, less than the text", "\\trrh30", "", "x", 1, 0},
        {"exactly", "\\trrh-600", "\\clvertalb", "x", 0, 40},
        {"at least, two paragraphs", "\\trrh900", "", "x\\par y", 0, 60},
        // Space before and after a cell's paragraph: 120 twips are 8 pixels.
        {"space around a cell's paragraph", "", "", "\\sb120\\sa120 x", 1, 16},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(std::string("\\trowd") + c.definition + c.cell + "\\cellx3000\\pard\\intbl " + c.text +
             "\\cell\\row ");
        const qreal expected = c.lineHeights * LineHeight() + c.pixels;
        EXPECT_NEAR(Bounds(*document_, tables_.front()).height(), expected, 1.0);
    }
}

// The image's rows that are dark across most of the width `from`..`to` (border lines), and
// those dark only here and there (text), top to bottom.
struct Ink
{
    std::vector<int> lines;
    std::vector<int> text;
};
Ink InkOf(const QImage& image, int from, int to)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        int dark = 0;
        for (int x = from; x < to && x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
        if (dark > (to - from) / 2)
            ink.lines.push_back(y);
        else if (dark > 0)
            ink.text.push_back(y);
    }
    return ink;
}

// The text sits where the padding and the cell's alignment put it in a row made higher: in the
// row's second cell, which stands beside an empty first one.
TEST_F(TableRows, TextKeepsItsPaddingAndAlignmentInAHigherRow)
{
    struct Case
    {
        const char* name;
        const char* cell; // the second cell's words
        bool atTop;       // else at the bottom
    };
    const Case cases[] = {
        {"top, below the top padding", "\\clpadl60\\clpadfl3", true},
        {"bottom, above the bottom padding", "\\clvertalb\\clpadb60\\clpadfb3", false},
    };
    constexpr const char* kLines = "\\clbrdrt\\brdrs\\brdrw15\\clbrdrb\\brdrs\\brdrw15";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Between "Body." and "After.", a row of 60 pixels between its two lines.
        Load(std::string("\\trowd\\trrh900") + kLines + "\\cellx3000" + c.cell + kLines +
             "\\cellx6000\\pard\\intbl\\cell x\\cell\\row ");
        const Ink ink = InkOf(DrawDecorated(*document_, kWidth), 0, 400);
        ASSERT_EQ(ink.lines.size(), 2u);
        const int top = ink.lines[0];
        const int bottom = ink.lines[1];
        EXPECT_NEAR(bottom - top, 59, 1);
        std::vector<int> inside;
        for (const int y : ink.text)
            if (y > top && y < bottom) inside.push_back(y);
        ASSERT_FALSE(inside.empty());
        // The text's line lies 4 pixels from the row's edge, inside the border.
        if (c.atTop) {
            EXPECT_GE(inside.front() - top, 5);
            EXPECT_LE(inside.back() - top, 5 + LineHeight());
        } else {
            EXPECT_GE(bottom - inside.back(), 5);
            EXPECT_LE(bottom - inside.front(), 5 + LineHeight());
        }
    }
}

// An empty cell's line is as high as the text before it, in the same row or rows above, as
// a word processor gives it the height of its mark, which most often is in that text's face.
TEST_F(TableRows, EmptyCellsAreAsHighAsTheTextBeforeThem)
{
    const std::string twoCells = "\\trowd\\cellx3000\\cellx6000\\pard\\intbl";
    Load(twoCells + "\\fs40 Big\\cell \\cell\\row" + twoCells + "\\cell\\cell\\row ");
    QTextTable& table = *tables_.front();
    const qreal text = BlockBounds(table.cellAt(0, 0).firstCursorPosition().block()).height();
    EXPECT_GT(text, LineHeight() + 5); // 20 points against the body's 10
    for (const auto& [row, column] : {std::pair{0, 1}, {1, 0}, {1, 1}}) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
        EXPECT_NEAR(BlockBounds(table.cellAt(row, column).firstCursorPosition().block()).height(),
                    text, 0.5);
    }
}

// \trleft moves the cells' edges from the body's margin, to the left as well, as far as the
// document's margin.
TEST_F(TableRows, RowIndentMovesTheTableEitherWay)
{
    struct Case
    {
        const char* name;
        int leftTwips;
        qreal shift; // pixels, from the body's text
    };
    const Case cases[] = {
        {"right", 300, 20},
        {"left", -45, -3},
        {"left, past the margin", -1500, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load("\\trowd\\trleft" + std::to_string(c.leftTwips) +
             "\\cellx3000\\pard\\intbl x\\cell\\row ");
        ASSERT_EQ(document_->documentMargin(), 4);
        const qreal body = BlockBounds(document_->firstBlock()).left();
        EXPECT_NEAR(Bounds(*document_, tables_.front()).left() - body, c.shift, 0.5);
    }
}

// How many rows of the image's column `x`, from `top` to `bottom`, are dark, and the same
// for a row of the image across.
int DarkRows(const QImage& image, int x, int top, int bottom)
{
    int dark = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}
int DarkColumns(const QImage& image, int y, int left, int right)
{
    int dark = 0;
    for (int x = std::max(left, 0); x < std::min(right, image.width()); ++x)
        dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

constexpr const char* kBoxedCell =
    "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
    "\\clbrdrr\\brdrs\\brdrw10";

// Two boxed cells side by side, and two boxed rows one above the other, share the lines
// between them: one line of one pixel, as thin as the outer ones.
TEST_F(TableRows, NeighbouringCellsShareOneBorderLine)
{
    const std::string row = std::string("\\trowd") + kBoxedCell + "\\cellx1500" + kBoxedCell +
                            "\\cellx3000\\pard\\intbl\\cell\\cell\\row ";
    Load(row + row);
    const QImage image = DrawDecorated(*document_, kWidth);
    const QRectF table = Bounds(*document_, tables_.front());
    const int middleOfFirstRow = int(table.top() + table.height() / 4);
    const int middleOfFirstCell = int(table.left() + 50);
    // Across the first row: the left edge, the shared edge, the right edge.
    EXPECT_EQ(DarkColumns(image, middleOfFirstRow, int(table.left()) - 2, int(table.right()) + 2),
              3);
    // Down the first cell: the top edge, the shared edge, the bottom edge.
    EXPECT_EQ(DarkRows(image, middleOfFirstCell, int(table.top()) - 2, int(table.bottom()) + 2), 3);
}

// A table of more rows than one piece holds is reported as pieces one under the other:
// they meet as rows of one table do, with one line between them and no gap.
TEST_F(TableRows, PiecesOfALongTableMeetWithoutASeam)
{
    std::string rows;
    for (int r = 0; r < 40; ++r)
        rows += std::string("\\trowd") + kBoxedCell + "\\cellx3000\\pard\\intbl r" +
                std::to_string(r) + "\\cell\\row ";
    Load(rows);
    ASSERT_GE(tables_.size(), 2u);
    const QImage image = DrawDecorated(*document_, kWidth);
    const int rowHeight = int(LineHeight());
    // The lines between the rows, the first piece's last ones and the second piece's first:
    // as far apart where the pieces meet as elsewhere, each one pixel.
    const Ink ink = InkOf(image, 10, 190);
    ASSERT_GE(ink.lines.size(), 41u);
    for (std::size_t i = 28; i < 36; ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_NEAR(ink.lines[i + 1] - ink.lines[i], rowHeight + 1, 1);
    }
}

// A narrow cell of vertical text: each line starts at a word's start, and the cell is as
// wide as its widest word, not as its whole paragraph.
TEST_F(TableRows, VerticalTextIsNotBrokenInsideWords)
{
    for (const char* word : {"\\cltxbtlr", "\\cltxtbrl"}) {
        SCOPED_TRACE(word);
        Load(std::string("\\trowd") + word +
             "\\cellx300\\cellx3000\\pard\\intbl Total points\\cell x\\cell\\row ");
        const QTextBlock block = tables_.front()->cellAt(0, 0).firstCursorPosition().block();
        BlockBounds(block); // lays the document out
        const QString text = block.text();
        const QTextLayout* layout = block.layout();
        EXPECT_EQ(layout->lineCount(), 2);
        for (int i = 0; i < layout->lineCount(); ++i) {
            const int start = layout->lineAt(i).textStart();
            EXPECT_TRUE(start == 0 || text.at(start - 1) == QLatin1Char(' ')) << "line " << i;
        }
    }
}

} // namespace
