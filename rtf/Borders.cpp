/*
 * Turns border control words into fields of Borders in two steps: a side word yields an owner and
 * a mask of sides, and each describing word then writes to the sides in that mask. No state is
 * kept here between the two, so the caller must hold the mask and pass it back.
 */
#include "Borders.h"

#include <optional>

namespace rtf {
namespace {

// Tests each bit by itself, so a mask of 15 changes the four outer sides but not `between`, and 0
// changes nothing.
template <class Change> void ChangeSides(Borders& borders, std::uint8_t sides, Change change)
{
    if (sides & kBorderTop) change(borders.top);
    if (sides & kBorderBottom) change(borders.bottom);
    if (sides & kBorderLeft) change(borders.left);
    if (sides & kBorderRight) change(borders.right);
    if (sides & kBorderBetween) change(borders.between);
}

} // namespace

OpenBorder BorderOpenedBy(const ControlWordEntry& entry) noexcept
{
    const auto sides = static_cast<std::uint8_t>(entry.value);
    switch (entry.border) {
    case BorderField::ParagraphSides:
        return {BorderOwner::Paragraph, sides};
    case BorderField::CellSides:
        return {BorderOwner::Cell, sides};
    default:
        // OtherSides lands here: no owner and an empty mask.
        return {};
    }
}

void DescribeBorder(Borders& borders, std::uint8_t sides, const ControlWordEntry& entry,
                    const Token& token, const ColorTable& colors)
{
    const int value = ValueOfWord(entry, token);
    switch (entry.border) {
    case BorderField::Style:
        ChangeSides(borders, sides,
                    [value](Border& border) { border.style = static_cast<BorderStyle>(value); });
        break;
    case BorderField::Width:
        ChangeSides(borders, sides, [value](Border& border) { border.widthTwips = value; });
        break;
    case BorderField::Color: {
        // An index that Find does not resolve clears a colour set earlier.
        const std::optional<Color> color = colors.Find(token.parameter);
        ChangeSides(borders, sides, [&color](Border& border) { border.color = color; });
        break;
    }
    case BorderField::Space:
        ChangeSides(borders, sides, [value](Border& border) { border.spaceTwips = value; });
        break;
    case BorderField::Shadow:
        // A shadow is of a line: a shadowed side that names no style of line is a single one.
        ChangeSides(borders, sides, [](Border& border) {
            border.shadow = true;
            // A style already named stays, and a style word that comes later overwrites Single.
            if (border.style == BorderStyle::None) border.style = BorderStyle::Single;
        });
        break;
    default:
        break;
    }
}

} // namespace rtf
