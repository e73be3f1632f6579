#include "QtPictures.h"

#include "LittleEndian.h"
#include "MetafileImages.h"
#include "QtFormats.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPen>
#include <QTextDocument>
#include <QThread>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace {

// A placeholder is drawn at most this large a side, and scaled by the view beyond it; past
// this many distinct sizes, pictures share the last size's frame.
constexpr int kMaxPlaceholderSide = 1024;
constexpr std::size_t kMaxPlaceholders = 64;
// A picture whose size the document does not give, and that Qt cannot measure.
constexpr int kUnknownSidePixels = 32;

void PutLittleEndian32(QByteArray& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char(value >> (8 * i) & 0xFF));
}

// A \dibitmap is a BMP file without its 14-byte file header: the header is made up in
// front of it, its pixels starting after the info header, the colour masks and the palette.
QByteArray BitmapFile(std::string_view dib)
{
    const std::uint32_t headerSize = LittleEndian32(dib, 0);
    if (headerSize < 12 || headerSize > dib.size()) return {};
    std::uint32_t palette = 0;
    std::uint32_t masks = 0;
    if (headerSize >= 40) {
        const std::uint16_t bitsPerPixel = LittleEndian16(dib, 14);
        const std::uint32_t compression = LittleEndian32(dib, 16);
        const std::uint32_t used = LittleEndian32(dib, 32);
        palette = used != 0           ? std::min<std::uint32_t>(used, 256)
                  : bitsPerPixel <= 8 ? 1u << bitsPerPixel
                                      : 0;
        if (headerSize == 40 && (compression == 3 || compression == 6))
            masks = compression == 3 ? 12 : 16; // BI_BITFIELDS, BI_ALPHABITFIELDS
        palette *= 4;
    } else {
        const std::uint16_t bitsPerPixel = LittleEndian16(dib, 10);
        palette = bitsPerPixel <= 8 ? 3u << bitsPerPixel : 0;
    }
    QByteArray file("BM");
    PutLittleEndian32(file, std::uint32_t(14 + dib.size()));
    PutLittleEndian32(file, 0);
    PutLittleEndian32(file, 14 + headerSize + masks + palette);
    file.append(dib.data(), qsizetype(dib.size()));
    return file;
}

int ShownSide(int twips, int source)
{
    if (twips > 0) return std::max(1, int(TwipsToPixels(twips) + 0.5));
    return source > 0 ? source : kUnknownSidePixels;
}

// The size the view shows a picture of `source` pixels at (invalid when unknown), in pixels at
// 96 per inch: a side the document leaves out follows the other in the picture's proportions.
QSize ShownSize(const rtf::Picture& picture, QSize source)
{
    int width = ShownSide(picture.widthTwips, source.width());
    int height = ShownSide(picture.heightTwips, source.height());
    if (source.isEmpty()) return QSize(width, height);
    if (picture.widthTwips > 0 && picture.heightTwips <= 0)
        height = std::max(1, int(std::int64_t(width) * source.height() / source.width()));
    if (picture.heightTwips > 0 && picture.widthTwips <= 0)
        width = std::max(1, int(std::int64_t(height) * source.width() / source.height()));
    return QSize(width, height);
}

// The pixels a picture of `source` pixels is decoded into: its own, scaled down in its own
// proportions until a side is its shown side in the screen's pixels. Never more than its own:
// the view scales a small picture up as it draws it.
QSize DecodedSize(const rtf::Picture& picture, QSize source, double pixelRatio)
{
    const QSize shown = ShownSize(picture, source);
    const auto onScreen = [&](int side) {
        return std::max<std::int64_t>(1, std::int64_t(std::ceil(side * pixelRatio)));
    };
    const std::int64_t width = onScreen(shown.width());
    const std::int64_t height = onScreen(shown.height());
    if (width >= source.width() || height >= source.height()) return source;
    // The side that shrinks the least sets the scale.
    if (width * source.height() >= height * source.width())
        return QSize(int(width),
                     int((width * source.height() + source.width() / 2) / source.width()));
    return QSize(int((height * source.width() + source.height() / 2) / source.height()),
                 int(height));
}

