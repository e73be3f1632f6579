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

// Each style of border: Qt's nearest line style (of a table's cell, which Qt draws), and the
// width of the whole border in lines of the border's width.
struct StyleRow
{
    QTextFrameFormat::BorderStyle qt;
    qreal lines;
};

constexpr StyleRow kStyles[] = {
    {QTextFrameFormat::BorderStyle_None, 0},       // None
    {QTextFrameFormat::BorderStyle_Solid, 1},      // Single
    {QTextFrameFormat::BorderStyle_Solid, 1},      // Thick: at least two pixels
    {QTextFrameFormat::BorderStyle_Double, 3},     // Double: two lines and the gap
    {QTextFrameFormat::BorderStyle_Dotted, 1},     // Dotted
    {QTextFrameFormat::BorderStyle_Dashed, 1},     // Dashed
    {QTextFrameFormat::BorderStyle_Dashed, 1},     // SmallDashes
    {QTextFrameFormat::BorderStyle_DotDash, 1},    // DashDot
    {QTextFrameFormat::BorderStyle_DotDotDash, 1}, // DashDotDot
    {QTextFrameFormat::BorderStyle_Double, 5},     // Triple: three lines and two gaps
    {QTextFrameFormat::BorderStyle_Double, 4},     // ThinThick: a line, a gap, a double line
    {QTextFrameFormat::BorderStyle_Double, 3},     // Wavy: the height of its waves
};
static_assert(std::size(kStyles) == static_cast<std::size_t>(rtf::BorderStyle::Wavy) + 1);

constexpr qreal kHair = 1.0 / 64;

} // namespace

// Lines of a border in pixels: the thinnest is one pixel, and a thick line at least two.
std::optional<QtBorder> QtBorderOf(const rtf::Border& border)
{
    if (border.style == rtf::BorderStyle::None) return std::nullopt;
    QtBorder qt;
    const qreal line = std::max(TwipsToPixels(border.widthTwips), 1.0);
    const StyleRow& row = kStyles[static_cast<std::size_t>(border.style)];
    qt.lines = border.style;
    qt.style = row.qt;
    qt.width = border.style == rtf::BorderStyle::Thick ? std::max(line, 2.0) : row.lines * line;
    // Qt draws a dashed cell border of exactly one pixel in dots (as a style sheet's dashed
    // border): a hair wider, it draws dashes.
    if (row.qt == QTextFrameFormat::BorderStyle_Dashed && qt.width == 1) qt.width += kHair;
    qt.space = TwipsToPixels(border.spaceTwips);
    if (border.color) qt.color = QtColor(*border.color);
    qt.shadow = border.shadow;
    return qt;
}

void SetBlockBorder(QTextBlockFormat& format, BlockSide side, const QtBorder& border)
{
    format.setProperty(PropertyOf(side, kStyle), static_cast<int>(border.lines));
    format.setProperty(PropertyOf(side, kWidth), border.width);
    format.setProperty(PropertyOf(side, kSpace), border.space);
    if (border.color.isValid()) format.setProperty(PropertyOf(side, kColor), border.color);
    if (border.shadow) format.setProperty(PropertyOf(side, kShadow), true);
}

std::optional<QtBorder> BlockBorderOf(const QTextBlockFormat& format, BlockSide side)
{
    if (!format.hasProperty(PropertyOf(side, kStyle))) return std::nullopt;
    QtBorder border;
    border.lines = static_cast<rtf::BorderStyle>(format.intProperty(PropertyOf(side, kStyle)));
    border.style = kStyles[static_cast<std::size_t>(border.lines)].qt;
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
    // An edit block of its own, so that a view lays the document out once.
    QTextCursor edit(&document);
    edit.beginEditBlock();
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
    edit.endEditBlock();
}
