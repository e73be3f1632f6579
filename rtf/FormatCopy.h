#pragma once
// Copies of formats field by field. The reader stores a format's fields one at a time (a
// bold here, a size there) and copies the whole format right after; a plain struct copy
// reads it back in wide loads that must wait for those narrow stores to land, which costs
// more than the copy itself. Field by field, each load takes its store's value at once.

#include "DocumentSink.h"

namespace rtf {

// A field added to a format must be added to its copy below; these catch the forgetting
// (on the 64-bit targets that the project builds for).
static_assert(sizeof(void*) != 8 || sizeof(CharacterFormat) == 72,
              "copy the new CharacterFormat field below");
static_assert(sizeof(void*) != 8 || sizeof(ParagraphFormat) == 144,
              "copy the new ParagraphFormat field below");

inline void CopyFieldByField(CharacterFormat& to, const CharacterFormat& from) noexcept
{
    to.bold = from.bold;
    to.italic = from.italic;
    to.strikeThrough = from.strikeThrough;
    to.doubleStrikeThrough = from.doubleStrikeThrough;
    to.underline = from.underline;
    to.verticalPosition = from.verticalPosition;
    to.baselineOffsetHalfPoints = from.baselineOffsetHalfPoints;
    to.capitals = from.capitals;
    to.fontFamily = from.fontFamily;
    to.fontKind = from.fontKind;
    to.fixedPitch = from.fixedPitch;
    to.fontSizeHalfPoints = from.fontSizeHalfPoints;
    to.effect = from.effect;
    to.letterSpacingTwips = from.letterSpacingTwips;
    to.kerningHalfPoints = from.kerningHalfPoints;
    to.textColor = from.textColor;
    to.backgroundColor = from.backgroundColor;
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
