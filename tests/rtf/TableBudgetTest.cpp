// A document's tables have one budget of layouts; what would overspend it, and every table
// after it, reads as body text, nothing of it lost. A long table is reported in pieces.

#include "Reader.h"
#include "RecordingSink.h"
#include "Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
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
    // The most paragraphs that Chain(depth, ...) holds within the budget, with the table after
    // it (`whole`) and without it (`chain`): each paragraph's text (6 bytes) and end (16)
    // weigh 2^depth times over at the innermost depth, with each level's cell end (64 times
    // 2^level) on top, and the table after the chain spends the same budget.
    struct Edge
    {
        int depth;
        int whole;
        int chain;
    };
    for (const Edge edge :
         {Edge{1, 35744, 35747}, Edge{3, 8932, 8937}, Edge{rtf::kMaxTableDepth, 1112, 1117}}) {
        const int depth = edge.depth;
        SCOPED_TRACE("depth " + std::to_string(depth));
        const Shape kept = Read(Chain(depth, edge.whole));
        EXPECT_EQ(kept.tables, depth + 1); // the chain, and the table after it
        EXPECT_EQ(kept.deepest, depth);
        ASSERT_EQ(kept.numbered.size(), std::size_t(edge.whole));
        EXPECT_EQ(kept.inTables, kept.numbered.size());
        EXPECT_LT(kept.lastNumbered, kept.lastTable);

        // A paragraph more and the chain is whole still, but the table after it is past the
        // budget: it reads as body text.
        const Shape chainKept = Read(Chain(depth, edge.whole + 1));
        EXPECT_EQ(chainKept.tables, depth);
        EXPECT_EQ(chainKept.inTables, chainKept.numbered.size());
        EXPECT_LT(chainKept.lastTable, chainKept.lastNumbered);
        const Shape chainWhole = Read(Chain(depth, edge.chain));
        EXPECT_EQ(chainWhole.inTables, chainWhole.numbered.size());

        // Past the budget the tables open are reported as far as they go; the rest of the
        // paragraphs follow them in the body, every one in its place, and so does the table
        // after the flattened one.
        const int past = edge.chain + 1;
        const Shape flattened = Read(Chain(depth, past));
        ASSERT_EQ(flattened.numbered.size(), std::size_t(past));
        for (int i = 0; i < past; ++i)
            ASSERT_EQ(flattened.numbered[std::size_t(i)], Numbered(i));
        EXPECT_GT(flattened.inTables, 0U);
        EXPECT_LT(flattened.inTables, flattened.numbered.size());
        EXPECT_EQ(flattened.tables, depth);
        EXPECT_LT(flattened.lastTable, flattened.lastNumbered);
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

namespace {

// `count` tables of three rows of three cells, the body's or each in a footnote of its own,
// with a paragraph after each.
std::string ManyTables(int count, bool inNotes)
{
    std::string rtf = "{\\rtf1 ";
    for (int t = 0; t < count; ++t) {
        std::string table;
        for (int r = 0; r < 3; ++r)
            table += "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl a\\cell b\\cell c\\cell"
                     "\\row ";
        table += "\\pard " + Numbered(t) + "\\par ";
        rtf += inNotes ? "x{\\footnote " + table + "}\\par " : table;
    }
    return rtf + "}";
}

std::ptrdiff_t TablesOf(const RecordingSink& sink)
{
    return std::count_if(sink.Events().begin(), sink.Events().end(),
                         [](const Event& e) { return e.kind == Event::Kind::TableBegin; });
}

TEST(TableBudget, ADocumentsTablesShareOneBudgetThatTheNotesSpendToo)
{
    // Each table's nine cells weigh their text (1) and their end (64) twice over, at depth 1:
    // the budget holds this many of them whole, and the first row of the next.
    const int within = 1344;
    for (const bool inNotes : {false, true}) {
        SCOPED_TRACE(inNotes ? "in notes" : "in the body");
        const int count = within + 500;
        RecordingSink sink;
        ASSERT_TRUE(rtf::ReadRtf(ManyTables(count, inNotes), sink));
        EXPECT_EQ(TablesOf(sink), within + 1);
        // The tables past the budget read as body text, every cell's text in its place.
        const std::string text = sink.PlainText();
        const std::string kept = "a|b|c\n";
        const std::string flat = "a\tb\tc\n";
        EXPECT_NE(text.find(kept + kept + kept + Numbered(within - 1) + "\n"), std::string::npos);
        EXPECT_NE(text.find(kept + flat + flat + Numbered(within) + "\n"), std::string::npos);
        EXPECT_NE(text.find(flat + flat + flat + Numbered(within + 1) + "\n"), std::string::npos);
        EXPECT_NE(text.find(flat + flat + flat + Numbered(count - 1)), std::string::npos);
        for (const char letter : {'a', 'b', 'c'})
            EXPECT_EQ(std::count(text.begin(), text.end(), letter), 3 * count);
    }
    // The notes' tables spend what the body's left.
    const std::string both = ManyTables(within / 2, false);
    const std::string notes = ManyTables(within, true);
    RecordingSink sink;
    ASSERT_TRUE(rtf::ReadRtf(both.substr(0, both.size() - 1) + notes.substr(7), sink));
    EXPECT_EQ(TablesOf(sink), within + 1);
}

TEST(TableBudget, ALongTableIsReportedInPiecesOnItsGridAndItsMergesStayInThem)
{
    // 150 rows whose first column is merged down the whole table, each with its text.
    std::string rtf = "{\\rtf1 ";
    const int rows = 150;
    for (int r = 0; r < rows; ++r)
        rtf += std::string("\\trowd") + (r ? "\\clvmrg" : "\\clvmgf") +
               "\\cellx1000\\cellx2500\\pard\\intbl " + Numbered(r) + "\\cell b\\cell\\row ";
    RecordingSink sink;
    ASSERT_TRUE(rtf::ReadRtf(rtf + "}", sink));
    std::vector<int> pieceRows;
    std::vector<int> spans;
    std::vector<std::string> texts;
    for (const Event& event : sink.Events()) {
        if (event.kind == Event::Kind::TableBegin) {
            pieceRows.push_back(event.grid.rows);
            EXPECT_EQ(event.grid.columnWidthsTwips, (std::vector<int>{1000, 1500}));
        } else if (event.kind == Event::Kind::CellBegin && event.cell.column == 0) {
            spans.push_back(event.cell.rowSpan);
            EXPECT_EQ(event.cell.row, 0);
        } else if (event.kind == Event::Kind::Text && event.text[0] == 'p') {
            texts.push_back(event.text);
        }
    }
    static_assert(rtf::kRowsPerPiece == 32);
    EXPECT_EQ(pieceRows, (std::vector<int>{32, 32, 32, 32, 22}));
    EXPECT_EQ(spans, pieceRows);
    ASSERT_EQ(texts.size(), std::size_t(rows));
    for (int r = 0; r < rows; ++r)
        EXPECT_EQ(texts[std::size_t(r)], Numbered(r));
}

} // namespace

namespace {

TEST(TableBudget, ALongWordWeighsMoreThanItsBytes)
{
    // The same 40,000 bytes in a cell, in words of eight and in one word: by its bytes the
    // word is well within the budget, but the view lays out a word too long for its lines at
    // about its length squared.
    const std::size_t bytes = 40000;
    std::string words;
    while (words.size() < bytes)
        words += "xxxxxxx ";
    for (const bool oneWord : {false, true}) {
        SCOPED_TRACE(oneWord ? "one word" : "words");
        const std::string text = oneWord ? std::string(bytes, 'x') : words;
        RecordingSink sink;
        ASSERT_TRUE(
            rtf::ReadRtf("{\\rtf1 \\trowd\\cellx3000\\pard\\intbl " + text + "\\cell\\row}", sink));
        EXPECT_EQ(TablesOf(sink), oneWord ? 0 : 1);
        const std::string plain = sink.PlainText();
        EXPECT_EQ(std::count(plain.begin(), plain.end(), 'x'),
                  std::count(text.begin(), text.end(), 'x'));
    }
}

// The body's text of a flattened table with each paragraph's mark as "|": the mark of a
// paragraph that starts a cell comes after the tab of the cell before, so that the view judges
// that paragraph, not one of its own, empty or not.
TEST(TableBudget, FlattenedCellsMarkTheirOwnParagraphs)
{
    struct Marks : rtf::DocumentSink
    {
        std::string text;
        void Text(std::string_view utf8, const rtf::CharacterFormat&) override { text += utf8; }
        void Tab(const rtf::CharacterFormat&) override { text += '\t'; }
        void LineBreak(const rtf::CharacterFormat&) override {}
        void ParagraphMark(const rtf::CharacterFormat&) override { text += '|'; }
        void ParagraphEnd(const rtf::ParagraphFormat&) override { text += '\n'; }
        void DocumentEnd(const rtf::ParagraphFormat&) override {}
    } sink;
    std::string rtf = "{\\rtf1 ";
    const std::size_t rows = rtf::kTableLayoutBudget / (rtf::kCellLayoutWeight << 1) + 1;
    for (std::size_t i = 0; i < rows; ++i)
        rtf += "\\trowd\\cellx1000\\pard\\intbl x\\cell\\row ";
    rtf += "\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell\\par b\\cell\\row\\pard end}";
    ASSERT_TRUE(rtf::ReadRtf(rtf, sink));
    EXPECT_NE(sink.text.find("\na\t|\nb\n"), std::string::npos)
        << sink.text.substr(sink.text.size() - 40);
}

} // namespace
