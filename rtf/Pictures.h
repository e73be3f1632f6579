#pragma once
// A \pict group's description and data, gathered as the reader meets them. The data is only
// kept, never looked into: what it shows is the sink's business.

#include "ControlWords.h"
#include "DocumentSink.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace rtf {

// Pictures larger than this (in their file's bytes) show as a placeholder of their size: far
// above a photograph a word processor embeds, and a bound on what one picture may cost.
inline constexpr std::size_t kMaxPictureBytes = std::size_t(32) << 20;
// The bounds of a picture's description: what the size fields of the picture formats hold,
// and a scaling in percent.
inline constexpr int kMaxPicturePixels = 65535;
inline constexpr int kMaxPictureScale = 10000;
inline constexpr int kMaxBitsPerPixel = 32;
inline constexpr int kMaxPictureBytesPerRow = kMaxPicturePixels * 4;

class PictureReader
{
public:
    void Begin();
    // Sets the field of the description that the word's row names.
    void OnWord(const ControlWordEntry& entry, const Token& token) noexcept;
    // Hex digits of the data; anything else between them is not data.
    void OnHex(std::string_view text);
    // A \bin block.
    void OnBinary(std::string_view bytes);
    // The picture read since Begin; its data stays valid until the next Begin.
    Picture Finish();

private:
    int& Field(PictureField field) noexcept { return fields_[static_cast<std::size_t>(field)]; }

    Picture picture_;
    // The description, by PictureField: the kind, \picw, \pich, \picwgoal, \pichgoal (twips),
    // \picscalex, \picscaley (percent), \wbmbitspixel, \wbmwidthbytes.
    std::array<int, static_cast<std::size_t>(PictureField::BytesPerRow) + 1> fields_{};
    std::string data_;
    int highNibble_ = -1; // a hex digit waiting for its pair
};

} // namespace rtf
