// Photographs in the view's document hold the pixels they are shown with, not the camera's:
// a picture is decoded at its shown size (times the screen's pixel ratio), never larger
// than its own, so that many of them fit the document's bound on decoded pictures.
#include "DocumentImages.h"
#include "QtPictures.h"
#include "RtfDocument.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Left half red, right half blue: scaled, each half keeps its colour away from the middle.
QByteArray HalvesPicture(QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::red);
    painter.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()),
                     Qt::blue);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

// A picture group as a word processor writes it: its words, then lines of 128 hex digits.
std::string PictureGroup(const std::string& words, const QByteArray& bytes)
{
    const QByteArray hex = bytes.toHex();
    std::string group = "{\\pict" + words + "\n";
    for (qsizetype at = 0; at < hex.size(); at += 128)
        group += hex.mid(at, 128).toStdString() + "\n";
    return group + "}";
}

bool Near(QColor found, QColor expected)
{
    return std::abs(found.red() - expected.red()) < 32 &&
           std::abs(found.green() - expected.green()) < 32 &&
           std::abs(found.blue() - expected.blue()) < 32;
}

QSize TimesPixelRatio(QSize size)
{
    const qreal ratio = qGuiApp->devicePixelRatio();
    return QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
}

TEST(ShownPictures, AreDecodedAtTheSizeTheyAreShown)
{
    const struct Case
    {
        const char* name;
        const char* format;
        std::string words;
        QSize source;
        QSize shown;   // pixels at 96 an inch
        QSize decoded; // before the pixel ratio
    } cases[] = {
        // 1500 x 1125 twips are 100 x 75 pixels.
        {"PNG at its goals", "png", "\\pngblip\\picw400\\pich300\\picwgoal1500\\pichgoal1125",
         QSize(400, 300), QSize(100, 75), QSize(100, 75)},
        {"JPEG at its goals", "jpeg", "\\jpegblip\\picw400\\pich300\\picwgoal1500\\pichgoal1125",
         QSize(400, 300), QSize(100, 75), QSize(100, 75)},
        // The height follows the width in the picture's own proportions.
        {"JPEG with a width only", "jpeg", "\\jpegblip\\picwgoal1500", QSize(400, 300),
         QSize(100, 75), QSize(100, 75)},
        // Scaled by the document: shown at half its goal's width.
        {"PNG scaled", "png", "\\pngblip\\picwgoal3000\\pichgoal1125\\picscalex50", QSize(400, 300),
         QSize(100, 75), QSize(100, 75)},
        // Shown larger than it is: its own pixels, which the view scales.
        {"PNG smaller than shown", "png", "\\pngblip\\picwgoal1500\\pichgoal1125", QSize(40, 30),
         QSize(100, 75), QSize(40, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rtf =
            "{\\rtf1\\ansi " + PictureGroup(c.words, HalvesPicture(c.source, c.format)) + "}";
        QTextDocument document;
        LoadViewDocument(rtf, document);
        const std::vector<ShownImage> images = DocumentImages(document);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(QSizeF(images[0].format.width(), images[0].format.height()), QSizeF(c.shown));
        const QImage& image = images[0].image;
        const QSize decoded = c.decoded == c.source ? c.source : TimesPixelRatio(c.decoded);
        EXPECT_EQ(image.size(), decoded);
        if (image.size() != decoded) continue;
        const int y = image.height() / 2;
        EXPECT_TRUE(Near(image.pixelColor(image.width() / 4, y), Qt::red))
            << image.pixelColor(image.width() / 4, y).name().toStdString();
        EXPECT_TRUE(Near(image.pixelColor(image.width() * 3 / 4, y), Qt::blue))
            << image.pixelColor(image.width() * 3 / 4, y).name().toStdString();
    }
}

// On a screen of more pixels than the view's, a picture keeps as many more, up to its own.
TEST(ShownPictures, TakeTheScreensPixelRatio)
{
    const QByteArray png = HalvesPicture(QSize(400, 300), "png");
    rtf::Picture picture;
    picture.kind = rtf::PictureKind::Png;
    picture.widthTwips = 1500;
    picture.heightTwips = 1125;
    picture.data = std::string_view(png.constData(), std::size_t(png.size()));
    const struct
    {
        double pixelRatio;
        QSize decoded;
    } cases[] = {{1, QSize(100, 75)}, {2, QSize(200, 150)}, {5, QSize(400, 300)}};
    for (const auto& c : cases) {
        const PictureImages::Shown shown = PictureImages(c.pixelRatio).Make(picture);
        EXPECT_EQ(shown.size, QSizeF(100, 75)) << c.pixelRatio;
        EXPECT_EQ(shown.image.size(), c.decoded) << c.pixelRatio;
        EXPECT_FALSE(shown.placeholder);
    }
}

// Decoded at their full size, these photographs would be more than the document's bound on
// decoded pictures (64 MB each); shown small, each of them is decoded and shown.
TEST(ShownPictures, ManyLargePhotographsAreAllShown)
{
    const std::string photo = PictureGroup("\\jpegblip\\picwgoal1500\\pichgoal1500",
                                           HalvesPicture(QSize(4000, 4000), "jpeg"));
    std::string rtf = "{\\rtf1\\ansi ";
    constexpr int kPhotos = 10;
    for (int i = 0; i < kPhotos; ++i)
        rtf += photo + "\\par ";
    QTextDocument document;
    LoadViewDocument(rtf + "}", document);
    const std::vector<ShownImage> images = DocumentImages(document);
    ASSERT_EQ(images.size(), std::size_t(kPhotos));
    for (const ShownImage& shown : images) {
        EXPECT_EQ(QSizeF(shown.format.width(), shown.format.height()), QSizeF(100, 100));
        EXPECT_EQ(shown.image.size(), TimesPixelRatio(QSize(100, 100)));
        EXPECT_TRUE(Near(shown.image.pixelColor(25, 50), Qt::red));
    }
}

} // namespace
