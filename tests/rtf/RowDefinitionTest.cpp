// The words of a row's definition that size its cells: each side's padding from the cell's
// words, else the row's, else the gap between cells at the sides; the row's height; vertical
// text. The row's words may come before its cells' or after them.
#include "Reader.h"
#include "RecordingSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rtf::CellLayout;
using rtf::CellPadding;
using rtf::testing::Event;
using rtf::testing::RecordingSink;

// The layout of each cell that the reader reports, in order.
std::vector<CellLayout> CellLayouts(const std::string& rtf)
{
    RecordingSink sink;
    EXPECT_TRUE(rtf::ReadRtf(rtf, sink));
    std::vector<CellLayout> layouts;
    for (const Event& event : sink.Events())
        if (event.kind == Event::Kind::CellBegin) layouts.push_back(event.cell.layout);
    return layouts;
}

struct Case
{
    const char* name;
    const char* row;  // the row's words
    const char* cell; // the first cell's words
    CellLayout expected;
};

TEST(RowDefinition, CellsTakeTheirPaddingHeightAndTextDirection)
{
    const Case cases[] = {
        {"the gap at the sides only", "\\trgaph108", "", {{0, 108, 0, 108}}},
        {"the row's padding in twips",
         "\\trgaph108\\trpaddt20\\trpaddft3\\trpaddl50\\trpaddfl3",
         "",
         {{20, 50, 0, 108}}},
        {"the row's padding of units 0 or none",
         "\\trgaph108\\trpaddt20\\trpaddft0\\trpaddl50",
         "",
         {{0, 108, 0, 108}}},
        // Word's \clpadt is the left padding and \clpadl the top one.
        {"the cell's padding over the row's",
         "\\trpaddb40\\trpaddfb3",
         "\\clpadt70\\clpadft3\\clpadl30\\clpadfl3\\clpadr10\\clpadfr3",
         {{30, 70, 40, 10}}},
        {"the cell's padding of units 0", "\\trgaph60", "\\clpadt70\\clpadft0", {{0, 60, 0, 60}}},
        {"at least so high", "\\trrh400", "", {{}, 400}},
        {"exactly so high", "\\trrh-400", "", {{}, -400}},
        // Lengths within the largest page, and paddings and the gap none below 0.
        {"a gap below 0 is none", "\\trgaph-50", "", {{0, 0, 0, 0}}},
        {"the row's padding beyond the largest page",
         "\\trpaddt99999\\trpaddft3",
         "",
         {{31680, 0, 0, 0}}},
        {"the cell's padding below 0", "\\trgaph40", "\\clpadl-30\\clpadfl3", {{0, 40, 0, 40}}},
        {"exactly the largest page high", "\\trrh-99999", "", {{}, -31680}},
        {"text up the cell", "", "\\cltxbtlr", {{}, 0, true}},
        {"text down the cell", "", "\\cltxtbrl", {{}, 0, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rtf = std::string("{\\rtf1\\trowd") + c.row + c.cell +
                                "\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row}";
        const std::vector<CellLayout> layouts = CellLayouts(rtf);
        ASSERT_EQ(layouts.size(), 2u);
        EXPECT_EQ(layouts[0], c.expected);
        // The second cell has the row's padding and height, none of the first cell's words.
        CellLayout second = c.expected;
        second.verticalText = false;
        if (std::string(c.cell).empty()) {
            EXPECT_EQ(layouts[1], second);
        }
        EXPECT_FALSE(layouts[1].verticalText);
    }
}

TEST(RowDefinition, RowWordsAfterTheCellsStillSizeThem)
{
    const std::vector<CellLayout> layouts = CellLayouts(
        "{\\rtf1\\trowd\\clpadb20\\clpadfb3\\cellx1000\\trgaph30\\trrh300\\trpaddt10\\trpaddft3"
        "\\pard\\intbl a\\cell\\row}");
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(layouts[0], (CellLayout{CellPadding{10, 30, 20, 30}, 300}));
}

} // namespace
