#include "BlockShapes.h"

#include "QtFormats.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPen>
#include <QTextBlock>
#include <QTextBlockUserData>
#include <QTextDocument>
#include <QTextLayout>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// The document's property that holds ShapesReach.
constexpr char kShapesReachProperty[] = "rtfprismShapesReach";

class ShapesOfBlock final : public QTextBlockUserData
{
public:
    std::vector<rtf::Shape> shapes;
};

// The shape's bounds from the top of its paragraph and the column's left.
QRectF PlaceOf(const rtf::Shape& shape)
{
    return QRectF(QPointF(TwipsToPixels(shape.leftTwips), TwipsToPixels(shape.topTwips)),
                  QPointF(TwipsToPixels(shape.rightTwips), TwipsToPixels(shape.bottomTwips)));
}

void PaintShape(QPainter& painter, const rtf::Shape& shape, const QPointF& origin,
                DecorationLayer layer)
{
    // On whole pixels, as the view draws every line: a line of two is two rows thick.
    const QRectF exact = PlaceOf(shape).translated(origin);
    const QRectF place(QPointF(std::round(exact.left()), std::round(exact.top())),
                       QPointF(std::round(exact.right()), std::round(exact.bottom())));
    if (layer == DecorationLayer::UnderText) {
        if (shape.fillColor) painter.fillRect(place, QtColor(*shape.fillColor));
        return;
    }
    if (!shape.lineColor) return;
    const qreal width = std::max(TwipsToPixels(shape.lineWidthTwips), 1.0);
    painter.setPen(QPen(QtColor(*shape.lineColor), width, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    if (shape.kind == rtf::ShapeKind::Rectangle)
        painter.drawRect(place);
    else if (shape.rising)
        painter.drawLine(place.bottomLeft(), place.topRight());
    else
        painter.drawLine(place.topLeft(), place.bottomRight());
}

} // namespace

void BlockShapes::AttachTo(QTextDocument& document)
{
    if (shapes_.empty()) {
        document.setProperty(kShapesReachProperty, QVariant()); // of no shape of an earlier load
        return;
    }
    qreal reach = 0;
    QTextBlock block;
    int start = 0; // the block's position, which Qt finds by a search through its tree
    ShapesOfBlock* kept = nullptr;
    for (const auto& [position, shape] : shapes_) {
        // Most shapes are of a block after the last one's: a few steps, not a search.
        if (!block.isValid() || position < start) {
            block = document.findBlock(position);
            if (!block.isValid()) break;
            start = block.position();
            kept = nullptr;
        }
        while (position >= start + block.length() && block.next().isValid()) {
            start += block.length();
            block = block.next();
            kept = nullptr;
        }
        if (kept == nullptr) {
            kept = dynamic_cast<ShapesOfBlock*>(block.userData());
            if (kept == nullptr) {
                kept = new ShapesOfBlock;
                block.setUserData(kept); // the block owns it
            }
        }
        kept->shapes.push_back(shape);
        const QRectF place = PlaceOf(shape);
        reach = std::max({reach, std::abs(place.top()), std::abs(place.bottom())});
    }
    document.setProperty(kShapesReachProperty, reach);
    shapes_.clear();
}

qreal ShapesReach(const QTextDocument& document)
{
    const QVariant reach = document.property(kShapesReachProperty);
    return reach.isValid() ? reach.toReal() : -1;
}

void PaintBlockShapes(QPainter& painter, const QTextBlock& block, DecorationLayer layer)
{
    const auto* kept = dynamic_cast<const ShapesOfBlock*>(block.userData());
    const QTextLayout* layout = block.layout();
    if (kept == nullptr || layout == nullptr || layout->lineCount() == 0) return;
    // From the paragraph's top, the space before it included, and from the column's left: the
    // block's own, without its indent.
    const QPointF origin = block.document()->documentLayout()->blockBoundingRect(block).topLeft() +
                           QPointF(0, layout->lineAt(0).y() - block.blockFormat().topMargin());
    for (const rtf::Shape& shape : kept->shapes)
        PaintShape(painter, shape, origin, layer);
}
