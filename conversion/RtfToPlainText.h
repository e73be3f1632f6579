#pragma once
// The RTF-to-text converter: a single pass over the bytes of an 8-bit text that
// keeps the text of the outermost group and of the top level, drops nested groups
// and control words, turns "\par", "\line", "\pard" into a break and "\tab" into a
// tab, and decodes "\'hh" escapes; then trims the result and may shorten it.

#include <cstdint>
#include <string>
#include <string_view>

// Text of the system: bytes with an explicit length, the zero byte included; one byte is one
// character.
using Text = std::string;

// `SingleLine` writes a break as one space instead of CR LF. `MaxLen` above 0 cuts a longer
// result to `MaxLen` bytes followed by "..."; 0 or below means no limit.
// Never fails: a malformed escape ends the conversion, and the text built until then is
// returned as it stood, without trimming or shortening. The one allocation, the result's whole
// buffer, is made before the scan: when memory runs out there, no text is built yet and the
// result is empty; past it, nothing allocates.
Text RtfToPlainText(std::string_view Source, bool SingleLine, std::int32_t MaxLen) noexcept;
