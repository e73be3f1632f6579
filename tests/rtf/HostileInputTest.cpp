// Inputs that break the rules on purpose: the reader must neither crash nor hang, and it
// must still report the text that can be read. They build into a binary of their own,
// which CTest gives a time bound (tests/rtf/CMakeLists.txt), so that a stall fails.

#include "Reader.h"
#include "RecordingSink.h"
#include "Tables.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

namespace {

using rtf::testing::Event;
using rtf::testing::RecordingSink;

std::string ReadText(const std::string& bytes)
{
    RecordingSink sink;
    EXPECT_TRUE(rtf::ReadRtf(bytes, sink));
    int documentEnds = 0;
    for (const Event& event : sink.Events())
        documentEnds += event.kind == Event::Kind::DocumentEnd;
    EXPECT_EQ(documentEnds, 1);
    return sink.PlainText();
}

TEST(HostileInput, MillionNestedBraces)
{
    const std::size_t depth = 1'000'000;
    std::string bytes = "{\\rtf1 a";
    bytes.append(depth, '{');
    bytes += "\\b deep";
    bytes.append(depth, '}');
    bytes += "z}";
    EXPECT_EQ(ReadText(bytes), "adeepz");
}

TEST(HostileInput, DeepGroupsClosingRestoreTheFormat)
{
    // Past the stacking cap a group's changes fall to the deepest stacked one; below it
    // every closing brace still restores its own.
    std::string bytes = "{\\rtf1 ";
    bytes.append(100, '{');
    bytes += "\\b x";
    bytes.append(100, '}');
    bytes += "y}";
    RecordingSink sink;
    ASSERT_TRUE(rtf::ReadRtf(bytes, sink));
    ASSERT_NE(sink.RunContaining("y"), nullptr);
    EXPECT_FALSE(sink.RunContaining("y")->character.bold);
    EXPECT_TRUE(sink.RunContaining("x")->character.bold);
}

// Past the stacking cap (as HTML mail converted to RTF nests its spans, thousands deep),
// text still shows and destinations stay out of it at any depth; the text takes the
// format of the deepest stacked group, and each closing brace returns to it.
TEST(HostileInput, TextPastTheStackingCapShows)
{
    std::string bytes = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}\\f0 ";
    const auto open = [&bytes](std::size_t groups) {
        for (std::size_t i = 0; i < groups; ++i)
            bytes += "{\\*\\htmltag84 <SPAN>}\\htmlrtf {\\lang1033 \\htmlrtf0 ";
    };
    open(990);
    bytes += "\\b kept";
    open(300); // past the cap
    bytes += "{\\i {\\*\\unknown skipped}{\\v hidden}{\\fonttbl{\\f2 Named;}}{\\f1 mono}} past";
    bytes += "{\\*\\htmltag4 \\par }";
    open(10);
    bytes += " deeper";
    bytes.append(1300, '}');
    bytes += " out}";
    RecordingSink sink;
    ASSERT_TRUE(rtf::ReadRtf(bytes, sink));
    EXPECT_EQ(sink.PlainText(), "keptmono past deeper out");
    const Event* mono = sink.RunContaining("mono");
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->font, "Courier");
    EXPECT_TRUE(mono->character.italic);
    const Event* past = sink.RunContaining("past");
    ASSERT_NE(past, nullptr);
    EXPECT_TRUE(past->character.bold); // set below the cap, and kept
    EXPECT_FALSE(past->character.italic);
    EXPECT_EQ(past->font, "Arial");
    const Event* out = sink.RunContaining("out");
    ASSERT_NE(out, nullptr);
    EXPECT_FALSE(out->character.bold);
}

