// Each outermost table has a budget of layouts; what would overspend it reads as body text,
// nothing of it lost, until the text leaves the table.

#include "Reader.h"
#include "RecordingSink.h"
#include "Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using rtf::testing::Event;
using rtf::testing::RecordingSink;

std::string Numbered(int i)
{
    char name[8];
    std::snprintf(name, sizeof name, "p%05d", i);
    return name;
}

// A chain of one-cell tables `depth` deep whose innermost cell holds `paragraphs`
// paragraphs, then a paragraph and a table of its own after it.
std::string Chain(int depth, int paragraphs)
{
    std::string rtf = "{\\rtf1 \\pard\\intbl";
    for (int level = 1; level <= depth; ++level)
        rtf += "\\itap" + std::to_string(level);
    rtf += ' ';
    for (int i = 0; i < paragraphs; ++i)
        rtf += (i ? "\\par " : "") + Numbered(i);
    for (int level = depth; level > 1; --level)
        rtf += "\\nestcell{\\*\\nesttableprops\\trowd\\cellx900\\nestrow}\\pard\\intbl\\itap" +
               std::to_string(level - 1) + ' ';
    rtf += "\\cell\\trowd\\cellx1000\\row\\pard after\\par"
           "\\trowd\\cellx1000\\pard\\intbl t\\cell\\row}";
    return rtf;
}

struct Shape
{
    int tables = 0;
    int deepest = 0;
    std::vector<std::string> numbered; // the paragraphs' names, in the order read
    std::size_t inTables = 0;          // how many of them, the first ones, are in a table
    std::size_t lastNumbered = 0;      // the event of the last of them
    std::size_t lastTable = 0;         // the event of the last TableBegin
};

Shape Read(const std::string& rtf)
{
    RecordingSink sink;
    EXPECT_TRUE(rtf::ReadRtf(rtf, sink));
    Shape shape;
    int depth = 0;
    for (std::size_t i = 0; i < sink.Events().size(); ++i) {
        const Event& event = sink.Events()[i];
        if (event.kind == Event::Kind::TableBegin) {
            ++shape.tables;
            shape.deepest = std::max(shape.deepest, ++depth);
            shape.lastTable = i;
        } else if (event.kind == Event::Kind::TableEnd) {
            --depth;
        } else if (event.kind == Event::Kind::Text && event.text.size() == 6 &&
                   event.text[0] == 'p') {
            if (depth > 0 && shape.inTables == shape.numbered.size()) ++shape.inTables;
            shape.numbered.push_back(event.text);
            shape.lastNumbered = i;
        }
    }
    return shape;
}

TEST(TableBudget, ANestedTableWithinKeepsItsShapeAndPastItReadsOnAsBodyText)
{
    // The most paragraphs that Chain(depth, ...) holds within the budget: each paragraph's
    // text (6 bytes) and end (16) weigh 2^depth times over at the innermost depth, with each
    // level's cell end (64 times 2^level) on top.
    struct Edge
    {
        int depth;
        int within;
    };
    for (const Edge edge : {Edge{1, 35744}, Edge{3, 8932}, Edge{rtf::kMaxTableDepth, 1112}}) {
        const int depth = edge.depth;
        const int within = edge.within;
        SCOPED_TRACE("depth " + std::to_string(depth));
        const Shape kept = Read(Chain(depth, within));
        EXPECT_EQ(kept.tables, depth + 1); // the chain, and the table after it
        EXPECT_EQ(kept.deepest, depth);
        ASSERT_EQ(kept.numbered.size(), std::size_t(within));
        EXPECT_EQ(kept.inTables, kept.numbered.size());
        EXPECT_LT(kept.lastNumbered, kept.lastTable);

        // Past the budget the tables open are reported as far as they go; the rest of the
        // paragraphs follow them in the body, every one in its place, and the table after
        // the flattened one is a table again.
        const int past = within + 100;
        const Shape flattened = Read(Chain(depth, past));
        ASSERT_EQ(flattened.numbered.size(), std::size_t(past));
        for (int i = 0; i < past; ++i)
            ASSERT_EQ(flattened.numbered[std::size_t(i)], Numbered(i));
        EXPECT_GT(flattened.inTables, 0U);
        EXPECT_LT(flattened.inTables, flattened.numbered.size());
        EXPECT_EQ(flattened.tables, depth + 1);
        EXPECT_GT(flattened.lastTable, flattened.lastNumbered);
        EXPECT_EQ(flattened.deepest, depth);
    }
}

TEST(TableBudget, FlattenedCellsEndInTabsAndRowsInParagraphEnds)
{
    // More rows than the budget holds: each has three cells at depth 1, a cell alone costing
    // its weight twice.
    std::string rtf = "{\\rtf1 ";
    const int rows = int(rtf::kTableLayoutBudget / (2 * (2 * rtf::kCellLayoutWeight))) + 10;
    for (int r = 0; r < rows; ++r)
        rtf += "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl a\\cell \\cell b\\par c\\cell"
               "\\row ";
    rtf += "\\pard end}";
    RecordingSink sink;
    ASSERT_TRUE(rtf::ReadRtf(rtf, sink));
    const std::string text = sink.PlainText();
    // In the table its cells are "|" apart; flattened, a tab ends each cell but a row's last.
    EXPECT_EQ(text.substr(0, 11), "a||b\nc\na||b");
    EXPECT_EQ(text.substr(text.size() - 17), "a\t\tb\nc\na\t\tb\nc\nend");
    for (const char letter : {'a', 'b', 'c'})
        EXPECT_EQ(std::count(text.begin(), text.end(), letter), rows);
}

} // namespace
