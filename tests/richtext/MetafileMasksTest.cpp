// A metafile draws an icon with a hole in it as two bitmaps that raster operations combine
// with what lies under them: a mask that clears the icon's part, then the picture. Drawn in
// the view, what the mask leaves out is transparent, so the page shows there, and a bitmap
// combined with one copied before it combines with that one's pixels.
#include "MetafileBytes.h"
#include "QtPictures.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;

constexpr std::uint32_t kCopy = 0x00CC0020;
constexpr std::uint32_t kOr = 0x00EE0086;
constexpr std::uint32_t kAnd = 0x008800C6;
constexpr std::uint32_t kXor = 0x00660046;

// Two pixels of one bit each: the left in the first colour, the right in the second.
std::string TwoPixels(std::uint32_t left, std::uint32_t right)
{
    Bytes dib;
    dib.U32(40).U32(2).U32(1).U16(1).U16(1).U32(0).U32(4).U32(0).U32(0).U32(2).U32(0);
    dib.U32(left).U32(right).U32(0x40);
    return dib.bytes;
}

// The two pixels stretched over the whole frame of 100 by 50 units.
std::string Stretched(std::uint32_t operation, const std::string& dib)
{
    return WindowsRecord(0x0F43, Bytes()
                                     .U32(operation)
                                     .U16(0)
                                     .U16(1)
                                     .U16(2)
                                     .U16(0)
                                     .U16(0)
                                     .U16(50)
                                     .U16(100)
                                     .U16(0)
                                     .U16(0)
                                     .Raw(dib));
}

// Each case: two bitmaps in turn; what shows on the left half and the right half (none: the
// page, through the picture).
TEST(MetafileMasks, BitmapsCombineWithWhatIsUnderThem)
{
    const QColor none;
    const struct
    {
        const char* name;
        std::uint32_t firstOperation;
        std::string first;
        std::uint32_t secondOperation;
        std::string second;
        QColor left, right;
    } cases[] = {
        {"a mask or-ed, then the picture on white and-ed", kOr, TwoPixels(kBlack, kWhite), kAnd,
         TwoPixels(kWhite, kRed), none, QColor(Qt::red)},
        {"a mask and-ed, then the picture on black or-ed", kAnd, TwoPixels(kWhite, kBlack), kOr,
         TwoPixels(kBlack, kRed), none, QColor(Qt::red)},
        {"a picture copied, then another xor-ed over it", kCopy, TwoPixels(kWhite, kRed), kXor,
         TwoPixels(kWhite, kWhite), QColor(Qt::black), QColor(Qt::cyan)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = WindowsMetafile({WindowsRecord(0x020C, Bytes().U16(50).U16(100)),
                                                   Stretched(c.firstOperation, c.first),
                                                   Stretched(c.secondOperation, c.second)});
        const QImage image = DecodePicture(PictureOf(rtf::PictureKind::WindowsMetafile, bytes));
        ASSERT_EQ(image.size(), QSize(100, 50));
        const QColor left = image.pixelColor(10, 25);
        const QColor right = image.pixelColor(90, 25);
        if (c.left.isValid())
            EXPECT_TRUE(Near(left, c.left)) << left.name(QColor::HexArgb).toStdString();
        else
            EXPECT_EQ(left.alpha(), 0) << left.name(QColor::HexArgb).toStdString();
        EXPECT_TRUE(Near(right, c.right)) << right.name(QColor::HexArgb).toStdString();
    }
}

} // namespace
