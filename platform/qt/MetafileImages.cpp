#include "MetafileImages.h"

#include "Metafiles.h"
#include "QtPictures.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

#include <optional>

namespace {

QColor ColourOf(metafile::Colour colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

QRectF RectOf(const metafile::Box& box)
{
    return QRectF(box.left, box.top, box.Width(), box.Height());
}

QPolygonF PolygonOf(const std::vector<metafile::Point>& points)
{
    QPolygonF polygon;
    polygon.reserve(qsizetype(points.size()));
    for (const metafile::Point& point : points)
        polygon.append(QPointF(point.x, point.y));
    return polygon;
}

// The bitmap's source part, or all of it when the part is empty or not within it.
QRectF SourceOf(const metafile::Box& source, const QImage& image)
{
    const QRect part(source.left, source.top, source.Width(), source.Height());
    if (part.isEmpty() || !image.rect().contains(part)) return QRectF(image.rect());
    return QRectF(part);
}

// Whether the bitmap is drawn: one that cannot be decoded is not.
bool DrawBitmap(QPainter& painter, const metafile::Shape& shape)
{
    const QImage image = DecodeDeviceIndependentBitmap(shape.dib);
    if (image.isNull()) return false;
    const QRectF source = SourceOf(shape.source, image);
    const QRectF target = RectOf(shape.box);
    // A negative side of the destination mirrors the bitmap, as the metafile's scale does.
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / source.width(), target.height() / source.height());
    painter.drawImage(QPointF(0, 0), image, source);
    painter.restore();
    return true;
}

// Whether the shape is drawn.
bool DrawShape(QPainter& painter, const metafile::Shape& shape)
{
    if (shape.kind == metafile::ShapeKind::Bitmap) return DrawBitmap(painter, shape);
    QPen pen(Qt::NoPen);
    if (shape.pen.drawn) {
        pen = QPen(ColourOf(shape.pen.colour), shape.pen.width);
        pen.setCosmetic(shape.pen.width == 0);
    }
    painter.setPen(pen);
    painter.setBrush(shape.brush.drawn ? QBrush(ColourOf(shape.brush.colour)) : QBrush());
    switch (shape.kind) {
    case metafile::ShapeKind::Rectangle:
        painter.drawRect(RectOf(shape.box));
        break;
    case metafile::ShapeKind::Ellipse:
        painter.drawEllipse(RectOf(shape.box));
        break;
    case metafile::ShapeKind::Polyline:
        painter.drawPolyline(PolygonOf(shape.points));
        break;
    case metafile::ShapeKind::Polygon:
        painter.drawPolygon(PolygonOf(shape.points));
        break;
    case metafile::ShapeKind::Bitmap:
        break;
    }
    return true;
}

std::optional<metafile::Drawing> Read(const rtf::Picture& picture)
{
    if (picture.kind == rtf::PictureKind::WindowsMetafile)
        return metafile::ReadWindowsMetafile(picture.data);
    if (picture.kind == rtf::PictureKind::EnhancedMetafile)
        return metafile::ReadEnhancedMetafile(picture.data);
    return std::nullopt;
}

} // namespace

QImage DrawnMetafile(const rtf::Picture& picture, QSize size)
{
    if (size.isEmpty()) return {};
    const std::optional<metafile::Drawing> drawing = Read(picture);
    if (!drawing) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const metafile::Box& frame = drawing->frame;
    painter.scale(double(size.width()) / frame.Width(), double(size.height()) / frame.Height());
    painter.translate(-frame.left, -frame.top);
    bool drawn = false;
    for (const metafile::Shape& shape : drawing->shapes)
        drawn = DrawShape(painter, shape) || drawn;
    painter.end();
    // A metafile whose bitmaps are all past decoding is shown as its frame.
    return drawn ? image : QImage();
}
