#include "BlockDecorations.h"

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

// Each side's four properties, one after the other.
constexpr int kBorderProperties = QTextFormat::UserProperty + 0x1110;

int PropertyOf(BlockSide side, int field) noexcept
{
    return kBorderProperties + 4 * static_cast<int>(side) + field;
}
enum Field
{
    kStyle,
    kWidth,
    kSpace,
    kColor
};

constexpr BlockSide kSides[] = {BlockSide::Top, BlockSide::Bottom, BlockSide::Left,
                                BlockSide::Right};

bool HasBorder(const QTextBlockFormat& format) noexcept
{
    return std::any_of(std::begin(kSides), std::end(kSides), [&format](BlockSide side) {
        return format.hasProperty(PropertyOf(side, kStyle));
    });
}

Qt::PenStyle PenStyleOf(QTextFrameFormat::BorderStyle style) noexcept
{
    switch (style) {
    case QTextFrameFormat::BorderStyle_Dotted:
        return Qt::DotLine;
    case QTextFrameFormat::BorderStyle_Dashed:
        return Qt::DashLine;
    default:
        return Qt::SolidLine;
    }
}

// One side's line or lines, `from` to `to` along the side, centred `across` the side.
void PaintSide(QPainter& painter, const QtBorder& border, bool horizontal, qreal across, qreal from,
               qreal to, const QColor& textColor)
{
    const QColor color = border.color.isValid() ? border.color : textColor;
    const auto line = [&](qreal at, qreal width) {
        QPen pen(color, width, PenStyleOf(border.style), Qt::FlatCap);
        painter.setPen(pen);
        if (horizontal)
            painter.drawLine(QLineF(from, at, to, at));
        else
            painter.drawLine(QLineF(at, from, at, to));
    };
    if (border.style == QTextFrameFormat::BorderStyle_Double) {
        const qreal single = border.width / 3;
        line(across - single, single);
        line(across + single, single);
    } else {
        line(across, border.width);
    }
}

// Below the text: the shading of the space between the text and its borders, which Qt's
// layout leaves unshaded.
void PaintBlockUnder(QPainter& painter, const QTextBlock& block, const QColor&)
{
    const QTextBlockFormat format = block.blockFormat();
    if (HasBorder(format) && format.hasProperty(QTextFormat::BackgroundBrush))
        painter.fillRect(BlockBorderBox(block), format.background());
}

// Over the text, which the shading of a block would hide them under: the borders and the
// page ends.
void PaintBlockOver(QPainter& painter, const QTextBlock& block, const QColor& textColor)
{
    const QTextBlockFormat format = block.blockFormat();
    const QTextLayout* layout = block.layout();
    if (layout == nullptr || layout->lineCount() == 0) return;
    if (format.boolProperty(kPageEndProperty)) {
        const QRectF bounds = block.document()->documentLayout()->blockBoundingRect(block);
        const qreal y = bounds.bottom() - kPageEndGapPixels / 2;
        painter.setPen(QPen(QColor(160, 160, 160), 1, Qt::DashLine));
        painter.drawLine(QLineF(bounds.left(), y, bounds.right(), y));
    }
    if (!HasBorder(format)) return;
    const QRectF box = BlockBorderBox(block);
    const auto top = BlockBorderOf(format, BlockSide::Top);
    const auto bottom = BlockBorderOf(format, BlockSide::Bottom);
    const auto left = BlockBorderOf(format, BlockSide::Left);
    const auto right = BlockBorderOf(format, BlockSide::Right);
    // The horizontal sides reach over the vertical ones, as a word processor closes a box.
    const qreal leftEdge = box.left() - (left ? left->width : 0);
    const qreal rightEdge = box.right() + (right ? right->width : 0);
    if (top)
        PaintSide(painter, *top, true, box.top() - top->width / 2, leftEdge, rightEdge, textColor);
    if (bottom)
        PaintSide(painter, *bottom, true, box.bottom() + bottom->width / 2, leftEdge, rightEdge,
                  textColor);
    if (left)
        PaintSide(painter, *left, false, box.left() - left->width / 2, box.top(), box.bottom(),
                  textColor);
    if (right)
        PaintSide(painter, *right, false, box.right() + right->width / 2, box.top(), box.bottom(),
                  textColor);
}

// Each block that meets `area`, from the first that the area shows: a long document is not
// walked whole.
template <class Paint>
void ForBlocksIn(const QTextDocument& document, const QRectF& area, Paint paint)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    QTextBlock block =
        document.findBlock(std::max(layout->hitTest(area.topLeft(), Qt::FuzzyHit), 0));
    if (block.previous().isValid()) block = block.previous();
    for (; block.isValid(); block = block.next()) {
        const QRectF bounds = layout->blockBoundingRect(block);
        if (bounds.top() > area.bottom()) break;
        if (bounds.bottom() >= area.top()) paint(block);
    }
}

} // namespace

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

QRectF BlockBorderBox(const QTextBlock& block)
{
    const QTextBlockFormat format = block.blockFormat();
    const QTextLayout* layout = block.layout();
    if (layout == nullptr || layout->lineCount() == 0) return {};
    // Every line ends at the right indent; the first may start at its own indent.
    const QTextLine first = layout->lineAt(0);
    // Where the block's layout starts in the document: its position is within the table's
    // cell, if it is in one.
    const QPointF origin = block.document()->documentLayout()->blockBoundingRect(block).topLeft();
    const QRectF lines = layout->boundingRect().translated(origin);
    QRectF box(QPointF(origin.x() + format.leftMargin(), lines.top()),
               QPointF(origin.x() + first.x() + first.width(), lines.bottom()));
    if (const auto top = BlockBorderOf(format, BlockSide::Top)) box.setTop(box.top() - top->space);
    if (const auto bottom = BlockBorderOf(format, BlockSide::Bottom))
        box.setBottom(box.bottom() + bottom->space);
    // A border beside the text stays within the view: a word processor draws it in the
    // page's margin, which the view has not.
    const qreal width = block.document()->documentLayout()->documentSize().width();
    if (const auto left = BlockBorderOf(format, BlockSide::Left))
        box.setLeft(std::max(box.left() - left->space, left->width));
    if (const auto right = BlockBorderOf(format, BlockSide::Right))
        box.setRight(std::min(box.right() + right->space, width - right->width));
    return box;
}

void PaintBlockDecorations(QPainter& painter, const QTextDocument& document, const QRectF& area,
                           const QColor& textColor, DecorationLayer layer)
{
    ForBlocksIn(document, area, [&](const QTextBlock& block) {
        if (layer == DecorationLayer::UnderText)
            PaintBlockUnder(painter, block, textColor);
        else
            PaintBlockOver(painter, block, textColor);
    });
}
