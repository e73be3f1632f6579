#include "QtBorders.h"

#include "QtFormats.h"
#include "TextFormatProperties.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

enum Field
{
    kStyle,
    kWidth,
    kSpace,
    kColor,
    kShadow
};
static_assert(kShadow < kBlockBorderFields);

int PropertyOf(BlockSide side, Field field) noexcept
{
    return kBlockBorderProperties + kBlockBorderFields * static_cast<int>(side) + field;
}

constexpr BlockSide kSides[] = {BlockSide::Top, BlockSide::Bottom, BlockSide::Left,
                                BlockSide::Right, BlockSide::Between};

// The length that a border of the side takes from the paragraph's spacing.
qreal ExtentOf(const QTextBlockFormat& format, BlockSide side)
{
    const auto border = BlockBorderOf(format, side);
    return border ? border->space + border->width : 0;
}

bool SameBox(const QTextBlockFormat& above, const QTextBlockFormat& below)
{
    return above.leftMargin() == below.leftMargin() && above.rightMargin() == below.rightMargin() &&
           std::all_of(std::begin(kSides), std::end(kSides), [&](BlockSide side) {
               return BlockBorderOf(above, side) == BlockBorderOf(below, side);
           });
}

// The table's cell a block is in, or the frame: blocks of two cells never share a box.
std::pair<QTextFrame*, int> PlaceOf(const QTextBlock& block)
{
    const QTextCursor cursor(block);
    const QTextTable* table = cursor.currentTable();
    if (table == nullptr) return {cursor.currentFrame(), -1};
    const QTextTableCell cell = table->cellAt(cursor);
    return {cursor.currentFrame(), cell.row() * table->columns() + cell.column()};
}

// Whether some block of the document has borders, without a walk through its blocks.
bool AnyBlockBorder(const QTextDocument& document)
{
    const QList<QTextFormat> formats = document.allFormats();
    return std::any_of(formats.begin(), formats.end(), [](const QTextFormat& format) {
        return format.isBlockFormat() && HasBlockBorder(format.toBlockFormat());
    });
}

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
    qt.shadow = border.shadow;
    return qt;
}

void SetBlockBorder(QTextBlockFormat& format, BlockSide side, const QtBorder& border)
{
    format.setProperty(PropertyOf(side, kStyle), static_cast<int>(border.style));
    format.setProperty(PropertyOf(side, kWidth), border.width);
    format.setProperty(PropertyOf(side, kSpace), border.space);
    if (border.color.isValid()) format.setProperty(PropertyOf(side, kColor), border.color);
    if (border.shadow) format.setProperty(PropertyOf(side, kShadow), true);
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
    border.shadow = format.boolProperty(PropertyOf(side, kShadow));
    return border;
}

bool HasBlockBorder(const QTextBlockFormat& format) noexcept
{
    return std::any_of(std::begin(kSides), std::end(kSides), [&format](BlockSide side) {
        return format.hasProperty(PropertyOf(side, kStyle));
    });
}

void JoinBorderBoxes(QTextDocument& document)
{
    if (!AnyBlockBorder(document)) return;
    QTextBlock above = document.begin();
    QTextBlockFormat aboveFormat = above.blockFormat();
    for (QTextBlock below = above.next(); below.isValid(); above = below, below = below.next()) {
        QTextBlockFormat belowFormat = below.blockFormat();
        const bool joins = HasBlockBorder(belowFormat) &&
                           !aboveFormat.boolProperty(kPageEndProperty) &&
                           SameBox(aboveFormat, belowFormat) && PlaceOf(above) == PlaceOf(below);
        if (joins) {
            aboveFormat.setBottomMargin(aboveFormat.bottomMargin() -
                                        ExtentOf(aboveFormat, BlockSide::Bottom));
            aboveFormat.setProperty(kJoinedBelowProperty, true);
            QTextCursor(above).setBlockFormat(aboveFormat);
            belowFormat.setTopMargin(belowFormat.topMargin() -
                                     ExtentOf(belowFormat, BlockSide::Top) +
                                     ExtentOf(belowFormat, BlockSide::Between));
            belowFormat.setProperty(kJoinedAboveProperty, true);
            QTextCursor(below).setBlockFormat(belowFormat);
        }
        aboveFormat = belowFormat;
    }
}
