// Metafile pictures are drawn from their records: the bitmap a metafile wraps lands where its
// record puts it within the metafile's frame, shapes take the pen and brush selected at the
// time, and a metafile whose records are cut, oversized or nonsense draws nothing (the view
// shows its frame) without reading past its bytes.
#include "MetafileBytes.h"
#include "Metafiles.h"
#include "QtPictures.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// Two pixels, one bit each, bottom row first: red on the left, blue on the right.
std::string TwoColourDib()
{
    Bytes dib;
    dib.U32(40).U32(2).U32(1).U16(1).U16(1).U32(0).U32(4).U32(0).U32(0).U32(2).U32(0);
    dib.U32(0x00FF0000).U32(0x000000FF); // the palette, blue green red: red, then blue
    dib.U32(0x40);                       // the row: pixel 0 is red, pixel 1 is blue
    return dib.bytes;
}

// A frame of 200 by 100 units from (1000, 1000), the bitmap stretched onto its right half.
std::vector<std::string> BitmapOnTheRightHalf()
{
    return {WindowsRecord(0x020B, Bytes().U16(1000).U16(1000)),
            WindowsRecord(0x020C, Bytes().U16(100).U16(200)),
            WindowsRecord(0x0F43, Bytes()
                                      .U32(0x00CC0020)
                                      .U16(0)
                                      .U16(1)
                                      .U16(2)
                                      .U16(0)
                                      .U16(0)
                                      .U16(100)
                                      .U16(100)
                                      .U16(1000)
                                      .U16(1100)
                                      .Raw(TwoColourDib()))};
}

// The same bitmap in an enhanced metafile whose bounds are 100 by 50, on their right half.
std::string EnhancedMetafile()
{
    Bytes file;
    file.U32(1).U32(88).U32(0).U32(0).U32(99).U32(49).U32(0).U32(0).U32(2646).U32(1323);
    file.U32(0x464D4520).U32(0x10000).U32(0).U32(3).U16(0).U16(0).U32(0).U32(0).U32(0);
    file.U32(1024).U32(768).U32(320).U32(240);
    const std::string dib = TwoColourDib();
    const std::string header = dib.substr(0, 48);
    const std::string pixels = dib.substr(48);
    Bytes stretch;
    stretch.U32(81).U32(std::int64_t(80 + dib.size())).U32(50).U32(0).U32(99).U32(49);
    stretch.U32(50).U32(0).U32(0).U32(0).U32(2).U32(1);
    stretch.U32(80).U32(std::int64_t(header.size()));
    stretch.U32(std::int64_t(80 + header.size())).U32(std::int64_t(pixels.size()));
    stretch.U32(0).U32(0x00CC0020).U32(50).U32(50).Raw(header).Raw(pixels);
    file.Raw(stretch.bytes);
    file.U32(14).U32(20).U32(0).U32(16).U32(20);
    return file.bytes;
}

