#include "Pictures.h"

#include <algorithm>
#include <cstdint>

namespace rtf {
namespace {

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

void PictureReader::Keep(char byte)
{
    if (picture_.overLimit) return;
    if (data_.size() >= kMaxPictureBytes) {
        picture_.overLimit = true;
        data_.clear();
        data_.shrink_to_fit();
        return;
    }
    data_.push_back(byte);
}

void PictureReader::OnHex(std::string_view text)
{
    if (picture_.overLimit) return;
    for (const char c : text) {
        const int value = HexDigitValue(static_cast<unsigned char>(c));
        if (value < 0) continue;
        if (highNibble_ < 0) {
            highNibble_ = value;
            continue;
        }
        Keep(static_cast<char>(highNibble_ << 4 | value));
        highNibble_ = -1;
    }
}

void PictureReader::OnBinary(std::string_view bytes)
{
    if (picture_.overLimit) return;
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