TEST(HostileInput, UnbalancedAndCutShort)
{
    struct Case
    {
        const char* name;
        std::string rtf;
        std::string text;
    };
    const Case cases[] = {
        {"MissingClosingBraces", "{\\rtf1 a{\\b b{\\i c", "abc"},
        {"ExtraClosingBraceEndsTheDocument", "{\\rtf1 a}}b}", "a"},
        {"CutInsideAControlWord", "{\\rtf1 a\\par b\\pa", "a\nb"},
        {"CutAfterABackslash", "{\\rtf1 a\\", "a"},
        {"CutInsideAnEscape", "{\\rtf1 a\\'e", "ae"},
        {"CutInsideTheFontTable", "{\\rtf1{\\fonttbl{\\f0 Ari", ""},
        {"CutInsideAPicture", "{\\rtf1 a{\\pict 0102", "a"},
        {"CutAfterUnicode", "{\\rtf1 a\\u233", "a\xC3\xA9"},
        {"BinLongerThanTheFile", "{\\rtf1 a\\bin999999 xyz}", "a"},
        {"BinNegative", "{\\rtf1 a\\bin-5 b}", "ab"},
        {"HugeParameters",
         "{\\rtf1 \\fs99999999999999999999\\li-99999999999\\uc99999999999 a\\u99999999999 bc{}d}",
         "a\xEF\xBF\xBD"
         "d"},
        {"HugeFontAndColourIndexes", "{\\rtf1 \\f2147483647\\cf2147483647\\highlight-2147483647 a}",
         "a"},
        {"OnlyAStart", "{\\rtf", ""},
        {"StarWithoutWord", "{\\rtf1 a{\\*}b}", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadText(c.rtf), c.text) << c.name;
}

TEST(HostileInput, FormatsThatWouldGrowWithTheDocument)
{
    // Every paragraph end and group copies the paragraph's format, tab stops included; and
    // every code page named is built once. Neither may grow with the document.
    std::string bytes = "{\\rtf1{\\fonttbl";
    for (int font = 0; font < 20000; ++font)
        bytes += "{\\f" + std::to_string(font) + "\\cpg" + std::to_string(30000 + font) + " F;}";
    bytes += "}";
    for (int stop = 0; stop < 100000; ++stop)
        bytes += "\\tx" + std::to_string(stop);
    for (int paragraph = 0; paragraph < 20000; ++paragraph)
        bytes += "{\\f" + std::to_string(paragraph) + " \\'e9}\\par ";
    bytes += "}";
    RecordingSink sink;
    ASSERT_TRUE(rtf::ReadRtf(bytes, sink));
    ASSERT_EQ(sink.Events().size(), 40000u);
    EXPECT_EQ(sink.Events().front().text, "\xC3\xA9"); // unknown pages read as Windows-1252
    EXPECT_LE(sink.Events()[1].paragraph.tabStops.size(), 64u);
}

TEST(HostileInput, EveryByteValueAfterAValidStart)
{
    std::string bytes = "{\\rtf1\\ansicpg932 ";
    for (int repeat = 0; repeat < 4; ++repeat)
        for (int byte = 0; byte < 256; ++byte)
            bytes += static_cast<char>(byte);
    RecordingSink sink;
    EXPECT_TRUE(rtf::ReadRtf(bytes, sink));
    EXPECT_EQ(sink.Events().back().kind, Event::Kind::DocumentEnd);
}

} // namespace

namespace {

// Tables, links and notes come in well-formed pairs whatever the document: a cell inside a
// row inside a table, each closed before its outer one, and no link or note left open.
void ExpectWellFormed(const RecordingSink& sink, const std::string& name)
{
    std::vector<Event::Kind> open;
    const auto close = [&](Event::Kind begin) {
        ASSERT_FALSE(open.empty()) << name;
        ASSERT_EQ(open.back(), begin) << name;
        open.pop_back();
    };
    for (const Event& event : sink.Events()) {
        switch (event.kind) {
        case Event::Kind::TableBegin:
            open.push_back(event.kind);
            ASSERT_LE(std::count(open.begin(), open.end(), Event::Kind::TableBegin),
                      rtf::kMaxTableDepth)
                << name;
            break;
        case Event::Kind::RowBegin:
            ASSERT_FALSE(open.empty()) << name;
            ASSERT_EQ(open.back(), Event::Kind::TableBegin) << name;
            open.push_back(event.kind);
            break;
        case Event::Kind::CellBegin:
            ASSERT_FALSE(open.empty()) << name;
            ASSERT_EQ(open.back(), Event::Kind::RowBegin) << name;
            ASSERT_GE(event.cell.rowSpan, 1) << name;
            ASSERT_GE(event.cell.columnSpan, 1) << name;
            open.push_back(event.kind);
            break;
        case Event::Kind::CellEnd:
            close(Event::Kind::CellBegin);
            break;
        case Event::Kind::RowEnd:
            close(Event::Kind::RowBegin);
            break;
        case Event::Kind::TableEnd:
            close(Event::Kind::TableBegin);
            break;
        case Event::Kind::NoteBegin:
            ASSERT_TRUE(open.empty()) << name;
            open.push_back(event.kind);
            break;
        case Event::Kind::NoteEnd:
            close(Event::Kind::NoteBegin);
            break;
        case Event::Kind::DocumentEnd:
            ASSERT_TRUE(open.empty()) << name;
            break;
        default:
            break;
        }
    }
}

} // namespace

