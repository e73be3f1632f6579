/*
 * Folds a format's fields into one hash, which picks the entries that a ConversionCache then
 * compares in full. A field left out costs only extra comparisons; a field hashed must also count
 * in that comparison, or equal formats would miss each other.
 */
#include "ConversionCache.h"

#include "FormatCopy.h"

#include <functional>
#include <optional>
#include <string_view>
#include <tuple>

namespace {

class Hasher
{
public:
    template <class Value> void Add(const Value& value) noexcept
    {
        // Even a field of 0 changes the hash: added first, it leaves the constant itself.
        hash_ ^= Of(value) + 0x9e3779b97f4a7c15u + (hash_ << 6) + (hash_ >> 2);
    }
    std::size_t Hash() const noexcept { return hash_; }

private:
    static std::size_t Of(std::string_view text) noexcept
    {
        return std::hash<std::string_view>()(text);
    }
    static std::size_t Of(const std::optional<rtf::Color>& color) noexcept
    {
        // The 1 keeps black (1) apart from no colour (0). With components up to 255 the shifts
        // don't overlap: pure red gives 1 + 510 = 511.
        return color ? 1u + (std::size_t(color->red) << 1) + (std::size_t(color->green) << 9) +
                           (std::size_t(color->blue) << 17)
                     : 0;
    }
    template <class Value> static std::size_t Of(const Value& value) noexcept
    {
        return std::size_t(value);
    }

    std::size_t hash_ = 0;
};

} // namespace

std::size_t HashOf(const rtf::CharacterFormat& format) noexcept
{
    Hasher hasher;
    // Takes a tuple's member pointers and adds their fields from left to right, so a field added
    // to either list is hashed too.
    const auto add = [&](auto... field) { (hasher.Add(format.*field), ...); };
    std::apply(add, rtf::kCharacterFormatOwnFields);
    std::apply(add, rtf::kCharacterFormatFaceFields);
    return hasher.Hash();
}

std::size_t HashOf(const rtf::ParagraphFormat& format) noexcept
{
    // Of the fields that lists, styles, shading and boxes tell their paragraphs apart by; the
    // rest (the other sides' borders) are compared within a hash.
    Hasher hasher;
    hasher.Add(format.alignment);
    hasher.Add(format.leftIndentTwips);
    hasher.Add(format.rightIndentTwips);
    hasher.Add(format.firstLineIndentTwips);
    hasher.Add(format.spaceBeforeTwips);
    hasher.Add(format.spaceAfterTwips);
    hasher.Add(format.lineSpacingTwips);
    hasher.Add(format.pageBreakAfter);
    hasher.Add(format.listMarkAlignment);
    hasher.Add(format.style);
    hasher.Add(format.shading.fill);
    hasher.Add(format.shading.pattern);
    hasher.Add(format.shading.patternHundredths);
    // A document's boxes differ in their widths, spaces and colours as much as their styles.
    const rtf::Border& top = format.borders.top;
    hasher.Add(top.style);
    hasher.Add(top.widthTwips);
    hasher.Add(top.spaceTwips);
    hasher.Add(top.color);
    // Of the tab stops, only the count and positions are hashed.
    hasher.Add(format.tabStops.size());
    for (const rtf::TabStop& stop : format.tabStops)
        hasher.Add(stop.positionTwips);
    return hasher.Hash();
}