DecodedPicture ReadWithQt(const QByteArray& bytes, const char* format, const rtf::Picture& picture,
                          double pixelRatio)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Only the reader of the picture's own kind looks at its bytes.
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(int(kMaxDecodedBytes >> 20));
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.width() > kMaxPictureSide ||
        declared.height() > kMaxPictureSide ||
        std::size_t(declared.width()) * std::size_t(declared.height()) * 4 > kMaxDecodedBytes)
        return {};
    // A JPEG is decoded straight at a fraction of its size; other kinds are scaled once read.
    if (const QSize decoded = DecodedSize(picture, declared, pixelRatio); decoded != declared)
        reader.setScaledSize(decoded);
    QImage image = reader.read();
    if (image.isNull()) return {};
    return {std::move(image), declared};
}

// A \wbitmap's bare rows, top row first, in one or 24 or 32 bits a pixel.
QImage DeviceDependentBitmap(const rtf::Picture& picture)
{
    const int width = picture.sourceWidth;
    const int height = picture.sourceHeight;
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return {};
    QImage::Format format = QImage::Format_Invalid;
    switch (picture.bitsPerPixel) {
    case 1:
        format = QImage::Format_Mono;
        break;
    case 24:
        format = QImage::Format_BGR888;
        break;
    case 32:
        format = QImage::Format_RGB32;
        break;
    default:
        return {}; // the palette of other depths is the device's, which the file does not hold
    }
    const int minimumRow = (width * picture.bitsPerPixel + 7) / 8;
    const int row = picture.bytesPerRow > 0 ? picture.bytesPerRow : (minimumRow + 1) / 2 * 2;
    if (row < minimumRow || picture.data.size() < std::size_t(row) * std::size_t(height)) return {};
    QImage image(width, height, format);
    if (image.isNull()) return {};
    if (format == QImage::Format_Mono) image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), picture.data.data() + std::size_t(y) * std::size_t(row),
                    std::size_t(std::min(minimumRow, int(image.bytesPerLine()))));
    return image;
}

// A metafile is drawn at its shown size in the screen's pixels, scaled down in its own
// proportions to within the bounds.
DecodedPicture DrawMetafile(const rtf::Picture& picture, double pixelRatio)
{
    const QSize shown = ShownSize(picture, QSize());
    const double most = std::sqrt(double(kMaxDecodedBytes / 4) / shown.width() / shown.height());
    const double scale = std::min({pixelRatio, most, double(kMaxPictureSide) / shown.width(),
                                   double(kMaxPictureSide) / shown.height()});
    const QSize drawn(std::max(1, int(std::ceil(shown.width() * scale))),
                      std::max(1, int(std::ceil(shown.height() * scale))));
    QImage image = DrawnMetafile(picture, drawn.boundedTo(QSize(kMaxPictureSide, kMaxPictureSide)));
    if (image.isNull()) return {};
    return {std::move(image), shown};
}

DecodedPicture Decode(const rtf::Picture& picture, double pixelRatio)
{
    if (picture.overLimit || picture.data.empty()) return {};
    const QByteArray bytes =
        QByteArray::fromRawData(picture.data.data(), qsizetype(picture.data.size()));
    switch (picture.kind) {
    case rtf::PictureKind::Png:
        return ReadWithQt(bytes, "png", picture, pixelRatio);
    case rtf::PictureKind::Jpeg:
        return ReadWithQt(bytes, "jpeg", picture, pixelRatio);
    case rtf::PictureKind::DeviceIndependentBitmap: {
        const QByteArray file = BitmapFile(picture.data);
        return file.isEmpty() ? DecodedPicture() : ReadWithQt(file, "bmp", picture, pixelRatio);
    }
    case rtf::PictureKind::WindowsMetafile:
    case rtf::PictureKind::EnhancedMetafile:
        return DrawMetafile(picture, pixelRatio);
    case rtf::PictureKind::DeviceDependentBitmap: {
        const QImage image = DeviceDependentBitmap(picture);
        if (image.isNull()) return {};
        return {image.scaled(DecodedSize(picture, image.size(), pixelRatio), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation),
                image.size()};
    }
    // Nothing here draws a QuickDraw picture.
    case rtf::PictureKind::MacintoshPicture:
    case rtf::PictureKind::Unknown:
        break;
    }
    return {};
}

