// Documents of a great many pictures, most of them the same one (bullets, logos, signatures),
// loaded as the view loads them. Pictures of the same kind, bytes and size are one decoded
// image, one resource and one image format in the document, however many places show them;
// each place still shows the picture at its size.
#include "QtPictures.h"
#include "RtfDocument.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

QByteArray Png(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

std::string PictureGroup(const std::string& words, const QByteArray& bytes)
{
    return "{\\pict\\pngblip" + words + "\n" + bytes.toHex().toStdString() + "}";
}

// The image format at each of the document's object characters, in order: identical pictures
// side by side are one fragment of the document.
std::vector<QTextImageFormat> ImageFormatsShown(const QTextDocument& document)
{
    std::vector<QTextImageFormat> formats;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QChar c : it.fragment().text())
                if (c == QChar::ObjectReplacementCharacter)
                    formats.push_back(format.isImageFormat() ? format.toImageFormat()
                                                             : QTextImageFormat());
        }
    return formats;
}

QImage ResourceImage(const QTextDocument& document, const QTextImageFormat& format)
{
    return document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
}

// Twenty thousand copies of one tiny picture load in a fraction of a second, which the bound
// below (far above it) only a stall passes; they are one resource, and every place shows it at
// its size, with the text between them kept.
TEST(ManyPictures, IdenticalPicturesShareOneResourceAndEachIsShown)
{
    constexpr int kPictures = 20000;
    const std::string picture =
        PictureGroup("\\picw1\\pich1\\picwgoal150\\pichgoal300", Png(QSize(1, 1), Qt::red));
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < kPictures; ++i)
        rtf += picture + (i % 10 == 9 ? "x\\par\n" : "");
    rtf += "}";
    const auto start = std::chrono::steady_clock::now();
    QTextDocument document;
    ASSERT_TRUE(LoadRtfIntoDocument(rtf, document));
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(seconds.count(), 20.0);

    const std::vector<QTextImageFormat> formats = ImageFormatsShown(document);
    ASSERT_EQ(formats.size(), std::size_t(kPictures));
    QSet<QString> names;
    for (const QTextImageFormat& format : formats) {
        names.insert(format.name());
        ASSERT_TRUE(format.isValid());
        ASSERT_DOUBLE_EQ(format.width(), 10); // 150 twips at 96 pixels an inch
        ASSERT_DOUBLE_EQ(format.height(), 20);
    }
    EXPECT_EQ(names.size(), 1);
    const QImage image = ResourceImage(document, formats.front());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(document.toPlainText().count(QLatin1Char('x')), kPictures / 10);
}

// Pictures that differ in their bytes or in their size are each their own; one repeated is
// one resource wherever it comes again.
TEST(ManyPictures, DifferentPicturesStayApart)
{
    const QByteArray red = Png(QSize(2, 2), Qt::red);
    const QByteArray blue = Png(QSize(2, 2), Qt::blue);
    const std::string small = "\\picwgoal150\\pichgoal150";
    const std::string large = "\\picwgoal300\\pichgoal300";
    const std::string rtf = "{\\rtf1\\ansi " + PictureGroup(small, red) +
                            PictureGroup(small, blue) + PictureGroup(large, red) + " text " +
                            PictureGroup(small, red) + "}";
    QTextDocument document;
    ASSERT_TRUE(LoadRtfIntoDocument(rtf, document));
    const std::vector<QTextImageFormat> formats = ImageFormatsShown(document);
    ASSERT_EQ(formats.size(), 4u);
    struct Case
    {
        const char* name;
        QColor colour;
        double side;
    };
    const Case cases[] = {{"red", Qt::red, 10},
                          {"blue", Qt::blue, 10},
                          {"red, larger", Qt::red, 20},
                          {"red again", Qt::red, 10}};
    for (std::size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_DOUBLE_EQ(formats[i].width(), cases[i].side);
        EXPECT_DOUBLE_EQ(formats[i].height(), cases[i].side);
        const QImage image = ResourceImage(document, formats[i]);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.pixelColor(1, 1), cases[i].colour);
    }
    EXPECT_NE(formats[0].name(), formats[1].name());
    EXPECT_NE(formats[0].name(), formats[2].name());
    EXPECT_EQ(formats[0].name(), formats[3].name());
}

// A large picture repeated past the document's bound on decoded pictures is counted once:
// every copy shows the picture, none of them a frame.
TEST(ManyPictures, ARepeatedPictureCountsOnceAgainstTheBound)
{
    constexpr int kSide = 2048;
    const std::size_t decoded = std::size_t(kSide) * kSide * 4;
    const int copies = int(kMaxDecodedBytesInAll / decoded) + 8;
    const std::string picture = PictureGroup("", Png(QSize(kSide, kSide), Qt::green));
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < copies; ++i)
        rtf += picture;
    rtf += "}";
    QTextDocument document;
    ASSERT_TRUE(LoadRtfIntoDocument(rtf, document));
    const std::vector<QTextImageFormat> formats = ImageFormatsShown(document);
    ASSERT_EQ(formats.size(), std::size_t(copies));
    for (const QTextImageFormat& format : formats) {
        const QImage image = ResourceImage(document, format);
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(image.pixelColor(kSide / 2, kSide / 2), QColor(Qt::green));
    }
}

} // namespace
