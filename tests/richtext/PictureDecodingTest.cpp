// The pictures of a document are decoded on other threads while the document is read on.
// What the view shows must not tell: each image is the one decoding that picture alone gives,
// pixel for pixel, and the bound on decoded pictures is counted in the document's order, not in
// the order the threads finish in.
#include "DocumentImages.h"
#include "QtPictures.h"
#include "RtfDocument.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// A picture whose every pixel differs from its neighbours', so that any other decoding of it
// (another scale, another picture's rows) shows in its pixels.
QImage Pattern(QSize size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           qRgb((x * 7 + seed * 31) & 0xFF, (y * 5 + seed * 17) & 0xFF,
                                (x * y + seed) & 0xFF));
    return image;
}

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

struct Described
{
    const char* name;
    rtf::PictureKind kind;
    const char* words; // of its \pict group, the sizes the same as widthTwips and heightTwips
    int widthTwips;
    int heightTwips;
    QByteArray bytes;
};

rtf::Picture PictureOf(const Described& described)
{
    rtf::Picture picture;
    picture.kind = described.kind;
    picture.widthTwips = described.widthTwips;
    picture.heightTwips = described.heightTwips;
    picture.data =
        std::string_view(described.bytes.constData(), std::size_t(described.bytes.size()));
    return picture;
}

std::string PictureGroup(const Described& described)
{
    const QByteArray hex = described.bytes.toHex();
    std::string group = std::string("{\\pict") + described.words + "\n";
    for (qsizetype at = 0; at < hex.size(); at += 128)
        group += hex.mid(at, 128).toStdString() + "\r\n";
    return group + "}";
}

// A frame in place of a picture: clear inside, grey at its edge.
bool IsFrame(const QImage& image)
{
    return !image.isNull() &&
           image.pixelColor(image.width() / 2, image.height() / 2).alpha() == 0 &&
           image.pixelColor(0, 0) == QColor(128, 128, 128);
}

// Photographs of several sizes and kinds, one of them twice, one without a size of its own in
// the document, and what cannot be decoded: each place shows what decoding its picture on its
// own shows.
TEST(PictureDecoding, EachImageIsWhatDecodingItsPictureAloneGives)
{
    const QByteArray photo = Encoded(Pattern(QSize(1200, 800), 1), "jpeg");
    const Described pictures[] = {
        {"photo", rtf::PictureKind::Jpeg, "\\jpegblip\\picwgoal1500\\pichgoal1000", 1500, 1000,
         photo},
        {"large photo", rtf::PictureKind::Jpeg, "\\jpegblip\\picwgoal4320\\pichgoal2880", 4320,
         2880, Encoded(Pattern(QSize(2400, 1600), 2), "jpeg")},
        {"PNG smaller than shown", rtf::PictureKind::Png, "\\pngblip\\picwgoal3000\\pichgoal2000",
         3000, 2000, Encoded(Pattern(QSize(120, 80), 3), "png")},
        {"the photo again", rtf::PictureKind::Jpeg, "\\jpegblip\\picwgoal1500\\pichgoal1000", 1500,
         1000, photo},
        {"PNG without a size", rtf::PictureKind::Png, "\\pngblip", 0, 0,
         Encoded(Pattern(QSize(60, 40), 4), "png")},
        {"cut JPEG", rtf::PictureKind::Jpeg, "\\jpegblip\\picwgoal1500\\pichgoal1500", 1500, 1500,
         photo.left(200)},
        {"metafile", rtf::PictureKind::WindowsMetafile, "\\wmetafile8\\picwgoal750\\pichgoal750",
         750, 750, QByteArray("\x01\x00\x09\x00", 4)},
        {"photo at another size", rtf::PictureKind::Jpeg, "\\jpegblip\\picwgoal3000\\pichgoal2000",
         3000, 2000, photo},
    };
    std::string rtf = "{\\rtf1\\ansi ";
    for (const Described& described : pictures)
        rtf += std::string("Photo ") + described.name + ":\\par " + PictureGroup(described) +
               "\\par\n";
    QTextDocument document;
    LoadViewDocument(rtf + "}", document);

    const std::vector<ShownImage> images = DocumentImages(document);
    ASSERT_EQ(images.size(), std::size(pictures));
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(pictures[i].name);
        const QImage alone = DecodePicture(PictureOf(pictures[i]), qGuiApp->devicePixelRatio());
        if (alone.isNull()) {
            EXPECT_TRUE(IsFrame(images[i].image));
            continue;
        }
        EXPECT_EQ(images[i].image.size(), alone.size());
        EXPECT_TRUE(images[i].image == alone);
    }
    EXPECT_EQ(images[0].format.name(), images[3].format.name());
    EXPECT_NE(images[0].format.name(), images[7].format.name());
    // Shown at its own size, which only decoding it tells.
    EXPECT_EQ(QSizeF(images[4].format.width(), images[4].format.height()), QSizeF(60, 40));
}

// Which pictures a bound on decoded pictures leaves shown is counted in the document's order:
// large pictures first, slow to decode, and small ones after them that are done sooner.
TEST(PictureDecoding, TheBoundCountsPicturesInTheDocumentsOrder)
{
    // Each is decoded into 100 x 100 pixels of four bytes; the bound holds three and a half.
    constexpr std::size_t kDecoded = 100 * 100 * 4;
    const auto picture = [](const char* name, QSize source, int seed) {
        return Described{
            name, rtf::PictureKind::Png, "", 1500, 1500, Encoded(Pattern(source, seed), "png")};
    };
    const QSize large(1600, 1600);
    const QSize small(100, 100);
    const struct
    {
        Described picture;
        bool shown;
    } cases[] = {
        {picture("large", large, 1), true},
        {{"cut, counts nothing", rtf::PictureKind::Png, "", 1500, 1500, QByteArray("\x89PNG")},
         false},
        {picture("second large", large, 2), true},
        {picture("small", small, 3), true},
        {picture("over the bound", small, 4), false},
        {picture("after the bound", QSize(10, 10), 5), false},
        {picture("the first again", large, 1), true},
    };
    PictureImages images(1, kDecoded * 7 / 2);
    std::vector<PictureImages::Placed> placed;
    for (const auto& c : cases)
        placed.push_back(images.Place(PictureOf(c.picture)));
    QTextDocument document;
    images.AddResources(document);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].picture.name);
        EXPECT_EQ(placed[i].size, QSizeF(100, 100));
        const QImage image =
            document.resource(QTextDocument::ImageResource, QUrl(placed[i].name)).value<QImage>();
        if (!cases[i].shown) {
            EXPECT_TRUE(IsFrame(image));
            continue;
        }
        EXPECT_TRUE(image == DecodePicture(PictureOf(cases[i].picture)));
    }
    EXPECT_EQ(placed.front().name, placed.back().name);
}

// A load that ends before its pictures are asked for (an error, the window closed) waits for
// the decoding it started: nothing is left to a thread that outlives it.
TEST(PictureDecoding, ALoadLeftEarlyWaitsForItsDecoding)
{
    const Described photo{"photo", rtf::PictureKind::Jpeg,
                          "",      1500,
                          1000,    Encoded(Pattern(QSize(2400, 1600), 6), "jpeg")};
    for (int i = 0; i < 4; ++i)
        PictureImages(1).Place(PictureOf(photo));
    PictureImages images(1);
    for (int i = 0; i < 4; ++i) {
        QByteArray copy = photo.bytes;
        copy[copy.size() - 3] = char(i); // four pictures, decoded apart
        images.Place(PictureOf({photo.name, photo.kind, "", 1500, 1000, copy}));
    }
}

} // namespace
