#pragma once
// Metafiles written byte by byte for the tests: little-endian fields, Windows metafile records
// and a file around them, and the picture that shows one at 100 by 50 pixels.

#include "DocumentSink.h"

#include <QColor>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

struct Bytes
{
    std::string bytes;
    Bytes& U16(int value)
    {
        bytes += char(value & 0xFF);
        bytes += char(value >> 8 & 0xFF);
        return *this;
    }
    Bytes& U32(std::int64_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes += char(value >> (8 * i) & 0xFF);
        return *this;
    }
    Bytes& Raw(const std::string& more)
    {
        bytes += more;
        return *this;
    }
};

// A Windows metafile's record: its size in 16-bit words, its function, its fields.
inline void Record(Bytes& file, int function, const Bytes& fields)
{
    file.U32(std::int64_t(3 + fields.bytes.size() / 2)).U16(function).Raw(fields.bytes);
}

inline std::string WindowsMetafile(const std::vector<std::string>& records)
{
    Bytes file;
    file.U16(1).U16(9).U16(0x300).U32(0).U16(4).U32(0).U16(0);
    for (const std::string& record : records)
        file.Raw(record);
    Record(file, 0, Bytes());
    return file.bytes;
}

inline std::string WindowsRecord(int function, const Bytes& fields)
{
    Bytes record;
    Record(record, function, fields);
    return record.bytes;
}

inline rtf::Picture PictureOf(rtf::PictureKind kind, const std::string& bytes)
{
    rtf::Picture picture;
    picture.kind = kind;
    picture.widthTwips = 1500; // 100 pixels
    picture.heightTwips = 750; // 50 pixels
    picture.data = bytes;
    return picture;
}

inline bool Near(const QColor& a, const QColor& b)
{
    return a.alpha() == 255 && std::abs(a.red() - b.red()) < 8 &&
           std::abs(a.green() - b.green()) < 8 && std::abs(a.blue() - b.blue()) < 8;
}