TEST(HostileInput, BrokenTablesLinksAndNotesStayWellFormed)
{
    std::string manyCells = "{\\rtf1\\trowd";
    for (int i = 0; i < 2000; ++i)
        manyCells += "\\cellx" + std::to_string(i * 7);
    manyCells += "\\pard\\intbl ";
    for (int i = 0; i < 2000; ++i)
        manyCells += "c\\cell ";
    manyCells += "\\row}";
    std::string manyEdges = "{\\rtf1";
    for (int row = 0; row < 300; ++row)
        manyEdges += "\\trowd\\cellx" + std::to_string(row + 1) + "\\pard\\intbl x\\cell\\row";
    manyEdges += "}";
    // Twelve levels, each a one-cell table around the next: "x1" to "x12", then "end".
    std::string nested = "{\\rtf1 ";
    for (int level = 1; level <= 12; ++level)
        nested += "\\pard\\intbl\\itap" + std::to_string(level) + " x" + std::to_string(level);
    for (int level = 12; level > 1; --level)
        nested += "\\nestcell{\\*\\nesttableprops\\trowd\\cellx900\\nestrow}\\pard\\intbl\\itap" +
                  std::to_string(level - 1) + " ";
    nested += "\\cell\\trowd\\cellx1000\\row\\pard end}";
    // Each cell a level deeper than the one before, far past the deepest level and past the
    // budget of layouts of one table.
    std::string staircase = "{\\rtf1 ";
    const int steps = 5000;
    for (int level = 1; level <= steps; ++level)
        staircase += "\\pard\\intbl\\itap" + std::to_string(level) + " c\\nestcell";
    staircase += "{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}\\cell\\row\\pard end}";
    const std::pair<const char*, std::string> cases[] = {
        {"NestedDeeperThanTheCap", nested},
        {"StaircasePastTheBudget", staircase},
        {"NestedPastTheCap", "{\\rtf1\\pard\\intbl\\itap2147483647 deep\\nestcell\\nestrow}"},
        {"RowsOfEveryDepthLeftOpen",
         "{\\rtf1\\intbl\\itap5 a\\nestcell\\itap2 b\\nestcell\\itap9 c}"},
        {"CellsAndRowsInGroups", "{\\rtf1\\trowd\\cellx100{\\intbl a\\cell}{\\row}b\\cell}"},
        {"MergesThatOverlap", "{\\rtf1\\trowd\\clvmgf\\clmgf\\cellx100\\clmrg\\clvmgf\\cellx50"
                              "\\pard\\intbl a\\cell b\\cell\\row\\trowd\\clvmrg\\cellx100\\clvmrg"
                              "\\clmrg\\cellx200\\pard\\intbl c\\cell d\\cell\\row}"},
        {"ManyCells", manyCells},
        {"ManyDistinctEdges", manyEdges},
        {"LinkNeverClosed", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt {\\b a"},
        {"LinkAcrossCells",
         "{\\rtf1\\intbl{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt a\\cell "
         "b}}\\cell\\row}"},
        {"NoteNeverClosed", "{\\rtf1 a{\\footnote\\intbl n\\cell{\\footnote m"},
        {"NoteInATable", "{\\rtf1\\intbl a{\\footnote\\pard\\intbl n\\cell}b\\cell\\row}"},
        {"PictureNeverClosed", "{\\rtf1 a{\\pict\\pngblip\\bin999999 89"},
    };
    for (const auto& [name, bytes] : cases) {
        RecordingSink sink;
        ASSERT_TRUE(rtf::ReadRtf(bytes, sink)) << name;
        ExpectWellFormed(sink, name);
    }
    // Levels past the deepest are read at it: their text stays, in order.
    const std::string deep = ReadText(nested);
    EXPECT_LT(deep.find("x8"), deep.find("x12")) << deep;
    EXPECT_LT(deep.find("x12"), deep.find("end")) << deep;
    EXPECT_NE(ReadText(cases[2].second).find("deep"), std::string::npos);
    // Past the budget its cells read on as one line of tabs, each one's text kept.
    const std::string stairs = ReadText(staircase);
    EXPECT_EQ(std::count(stairs.begin(), stairs.end(), 'c'), steps);
    EXPECT_EQ(stairs.substr(stairs.size() - 8), "c\tc\n\nend");
    // A row's cells past the most a row may have go on in its last cell, a paragraph each.
    const std::string text = ReadText(manyCells);
    EXPECT_EQ(std::count(text.begin(), text.end(), 'c'), 2000);
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 255);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2000 - 256 + 1);
}

// Symbol fields by the thousand, each naming a face of its own, and ones whose number,
// face or formatting-only result run long: each shows its character, or nothing where the
// number names none, and no field is looked at for longer than its own bytes.
TEST(HostileInput, SymbolFieldsInBulkAndOutOfBounds)
{
    std::string bytes = "{\\rtf1 ";
    for (int i = 0; i < 10000; ++i)
        bytes += "{\\field{\\*\\fldinst SYMBOL 74 \\\\f \"F" + std::to_string(i) +
                 "\" \\\\s 999999999}{\\fldrslt }}";
    bytes += "{\\field{\\*\\fldinst SYMBOL " + std::string(100000, '9') + "}{\\fldrslt }}";
    bytes += "{\\field{\\*\\fldinst SYMBOL 75 \\\\f \"" + std::string(100000, 'W') + "}}";
    std::string formatting;
    for (int i = 0; i < 20000; ++i)
        formatting += "\\b\\i0 ";
    bytes += "{\\field{\\*\\fldinst SYMBOL 76}{\\fldrslt " + formatting + "}}";
    bytes += "{\\field{\\*\\fldinst SYMBOL 77}{\\fldrslt " + formatting + "x}}z}";
    // The face cut short with the instruction is still no face of signs; the result of
    // formatting alone past the length looked at counts as a result and shows nothing.
    EXPECT_EQ(ReadText(bytes), std::string(10000, 'J') + "Kxz");
}
