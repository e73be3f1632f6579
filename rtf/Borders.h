#pragma once
// Borders of paragraphs and of table cells, read alike: a side word (\brdrt, \box, \clbrdrl...)
// opens a border, and the words after it (a line style, \brdrw, \brdrcf, \brsp) describe it
// until another side word opens another, or the paragraph's or the cell's definition starts
// again. Row, page and character borders open none, so that their words change nothing.

#include "ColorTable.h"
#include "ControlWords.h"
#include "DocumentSink.h"

#include <cstdint>

namespace rtf {

enum class BorderOwner : std::uint8_t
{
    None,
    Paragraph, // the group's paragraph format
    Cell       // the cell of a row's definition whose \cellx has not come yet
};

// The sides of Borders, which a side word's row opens.
enum : std::uint8_t
{
    kBorderTop = 1,
    kBorderBottom = 2,
    kBorderLeft = 4,
    kBorderRight = 8,
    kAllBorderSides = 15, // of a box, which has no border between paragraphs
    kBorderBetween = 16
};

// Word's widest line is 6 points.
inline constexpr int kWidestBorderTwips = 120;

struct OpenBorder
{
    BorderOwner owner = BorderOwner::None;
    std::uint8_t sides = 0; // of Borders
};

constexpr bool OpensBorder(const ControlWordEntry& entry) noexcept
{
    return entry.border == BorderField::ParagraphSides || entry.border == BorderField::CellSides ||
           entry.border == BorderField::OtherSides;
}

// The border that a side word opens (none for one of something the view does not draw).
OpenBorder BorderOpenedBy(const ControlWordEntry& entry) noexcept;

// Sets the field of the `sides` of `borders` that a word after the side word names (its
// style, \brdrw, \brdrcf, \brsp, \brdrsh).
void DescribeBorder(Borders& borders, std::uint8_t sides, const ControlWordEntry& entry,
                    const Token& token, const ColorTable& colors);

} // namespace rtf
