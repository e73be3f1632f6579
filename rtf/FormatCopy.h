#pragma once
// Copies of formats field by field. The reader stores a format's fields one at a time (a
// bold here, a size there) and copies the whole format right after; a plain struct copy
// reads it back in wide loads that must wait for those narrow stores to land, which costs
// more than the copy itself. Field by field, each load takes its store's value at once.

#include "DocumentSink.h"

#include <tuple>

namespace rtf {

// The character format's fields but those of its font's face, listed once for its copy and
// for the run writer's comparison, which takes the face apart. A field added to a format must
// be added to its list; the sizes below catch the forgetting (on the 64-bit targets that the
// project builds for).
inline constexpr auto kCharacterFormatOwnFields = std::make_tuple(
    &CharacterFormat::bold, &CharacterFormat::italic, &CharacterFormat::strikeThrough,
    &CharacterFormat::doubleStrikeThrough, &CharacterFormat::underline,
    &CharacterFormat::verticalPosition, &CharacterFormat::baselineOffsetHalfPoints,
    &CharacterFormat::capitals, &CharacterFormat::fontSizeHalfPoints, &CharacterFormat::effect,
    &CharacterFormat::letterSpacingTwips, &CharacterFormat::kerningHalfPoints,
    &CharacterFormat::textColor, &CharacterFormat::backgroundColor);
inline constexpr auto kCharacterFormatFaceFields =
    std::make_tuple(&CharacterFormat::fontFamily, &CharacterFormat::fontKind,
                    &CharacterFormat::fixedPitch, &CharacterFormat::symbolCharset);
static_assert(sizeof(void*) != 8 || sizeof(CharacterFormat) == 72,
              "list the new CharacterFormat field in kCharacterFormatOwnFields");
static_assert(sizeof(void*) != 8 || sizeof(ParagraphFormat) == 184,
              "copy the new ParagraphFormat field below");

inline void CopyFieldByField(CharacterFormat& to, const CharacterFormat& from) noexcept
{
    const auto copy = [&to, &from](auto... field) { ((to.*field = from.*field), ...); };
    std::apply(copy, kCharacterFormatOwnFields);
    std::apply(copy, kCharacterFormatFaceFields);
}

// Whether `a` and `b` are equal in every field but their face's.
inline bool SameBesidesFace(const CharacterFormat& a, const CharacterFormat& b) noexcept
{
    return std::apply([&a, &b](auto... field) { return ((a.*field == b.*field) && ...); },
                      kCharacterFormatOwnFields);
}

inline void CopyFieldByField(ParagraphFormat& to, const ParagraphFormat& from)
{
    to.alignment = from.alignment;
    to.leftIndentTwips = from.leftIndentTwips;
    to.rightIndentTwips = from.rightIndentTwips;
    to.firstLineIndentTwips = from.firstLineIndentTwips;
    to.spaceBeforeTwips = from.spaceBeforeTwips;
    to.spaceAfterTwips = from.spaceAfterTwips;
    to.lineSpacingTwips = from.lineSpacingTwips;
    to.lineSpacingMultiple = from.lineSpacingMultiple;
    to.pageBreakAfter = from.pageBreakAfter;
    to.listMarkAlignment = from.listMarkAlignment;
    to.style = from.style;
    to.contextualSpacing = from.contextualSpacing;
    to.shading = from.shading;
    to.borders = from.borders;
    to.tabStops = from.tabStops; // reuses `to`'s storage
}

} // namespace rtf
