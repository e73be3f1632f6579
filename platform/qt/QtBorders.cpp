#include "QtBorders.h"

#include "QtFormats.h"
#include "TextFormatProperties.h"

#include <QTextBlockFormat>

#include <algorithm>
#include <iterator>

namespace {

enum Field
{
    kStyle,
    kWidth,
    kSpace,
    kColor
};

int PropertyOf(BlockSide side, Field field) noexcept
{
    return kBlockBorderProperties + 4 * static_cast<int>(side) + field;
}

constexpr BlockSide kSides[] = {BlockSide::Top, BlockSide::Bottom, BlockSide::Left,
                                BlockSide::Right};

} // namespace

// Lines of a border in pixels: the thinnest is one pixel, and a thick line at least two.
std::optional<QtBorder> QtBorderOf(const rtf::Border& border)
{
    QtBorder qt;
    const qreal line = std::max(TwipsToPixels(border.widthTwips), 1.0);
    qt.width = line;
    switch (border.style) {
    case rtf::BorderStyle::None:
        return std::nullopt;
    case rtf::BorderStyle::Single:
        break;
    case rtf::BorderStyle::Thick:
        qt.width = std::max(line, 2.0);
        break;
    case rtf::BorderStyle::Double:
        qt.style = QTextFrameFormat::BorderStyle_Double;
        qt.width = 3 * line; // two lines and the gap between them
        break;
    case rtf::BorderStyle::Dotted:
        qt.style = QTextFrameFormat::BorderStyle_Dotted;
        break;
    case rtf::BorderStyle::Dashed:
        qt.style = QTextFrameFormat::BorderStyle_Dashed;
        break;
    }
    qt.space = TwipsToPixels(border.spaceTwips);
    if (border.color) qt.color = QtColor(*border.color);
    return qt;
}

void SetBlockBorder(QTextBlockFormat& format, BlockSide side, const QtBorder& border)
{
    format.setProperty(PropertyOf(side, kStyle), static_cast<int>(border.style));
    format.setProperty(PropertyOf(side, kWidth), border.width);
    format.setProperty(PropertyOf(side, kSpace), border.space);
    if (border.color.isValid()) format.setProperty(PropertyOf(side, kColor), border.color);
}

std::optional<QtBorder> BlockBorderOf(const QTextBlockFormat& format, BlockSide side)
{
    if (!format.hasProperty(PropertyOf(side, kStyle))) return std::nullopt;
    QtBorder border;
    border.style =
        static_cast<QTextFrameFormat::BorderStyle>(format.intProperty(PropertyOf(side, kStyle)));
    border.width = format.doubleProperty(PropertyOf(side, kWidth));
    border.space = format.doubleProperty(PropertyOf(side, kSpace));
    if (format.hasProperty(PropertyOf(side, kColor)))
        border.color = format.colorProperty(PropertyOf(side, kColor));
    return border;
}

bool HasBlockBorder(const QTextBlockFormat& format) noexcept
{
    return std::any_of(std::begin(kSides), std::end(kSides), [&format](BlockSide side) {
        return format.hasProperty(PropertyOf(side, kStyle));
    });
}
