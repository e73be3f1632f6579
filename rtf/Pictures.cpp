#include "Pictures.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace rtf {
namespace {

// Each byte's value as a hex digit, -1 for any other byte.
constexpr auto kHexDigits = [] {
    std::array<signed char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<signed char>(HexDigitValue(static_cast<unsigned char>(c)));
    return table;
}();

bool IsBitmap(PictureKind kind) noexcept
{
    return kind == PictureKind::DeviceIndependentBitmap ||
           kind == PictureKind::DeviceDependentBitmap;
}

// The size shown along one side: the goal when the document gives one, else \picw or \pich
// (screen pixels for a bitmap, hundredths of a millimetre otherwise); 0 when
// neither is known, for the sink to take the picture's own size.
int ShownTwips(int goal, int source, int scale, PictureKind kind)
{
    std::int64_t twips = 0;
    if (goal > 0)
        twips = goal;
    else if (source > 0)
        twips = IsBitmap(kind) ? std::int64_t(source) * kTwipsPerPixel
                               : std::int64_t(source) * 1440 / 2540;
    if (twips == 0) return 0;
    twips = twips * scale / 100;
    return int(std::clamp<std::int64_t>(twips, 1, kLargestPageLengthTwips));
}

// Each two bytes side by side, the first in the high byte of the index, as the byte that the
// two hex digits make, -1 where either is not a hex digit. Made as the program starts: a table
// of this size passes what a compiler may evaluate at compile time.
const auto kHexPairs = [] {
    std::array<std::int16_t, 65536> table{};
    for (int pair = 0; pair < 65536; ++pair) {
        const int high = kHexDigits[pair >> 8];
        const int low = kHexDigits[pair & 0xFF];
        table[pair] = static_cast<std::int16_t>(high < 0 || low < 0 ? -1 : high << 4 | low);
    }
    return table;
}();

} // namespace

void PictureReader::Begin()
{
    picture_ = Picture();
    fields_.fill(0);
    Field(PictureField::Kind) = static_cast<int>(picture_.kind);
    Field(PictureField::ScaleX) = Field(PictureField::ScaleY) = 100;
    Field(PictureField::BitsPerPixel) = picture_.bitsPerPixel;
    data_.clear();
    highNibble_ = -1;
}

void PictureReader::OnWord(const ControlWordEntry& entry, const Token& token) noexcept
{
    if (entry.picture != PictureField::None) Field(entry.picture) = ValueOfWord(entry, token);
}

void PictureReader::OnHex(std::string_view text)
{
    if (picture_.overLimit) return;
    // A picture's digits are most of a document that holds photographs: room for the bytes
    // they make is made once for each piece of text, and the bytes are written in place.
    const std::size_t kept = data_.size();
    data_.resize(kept + (text.size() + 1) / 2);
    char* out = data_.data() + kept;
    int high = highNibble_;
    const char* in = text.data();
    const char* const end = in + text.size();
    while (in != end) {
        // Digits come two by two between the breaks of the lines they are written in: each
        // pair makes its byte in one look-up. The rule itself is the loop of one byte below.
        if (high < 0)
            for (; end - in >= 2; in += 2) {
                const int pair = kHexPairs[static_cast<unsigned char>(in[0]) << 8 |
                                           static_cast<unsigned char>(in[1])];
                if (pair < 0) break;
                *out++ = static_cast<char>(pair);
            }
        if (in == end) break;
        const int value = kHexDigits[static_cast<unsigned char>(*in++)];
        if (value < 0) continue;
        if (high < 0) {
            high = value;
            continue;
        }
        *out++ = static_cast<char>(high << 4 | value);
        high = -1;
    }
    highNibble_ = high;
    data_.resize(static_cast<std::size_t>(out - data_.data()));
    if (data_.size() > kMaxPictureBytes) {
        picture_.overLimit = true;
        data_.clear();
        data_.shrink_to_fit();
    }
}

void PictureReader::OnBinary(std::string_view bytes)
{
    if (picture_.overLimit) return;
    // Checked before appending, so a block that does not fit is never kept in part.
    if (data_.size() + bytes.size() > kMaxPictureBytes) {
        picture_.overLimit = true;
        data_.clear();
        data_.shrink_to_fit();
        return;
    }
    data_.append(bytes);
}

Picture PictureReader::Finish()
{
    Picture picture = picture_;
    picture.kind = static_cast<PictureKind>(Field(PictureField::Kind));
    picture.sourceWidth = Field(PictureField::Width);
    picture.sourceHeight = Field(PictureField::Height);
    picture.bitsPerPixel = Field(PictureField::BitsPerPixel);
    picture.bytesPerRow = Field(PictureField::BytesPerRow);
    picture.widthTwips = ShownTwips(Field(PictureField::WidthGoal), picture.sourceWidth,
                                    Field(PictureField::ScaleX), picture.kind);
    picture.heightTwips = ShownTwips(Field(PictureField::HeightGoal), picture.sourceHeight,
                                     Field(PictureField::ScaleY), picture.kind);
    picture.data = data_;
    return picture;
}

} // namespace rtf
