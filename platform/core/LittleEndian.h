#pragma once
// The little-endian fields of the Windows formats that pictures come in (DIB headers,
// metafile records), read in one way wherever they are: a field past the bytes' end reads
// as 0.

#include <cstddef>
#include <cstdint>
#include <string_view>

inline std::uint16_t LittleEndian16(std::string_view bytes, std::size_t at) noexcept
{
    if (at > bytes.size() || bytes.size() - at < 2) return 0;
    return std::uint16_t(static_cast<unsigned char>(bytes[at]) |
                         static_cast<unsigned char>(bytes[at + 1]) << 8);
}

inline std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at) noexcept
{
    if (at > bytes.size() || bytes.size() - at < 4) return 0;
    return std::uint32_t(LittleEndian16(bytes, at)) | std::uint32_t(LittleEndian16(bytes, at + 2))
                                                          << 16;
}
