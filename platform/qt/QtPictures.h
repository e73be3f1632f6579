#pragma once
// The reader's pictures in Qt's terms: PNG, JPEG and bitmaps decoded by Qt's own image
// readers within bounds of size and memory, metafiles drawn by their records, and for what
// cannot be drawn (QuickDraw pictures, metafiles that draw no bitmap or shape) or what is
// over the bounds, a framed placeholder of the picture's size.

#include "DocumentSink.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QThreadPool>

#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

class QTextDocument;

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

// A DIB (a \dibitmap's bytes, or a metafile's bitmap) at its own size within the bounds, or
// a null image.
QImage DecodeDeviceIndependentBitmap(std::string_view dib);

struct DecodedPicture
{
    QImage image;
    QSize source; // the picture's own size in pixels, invalid when it is not decoded
};

// The bytes of the pictures remembered for sharing are kept, to compare on a hash hit, up to
// this many in all; pictures past them are decoded each on its own.
inline constexpr std::size_t kMaxKeptPictureBytes = std::size_t(16) << 20;

// Pictures decoded on other threads at once: a few threads' worth more, and so many bytes
// of pictures copied for them, are waited for before the next picture is read.
inline constexpr int kMaxDecodingThreads = 8;
inline constexpr std::size_t kMaxBytesDecodingAtOnce = std::size_t(128) << 20;
// A picture of fewer bytes than this is decoded on the reader's thread, in less time than it
// takes to hand it to another.
inline constexpr std::size_t kMinBytesDecodedElsewhere = std::size_t(16) << 10;

// Each picture is decoded at the size the view shows it, so that no more of its pixels than
// the screen shows are kept. Pictures of the same kind, bytes and size (bullets, logos,
// signatures repeat) are one image, decoded and counted against the bound once.
// A picture whose shown size the document gives is decoded on another thread while the
// document is read on; each is counted against the bound in the document's order as it
// comes back, so that which pictures are shown is what decoding them one after the other
// would show.
class PictureImages
{
public:
    // `maxDecodedBytes`: the bound on the decoded pictures of one document.
    explicit PictureImages(double pixelRatio = ScreenPixelRatio(),
                           std::size_t maxDecodedBytes = kMaxDecodedBytesInAll);
    PictureImages(const PictureImages&) = delete;
    PictureImages& operator=(const PictureImages&) = delete;

    struct Shown
    {
        QImage image;
        QSizeF size;      // pixels at 96 per inch
        bool placeholder; // the image is a frame that stands in for the picture
    };
    // Where the view shows a picture: the name of the document's resource that will hold its
    // image, and its size.
    struct Placed
    {
        QString name;
        QSizeF size; // pixels at 96 per inch
    };
    // Starts decoding `picture`, or finds the identical picture placed before.
    Placed Place(const rtf::Picture& picture);
    // Waits for the pictures placed and adds each image to `document` under its name.
    void AddResources(QTextDocument& document);
    // What the view shows for `picture`, decoded before it returns.
    Shown Make(const rtf::Picture& picture);

private:
    // A picture placed whose image is not yet counted against the bound.
    struct Pending
    {
        rtf::Picture description; // without its data
        std::future<DecodedPicture> decoding;
        std::size_t bytes = 0; // copied for its decoding
    };
    // The number of the image that shows `picture`: the identical picture's placed before.
    std::size_t ImageOf(const rtf::Picture& picture);
    // Places a picture not seen before; `bytes` is the copy of its bytes made for decoding it
    // elsewhere, if one was made.
    using SharedBytes = std::shared_ptr<const std::string>;
    std::size_t PlaceNew(const rtf::Picture& picture, SharedBytes& bytes);
    std::future<DecodedPicture> DecodeElsewhere(const rtf::Picture& picture, SharedBytes bytes);
    // Counts the pictures that have come back against the bound, in their order; all of them
    // when `all`, else those done and as many more as keep the decoding within its bounds.
    void TakeDecoded(bool all);
    Shown Counted(Pending& pending);
    QImage Placeholder(QSize size);
    QSizeF SizeOf(std::size_t image) const;

    // What of a picture says how it is shown: its kind, sizes and rows, and its bytes.
    using Fields = std::tuple<int, int, int, int, int, int, int>;
    // A picture's hash goes with its key, so that its bytes are hashed once: not again as it
    // is remembered, nor as the map grows.
    // Its bytes are the copy its decoding was given, when it was decoded elsewhere.
    struct Seen
    {
        Fields fields;
        std::shared_ptr<const std::string> bytes;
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
        SeenView(const Seen& seen) : fields(seen.fields), bytes(*seen.bytes), hash(seen.hash) {}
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
    std::size_t maxDecodedBytes_;
    std::size_t decodedBytes_ = 0;
    std::size_t keptBytes_ = 0;
    std::unordered_map<Seen, std::size_t, SeenHash, SeenEqual> seen_; // its image's number
    std::map<std::pair<int, int>, QImage> placeholders_; // by size: many pictures share one
    // The images of the pictures placed, by number: those counted, then those coming back.
    std::vector<Shown> shown_;
    std::deque<Pending> pending_;
    std::size_t bytesDecoding_ = 0;
    // Last, so that its threads are done before what they hand back goes.
    QThreadPool threads_;
};
