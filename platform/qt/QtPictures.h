#pragma once
// The reader's pictures in Qt's terms: PNG, JPEG and bitmaps decoded by Qt's own image
// readers within bounds of size and memory, and for what Qt cannot draw (metafiles, QuickDraw
// pictures) or what is over the bounds, a framed placeholder of the picture's size.

#include "DocumentSink.h"

#include <QImage>
#include <QSize>
#include <QSizeF>

#include <cstddef>
#include <map>
#include <utility>

// A picture is decoded only when it declares at most this many pixels a side and this many
// bytes in all; the document's pictures together decode to at most kMaxDecodedBytesInAll.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::size_t kMaxDecodedBytes = std::size_t(64) << 20;
inline constexpr std::size_t kMaxDecodedBytesInAll = std::size_t(512) << 20;

// Decodes the picture's data as its kind says, or returns a null image when Qt cannot read
// it or it is over the bounds. Reads nothing but `picture.data`.
QImage DecodePicture(const rtf::Picture& picture);

class PictureImages
{
public:
    struct Shown
    {
        QImage image;
        QSizeF size;      // pixels at 96 per inch
        bool placeholder; // the image is a frame that stands in for the picture
    };
    // What the view shows for `picture`, counting what it decodes against the document's bound.
    Shown Make(const rtf::Picture& picture);

private:
    QImage Placeholder(QSize size);

    std::size_t decodedBytes_ = 0;
    std::map<std::pair<int, int>, QImage> placeholders_; // by size: many pictures share one
};