QString ResourceName(std::size_t image)
{
    return QStringLiteral("rtfprism-picture:%1").arg(image + 1);
}

} // namespace

double ScreenPixelRatio()
{
    const auto* application = qobject_cast<const QGuiApplication*>(QCoreApplication::instance());
    return application != nullptr ? application->devicePixelRatio() : 1;
}

QImage DecodePicture(const rtf::Picture& picture, double pixelRatio)
{
    return Decode(picture, pixelRatio).image;
}

QImage DecodeDeviceIndependentBitmap(std::string_view dib)
{
    const QByteArray file = BitmapFile(dib);
    // With no shown size, a picture is decoded at its own.
    return file.isEmpty() ? QImage() : ReadWithQt(file, "bmp", rtf::Picture(), 1).image;
}

std::size_t PictureImages::SeenHash::Of(const Fields& fields, std::string_view bytes) noexcept
{
    std::size_t hash = std::hash<std::string_view>()(bytes);
    std::apply([&](auto... field) { ((hash = hash * 31 + std::size_t(field)), ...); }, fields);
    return hash;
}

PictureImages::PictureImages(double pixelRatio, std::size_t maxDecodedBytes)
    : pixelRatio_(pixelRatio), maxDecodedBytes_(maxDecodedBytes)
{
    threads_.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, kMaxDecodingThreads));
}

PictureImages::Placed PictureImages::Place(const rtf::Picture& picture)
{
    const std::size_t image = ImageOf(picture);
    return {ResourceName(image), SizeOf(image)};
}

std::size_t PictureImages::ImageOf(const rtf::Picture& picture)
{
    const Fields fields(int(picture.kind), picture.widthTwips, picture.heightTwips,
                        picture.sourceWidth, picture.sourceHeight, picture.bitsPerPixel,
                        picture.bytesPerRow);
    const std::size_t hash = SeenHash::Of(fields, picture.data);
    std::size_t image = 0;
    if (const auto found = seen_.find(SeenView(fields, picture.data, hash)); found != seen_.end()) {
        image = found->second;
    } else {
        SharedBytes bytes;
        image = PlaceNew(picture, bytes);
        if (!picture.data.empty() && keptBytes_ + picture.data.size() <= kMaxKeptPictureBytes) {
            keptBytes_ += picture.data.size();
            if (!bytes) bytes = std::make_shared<const std::string>(picture.data);
            seen_.emplace(Seen{fields, std::move(bytes), hash}, image);
        }
    }
    return image;
}

void PictureImages::AddResources(QTextDocument& document)
{
    TakeDecoded(true);
    for (std::size_t image = 0; image < shown_.size(); ++image)
        document.addResource(QTextDocument::ImageResource, QUrl(ResourceName(image)),
                             QVariant(shown_[image].image));
}

PictureImages::Shown PictureImages::Make(const rtf::Picture& picture)
{
    const std::size_t image = ImageOf(picture);
    TakeDecoded(true);
    return shown_[image];
}

