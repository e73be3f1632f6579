#include "ViewCharacters.h"

#include "Utf8.h"
#include "Windows1252.h"

namespace {

void AppendViewCharacterWindows1252(std::string& out, char32_t character)
{
    switch (character) {
    case 0x2002: // \enspace
    case 0x2003: // \emspace
    case 0x2005: // \qmspace
        out.push_back(' ');
        return;
    case 0x2011: // \_
        out.push_back('-');
        return;
    case 0x200C: // \zwnj
    case 0x200D: // \zwj
    case 0x200E: // \ltrmark
    case 0x200F: // \rtlmark
        return;
    // A picture is one character, as an embedded object is in the rich edit control's text,
    // and the control's 8-bit text gives a space for it: the converter's pane then shows a
    // gap where the picture stands, not a "?" that would read as a character lost.
    case kObjectReplacementCharacter:
        out.push_back(' ');
        return;
    default:
        break;
    }
    const int byte = windows1252::FromUnicode(character);
    out.push_back(byte < 0 ? '?' : char(byte));
}

} // namespace

void AppendViewCharacter(std::string& out, char32_t character, bool utf8)
{
    if (utf8)
        AppendUtf8(out, character);
    else
        AppendViewCharacterWindows1252(out, character);
}
