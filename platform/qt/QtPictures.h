#pragma once
// The reader's pictures in Qt's terms: PNG, JPEG and bitmaps decoded by Qt's own image
// readers within bounds of size and memory, and for what Qt cannot draw (metafiles, QuickDraw
// pictures) or what is over the bounds, a framed placeholder of the picture's size.

#include "DocumentSink.h"

#include <QImage>
#include <QSize>
#include <QSizeF>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

// A picture is decoded only when it declares at most this many pixels a side and this many
// bytes in all (before it is scaled to its shown size); the document's pictures together,
// each at its shown size, decode to at most kMaxDecodedBytesInAll.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::size_t kMaxDecodedBytes = std::size_t(64) << 20;
inline constexpr std::size_t kMaxDecodedBytesInAll = std::size_t(512) << 20;

// The ratio of the screen's pixels to the view's: the highest of the screens, 1 without any.
double ScreenPixelRatio();

// Decodes the picture's data as its kind says, at the size it is shown times `pixelRatio`
// (never larger than its own), or returns a null image when Qt cannot read it or it is over
// the bounds. Reads nothing but the picture.
QImage DecodePicture(const rtf::Picture& picture, double pixelRatio = 1);

// The bytes of the pictures remembered for sharing are kept, to compare on a hash hit, up to
// this many in all; pictures past them are decoded each on its own.
inline constexpr std::size_t kMaxKeptPictureBytes = std::size_t(16) << 20;

// Each picture is decoded at the size the view shows it, so that no more of its pixels than
// the screen shows are kept. Pictures of the same kind, bytes and size (bullets, logos,
// signatures repeat) are one image, decoded and counted against the bound once.
class PictureImages
{
public:
    explicit PictureImages(double pixelRatio = ScreenPixelRatio()) : pixelRatio_(pixelRatio) {}

    struct Shown
    {
        QImage image;
        QSizeF size;      // pixels at 96 per inch
        bool placeholder; // the image is a frame that stands in for the picture
    };
    // What the view shows for `picture`, counting what it decodes against the document's bound.
    Shown Make(const rtf::Picture& picture);

private:
    Shown MakeNew(const rtf::Picture& picture);
    QImage Placeholder(QSize size);

    // What of a picture says how it is shown: its kind, sizes and rows, and its bytes.
    using Fields = std::tuple<int, int, int, int, int, int, int>;
    // A picture's hash goes with its key, so that its bytes are hashed once: not again as it
    // is remembered, nor as the map grows.
    struct Seen
    {
        Fields fields;
        std::string bytes;
        std::size_t hash;
    };
    struct SeenView
    {
        const Fields& fields;
        std::string_view bytes;
        std::size_t hash;
        SeenView(const Fields& f, std::string_view b, std::size_t h) : fields(f), bytes(b), hash(h)
        {
        }
        SeenView(const Seen& seen) : fields(seen.fields), bytes(seen.bytes), hash(seen.hash) {}
    };
    struct SeenHash
    {
        using is_transparent = void;
        static std::size_t Of(const Fields& fields, std::string_view bytes) noexcept;
        std::size_t operator()(SeenView seen) const noexcept { return seen.hash; }
    };
    struct SeenEqual
    {
        using is_transparent = void;
        bool operator()(SeenView a, SeenView b) const noexcept
        {
            return a.fields == b.fields && a.bytes == b.bytes;
        }
    };

    double pixelRatio_;
    std::size_t decodedBytes_ = 0;
    std::size_t keptBytes_ = 0;
    std::unordered_map<Seen, Shown, SeenHash, SeenEqual> seen_;
    std::map<std::pair<int, int>, QImage> placeholders_; // by size: many pictures share one
};