std::size_t PictureImages::PlaceNew(const rtf::Picture& picture, SharedBytes& bytes)
{
    // A picture the document gives no shown size is shown at its own, which only decoding it
    // tells: it is decoded here, once those before it have been counted.
    const bool sizeGiven = picture.widthTwips > 0 && picture.heightTwips > 0;
    if (!sizeGiven) TakeDecoded(true);
    Pending pending{picture, {}, 0};
    pending.description.data = {};
    // Past the bound no picture is decoded: nothing counted before goes away. A small picture
    // (bullets, icons) is decoded here too: handing it to another thread costs more.
    if (decodedBytes_ < maxDecodedBytes_) {
        if (sizeGiven && picture.data.size() >= kMinBytesDecodedElsewhere) {
            pending.bytes = picture.data.size();
            bytesDecoding_ += pending.bytes;
            // The picture's bytes are the reader's only until its next picture.
            bytes = std::make_shared<const std::string>(picture.data);
            pending.decoding = DecodeElsewhere(picture, bytes);
        } else {
            std::promise<DecodedPicture> decoded;
            decoded.set_value(Decode(picture, pixelRatio_));
            pending.decoding = decoded.get_future();
        }
    }
    pending_.push_back(std::move(pending));
    const std::size_t image = shown_.size() + pending_.size() - 1;
    TakeDecoded(!sizeGiven);
    return image;
}

std::future<DecodedPicture> PictureImages::DecodeElsewhere(const rtf::Picture& picture,
                                                           SharedBytes bytes)
{
    auto decoding = std::make_shared<std::packaged_task<DecodedPicture()>>(
        [description = picture, bytes, pixelRatio = pixelRatio_]() mutable {
            description.data = *bytes;
            try {
                return Decode(description, pixelRatio);
            } catch (const std::bad_alloc&) {
                // A picture there is no memory to decode shows as a frame, as one past the
                // bound does; the document is still shown.
                return DecodedPicture();
            }
        });
    std::future<DecodedPicture> decoded = decoding->get_future();
    threads_.start([decoding] { (*decoding)(); });
    return decoded;
}

void PictureImages::TakeDecoded(bool all)
{
    const std::size_t mostAtOnce = 2 * std::size_t(threads_.maxThreadCount());
    while (!pending_.empty()) {
        Pending& next = pending_.front();
        const bool crowded =
            pending_.size() > mostAtOnce || bytesDecoding_ > kMaxBytesDecodingAtOnce;
        if (!all && !crowded && next.decoding.valid() &&
            next.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        shown_.push_back(Counted(next));
        pending_.pop_front();
    }
}

PictureImages::Shown PictureImages::Counted(Pending& pending)
{
    DecodedPicture decoded;
    if (pending.decoding.valid()) decoded = pending.decoding.get();
    bytesDecoding_ -= pending.bytes;
    if (decodedBytes_ < maxDecodedBytes_) {
        decodedBytes_ += std::size_t(decoded.image.sizeInBytes());
        if (decodedBytes_ > maxDecodedBytes_) decoded = DecodedPicture();
    } else {
        decoded = DecodedPicture();
    }
    const QSizeF shown(ShownSize(pending.description, decoded.source));
    if (!decoded.image.isNull()) return {decoded.image, shown, false};
    return {Placeholder(shown.toSize()), shown, true};
}

QSizeF PictureImages::SizeOf(std::size_t image) const
{
    if (image < shown_.size()) return shown_[image].size;
    // Still decoding, so its size is the one the document gives.
    return QSizeF(ShownSize(pending_[image - shown_.size()].description, QSize()));
}

QImage PictureImages::Placeholder(QSize size)
{
    const QSize drawn(std::min(size.width(), kMaxPlaceholderSide),
                      std::min(size.height(), kMaxPlaceholderSide));
    const auto key = std::make_pair(drawn.width(), drawn.height());
    if (const auto found = placeholders_.find(key); found != placeholders_.end())
        return found->second;
    if (placeholders_.size() >= kMaxPlaceholders) return placeholders_.rbegin()->second;
    QImage image(drawn, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.drawRect(QRect(QPoint(0, 0), drawn).adjusted(0, 0, -1, -1));
    painter.end();
    placeholders_.emplace(key, image);
    return image;
}
