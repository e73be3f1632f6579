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

struct OpenBorder
{
    BorderOwner owner = BorderOwner::None;
    std::uint8_t sides = 0; // of Borders: 1 top, 2 bottom, 4 left, 8 right
};

// The border that a side word opens (none for OtherBorder).
OpenBorder BorderOpenedBy(ControlWord word) noexcept;

// Applies a word that describes a border (\brdrnone, a style, \brdrw, \brdrcf, \brsp) to the
// `sides` of `borders`.
void DescribeBorder(Borders& borders, std::uint8_t sides, ControlWord word, const Token& token,
                    const ColorTable& colors);

} // namespace rtf
