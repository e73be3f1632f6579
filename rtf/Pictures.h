#pragma once
// A \pict group's description and data, gathered as the reader meets them. The data is only
// kept, never looked into: what it shows is the sink's business.

#include "ControlWords.h"
#include "DocumentSink.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace rtf {

// Pictures larger than this (in their file's bytes) show as a placeholder of their size: far
// above a photograph a word processor embeds, and a bound on what one picture may cost.
inline constexpr std::size_t kMaxPictureBytes = std::size_t(32) << 20;

class PictureReader
{
public:
    void Begin();
    // True when `word` describes the picture (and was taken).
    bool OnWord(ControlWord word, int parameter, bool hasParameter);
    // Hex digits of the data; anything else between them is not data.
    void OnHex(std::string_view text);
    // A \bin block.
    void OnBinary(std::string_view bytes);
    // The picture read since Begin; its data stays valid until the next Begin.
    Picture Finish();

private:
    Picture picture_;
    int width_ = 0, height_ = 0;         // \picw, \pich
    int widthGoal_ = 0, heightGoal_ = 0; // \picwgoal, \pichgoal (twips)
    int scaleX_ = 100, scaleY_ = 100;    // percent
    std::string data_;
    int highNibble_ = -1; // a hex digit waiting for its pair
};

} // namespace rtf