// Each metafile wraps the two-colour bitmap on the right half of its frame.
TEST(MetafilePictures, ShowTheBitmapTheyWrapWhereTheirFrameSays)
{
    const std::string windows = WindowsMetafile(BitmapOnTheRightHalf());
    const std::string enhanced = EnhancedMetafile();
    const struct
    {
        const char* name;
        rtf::Picture picture;
    } cases[] = {
        {"Windows metafile", PictureOf(rtf::PictureKind::WindowsMetafile, windows)},
        {"enhanced metafile", PictureOf(rtf::PictureKind::EnhancedMetafile, enhanced)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = DecodePicture(c.picture);
        ASSERT_EQ(image.size(), QSize(100, 50));
        EXPECT_EQ(image.pixelColor(25, 25).alpha(), 0); // the left half draws nothing
        EXPECT_TRUE(Near(image.pixelColor(58, 25), kRed))
            << image.pixelColor(58, 25).name().toStdString();
        EXPECT_TRUE(Near(image.pixelColor(92, 25), kBlue))
            << image.pixelColor(92, 25).name().toStdString();
        // At twice the screen's pixels, the same picture at twice the size.
        EXPECT_EQ(DecodePicture(c.picture, 2).size(), QSize(200, 100));
    }
}

// Objects take the lowest number free: a brush made after a pen is deleted takes its number,
// and selecting that number selects the brush.
TEST(MetafilePictures, ShapesTakeThePenAndBrushSelected)
{
    const std::string bytes = WindowsMetafile({
        WindowsRecord(0x020C, Bytes().U16(100).U16(100)),
        WindowsRecord(0x02FA, Bytes().U16(5).U16(0).U16(0).U32(0)), // 0: no line
        WindowsRecord(0x02FC, Bytes().U16(0).U32(0x0000FF).U16(0)), // 1: red
        WindowsRecord(0x012D, Bytes().U16(0)), WindowsRecord(0x01F0, Bytes().U16(0)),
        WindowsRecord(0x02FC, Bytes().U16(0).U32(0xFF0000).U16(0)), // 0 again: blue
        WindowsRecord(0x012D, Bytes().U16(1)),
        WindowsRecord(0x041B, Bytes().U16(100).U16(50).U16(0).U16(0)), // left half, red
        WindowsRecord(0x012D, Bytes().U16(0)),
        WindowsRecord(0x0418, Bytes().U16(100).U16(100).U16(0).U16(50)), // right half, blue
    });
    const QImage image = DecodePicture(PictureOf(rtf::PictureKind::WindowsMetafile, bytes));
    ASSERT_EQ(image.size(), QSize(100, 50));
    EXPECT_TRUE(Near(image.pixelColor(25, 25), kRed))
        << image.pixelColor(25, 25).name().toStdString();
    EXPECT_TRUE(Near(image.pixelColor(75, 25), kBlue))
        << image.pixelColor(75, 25).name().toStdString();
    EXPECT_EQ(image.pixelColor(51, 1).alpha(), 0); // outside the ellipse
}

std::string WithByte(std::string bytes, std::size_t at, char value)
{
    bytes[at] = value;
    return bytes;
}

// Cut anywhere before its bitmap's record ends, or with a record's length a lie, a metafile
// draws nothing and is shown as its frame; nothing is read past its bytes (the sanitizers
// say so).
TEST(MetafilePictures, CutOrHostileRecordsStayAFrame)
{
    const std::string windows = WindowsMetafile(BitmapOnTheRightHalf());
    const std::string enhanced = EnhancedMetafile();
    const std::size_t windowsBitmapEnd = windows.size() - 6;
    const std::size_t enhancedBitmapEnd = enhanced.size() - 20;
    for (std::size_t size = 0; size < windowsBitmapEnd; ++size)
        ASSERT_FALSE(metafile::ReadWindowsMetafile(windows.substr(0, size))) << size;
    for (std::size_t size = 0; size < enhancedBitmapEnd; ++size)
        ASSERT_FALSE(metafile::ReadEnhancedMetafile(enhanced.substr(0, size))) << size;
    const std::size_t bitmapRecord = windowsBitmapEnd - BitmapOnTheRightHalf()[2].size();
    const std::size_t dib = bitmapRecord + 6 + 22;
    const struct
    {
        const char* name;
        rtf::PictureKind kind;
        std::string bytes;
    } hostile[] = {
        {"record of no length", rtf::PictureKind::WindowsMetafile,
         WithByte(WithByte(windows, bitmapRecord, 0), bitmapRecord + 1, 0)},
        {"record longer than the file", rtf::PictureKind::WindowsMetafile,
         WithByte(windows, bitmapRecord + 3, 0x7F)},
        {"bitmap's header larger than the bitmap", rtf::PictureKind::WindowsMetafile,
         WithByte(windows, dib + 1, 0x7F)},
        {"bitmap wider than any picture", rtf::PictureKind::WindowsMetafile,
         WithByte(windows, dib + 7, 0x7F)},
        {"polyline of more points than its record", rtf::PictureKind::WindowsMetafile,
         WindowsMetafile({WindowsRecord(0x020C, Bytes().U16(10).U16(10)),
                          WindowsRecord(0x0325, Bytes().U16(0x7FFF).U16(1).U16(1))})},
        {"polygons of more points than their record", rtf::PictureKind::WindowsMetafile,
         WindowsMetafile({WindowsRecord(0x020C, Bytes().U16(10).U16(10)),
                          WindowsRecord(0x0538, Bytes().U16(0x7FFF).U16(3))})},
        {"frame of no size", rtf::PictureKind::WindowsMetafile,
         WindowsMetafile({WindowsRecord(0x041B, Bytes().U16(9).U16(9).U16(0).U16(0))})},
        {"enhanced record of no length", rtf::PictureKind::EnhancedMetafile,
         WithByte(enhanced, 88 + 4, 0)},
        {"enhanced bitmap's pixels past its record", rtf::PictureKind::EnhancedMetafile,
         WithByte(enhanced, 88 + 59, 0x7F)},
        {"enhanced bitmap's header past its record", rtf::PictureKind::EnhancedMetafile,
         WithByte(enhanced, 88 + 51, 0x7F)},
    };
    PictureImages images(1);
    for (const auto& h : hostile) {
        SCOPED_TRACE(h.name);
        const PictureImages::Shown shown = images.Make(PictureOf(h.kind, h.bytes));
        EXPECT_TRUE(shown.placeholder);
        EXPECT_EQ(shown.size, QSizeF(100, 50));
    }
    // The whole metafiles are drawn, so the cases above are frames for their faults alone.
    EXPECT_FALSE(images.Make(PictureOf(rtf::PictureKind::WindowsMetafile, windows)).placeholder);
    EXPECT_FALSE(images.Make(PictureOf(rtf::PictureKind::EnhancedMetafile, enhanced)).placeholder);
}

} // namespace
