#include "Borders.h"

#include <algorithm>
#include <optional>

namespace rtf {
namespace {

enum : std::uint8_t
{
    kTop = 1,
    kBottom = 2,
    kLeft = 4,
    kRight = 8,
    kAllSides = 15
};

// Word's widest line is 6 points.
constexpr int kWidestBorderTwips = 120;

// The line style that a style word draws; the many styles of RTF come to the few that a
// view draws, which the control word table has already chosen.
std::optional<BorderStyle> StyleOf(ControlWord word) noexcept
{
    switch (word) {
    case ControlWord::BorderNone:
        return BorderStyle::None;
    case ControlWord::BorderSingle:
        return BorderStyle::Single;
    case ControlWord::BorderThick:
        return BorderStyle::Thick;
    case ControlWord::BorderDouble:
        return BorderStyle::Double;
    case ControlWord::BorderDotted:
        return BorderStyle::Dotted;
    case ControlWord::BorderDashed:
        return BorderStyle::Dashed;
    default:
        return std::nullopt;
    }
}

template <class Change> void ChangeSides(Borders& borders, std::uint8_t sides, Change change)
{
    if (sides & kTop) change(borders.top);
    if (sides & kBottom) change(borders.bottom);
    if (sides & kLeft) change(borders.left);
    if (sides & kRight) change(borders.right);
}

} // namespace

OpenBorder BorderOpenedBy(ControlWord word) noexcept
{
    switch (word) {
    case ControlWord::BorderTop:
        return {BorderOwner::Paragraph, kTop};
    case ControlWord::BorderBottom:
        return {BorderOwner::Paragraph, kBottom};
    case ControlWord::BorderLeft:
        return {BorderOwner::Paragraph, kLeft};
    case ControlWord::BorderRight:
        return {BorderOwner::Paragraph, kRight};
    case ControlWord::BorderBox:
        return {BorderOwner::Paragraph, kAllSides};
    case ControlWord::CellBorderTop:
        return {BorderOwner::Cell, kTop};
    case ControlWord::CellBorderBottom:
        return {BorderOwner::Cell, kBottom};
    case ControlWord::CellBorderLeft:
        return {BorderOwner::Cell, kLeft};
    case ControlWord::CellBorderRight:
        return {BorderOwner::Cell, kRight};
    default:
        return {};
    }
}

void DescribeBorder(Borders& borders, std::uint8_t sides, ControlWord word, const Token& token,
                    const ColorTable& colors)
{
    if (const std::optional<BorderStyle> style = StyleOf(word)) {
        ChangeSides(borders, sides, [style](Border& border) { border.style = *style; });
        return;
    }
    switch (word) {
    case ControlWord::BorderWidth: {
        const int width = std::clamp(token.ParameterOr(0), 0, kWidestBorderTwips);
        ChangeSides(borders, sides, [width](Border& border) { border.widthTwips = width; });
        break;
    }
    case ControlWord::BorderColor: {
        const std::optional<Color> color = colors.Find(token.parameter);
        ChangeSides(borders, sides, [&color](Border& border) { border.color = color; });
        break;
    }
    case ControlWord::BorderSpace: {
        const int space = std::clamp(token.ParameterOr(0), 0, kLargestPageLengthTwips);
        ChangeSides(borders, sides, [space](Border& border) { border.spaceTwips = space; });
        break;
    }
    default:
        break;
    }
}

} // namespace rtf
