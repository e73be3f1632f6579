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

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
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

// The raster operations that combine a bitmap's pixels with those under it bit by bit, as
// Qt's painter does them; a bitmap of any other operation is copied.
struct OperationRow
{
    std::uint32_t operation;
    QPainter::CompositionMode mode;
};

constexpr OperationRow kOperations[] = {
    {0x00EE0086, QPainter::RasterOp_SourceOrDestination},
    {0x008800C6, QPainter::RasterOp_SourceAndDestination},
    {0x00660046, QPainter::RasterOp_SourceXorDestination},
    {0x00440328, QPainter::RasterOp_SourceAndNotDestination},
    {0x00330008, QPainter::RasterOp_NotSource},
    {0x001100A6, QPainter::RasterOp_NotSourceAndNotDestination},
    {0x00BB0226, QPainter::RasterOp_NotSourceOrDestination},
};

const OperationRow* OperationOf(const metafile::Shape& shape)
{
    if (shape.kind != metafile::ShapeKind::Bitmap) return nullptr;
    const auto row =
        std::find_if(std::begin(kOperations), std::end(kOperations),
                     [&](const OperationRow& r) { return r.operation == shape.rasterOperation; });
    return row == std::end(kOperations) ? nullptr : row;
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
    if (const OperationRow* operation = OperationOf(shape))
        painter.setCompositionMode(operation->mode);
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

// Whether any of the drawing's shapes is drawn, onto `image` from the drawing's frame; bitmaps
// are smoothed as they are scaled if `smooth`.
bool Paint(QImage& image, const metafile::Drawing& drawing, bool smooth)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    const metafile::Box& frame = drawing.frame;
    painter.scale(double(image.width()) / frame.Width(), double(image.height()) / frame.Height());
    painter.translate(-frame.left, -frame.top);
    bool drawn = false;
    for (const metafile::Shape& shape : drawing.shapes)
        drawn = DrawShape(painter, shape) || drawn;
    return drawn;
}

// What a drawing whose bitmaps combine with what is under them lets show through: drawn once
// over white and once over black, a pixel that differs between the two is as transparent as
// it differs (an icon's mask leaves the page under it as it was), and its colour is the one
// drawn over black, which is the colour times its opacity.
QImage OverAnyBackground(const QImage& overWhite, const QImage& overBlack)
{
    QImage image(overWhite.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    for (int y = 0; y < image.height(); ++y) {
        const auto* white = reinterpret_cast<const QRgb*>(overWhite.constScanLine(y));
        const auto* black = reinterpret_cast<const QRgb*>(overBlack.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb w = white[x];
            const QRgb b = black[x];
            const int through =
                std::max({qRed(w) - qRed(b), qGreen(w) - qGreen(b), qBlue(w) - qBlue(b), 0});
            const int alpha = 255 - through;
            out[x] = qRgba(std::min(qRed(b), alpha), std::min(qGreen(b), alpha),
                           std::min(qBlue(b), alpha), alpha);
        }
    }
    return image;
}

// The drawing of bitmaps that combine with what is under them, onto `size` pixels.
QImage Combined(const metafile::Drawing& drawing, QSize size)
{
    // Pixels are combined bit by bit as they are, unsmoothed (a smoothed edge of a mask would
    // combine into colours of neither bitmap), at the frame's units up to a few times the
    // size shown (a large picture at its size); the combination is smoothed as it is scaled
    // to that size.
    const auto side = [](int units, int shown) {
        return std::clamp(std::abs(units), shown, std::max(shown, std::min(4 * shown, 1024)));
    };
    const QSize combined(side(drawing.frame.Width(), size.width()),
                         side(drawing.frame.Height(), size.height()));
    QImage overWhite(combined, QImage::Format_RGB32);
    QImage overBlack(combined, QImage::Format_RGB32);
    if (overWhite.isNull() || overBlack.isNull()) return {};
    overWhite.fill(Qt::white);
    overBlack.fill(Qt::black);
    if (!Paint(overWhite, drawing, false) || !Paint(overBlack, drawing, false)) return {};
    return OverAnyBackground(overWhite, overBlack)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage DrawnMetafile(const rtf::Picture& picture, QSize size)
{
    if (size.isEmpty()) return {};
    const std::optional<metafile::Drawing> drawing = Read(picture);
    if (!drawing) return {};
    const bool combining = std::any_of(drawing->shapes.begin(), drawing->shapes.end(),
                                       [](const metafile::Shape& s) { return OperationOf(s); });
    if (!combining) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) return {};
        image.fill(Qt::transparent);
        // A metafile whose bitmaps are all past decoding is shown as its frame.
        return Paint(image, *drawing, true) ? image : QImage();
    }
    return Combined(*drawing, size);
}
