#pragma once
// The characters that the rich-text view's document gives a meaning of its own, and how a
// character of the document reads in the view's plain text: one place for the text read back
// from the document and for the text made straight from the reader.

#include <string>

// Qt's separators: a line break inside a paragraph, and a paragraph's end in inserted text.
inline constexpr char32_t kLineSeparator = 0x2028;
inline constexpr char32_t kParagraphSeparator = 0x2029;
// Qt's marks around a frame (a table, a cell) in the document's raw text: no characters of
// the text, but inside inserted text a paragraph's end, as a CR and a LF are.
inline constexpr char32_t kBeginningOfFrame = 0xFDD0;
inline constexpr char32_t kEndOfFrame = 0xFDD1;
// What a picture is in the view's document, as an embedded object is.
inline constexpr char32_t kObjectReplacementCharacter = 0xFFFC;

// Appends a character of the view's document to its plain text: as UTF-8 with nothing
// replaced when `utf8`, else in Windows-1252, where what the code page lacks is "?", except
// the named spaces of RTF (spaces), its non-breaking hyphen (a hyphen), its invisible joiners
// and direction marks (nothing) and a picture (a space).
void AppendViewCharacter(std::string& out, char32_t character, bool utf8);
