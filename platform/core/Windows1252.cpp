/*
 * Converts text between Windows-1252 bytes and UTF-8, one character at a time, with a Unicode code
 * point as the middle step. Both directions read the same 32-entry table, so a byte taken to
 * Unicode comes back as the same byte. No state is kept between calls.
 */
#include "Windows1252.h"

#include <array>
#include <cstdint>

namespace windows1252 {
namespace {

// 0x80 to 0x9F; everything else is the Unicode character of the same value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char32_t ToUnicode(unsigned char byte) noexcept
{
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

// The table is searched for U+0080 to U+009F too: U+0081 is in it and gives 0x81, but U+0080 is
// not, since byte 0x80 is U+20AC, and gives -1.
int FromUnicode(char32_t character) noexcept
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return int(character);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == character) return int(0x80 + i);
    return -1;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

std::string ToUtf8(std::string_view bytes)
{
    std::string out;
    // An eighth more is only a first guess: bytes from 0x80 up take two or three bytes in UTF-8,
    // and the string grows if they are many.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (unsigned char byte : bytes)
        AppendUtf8(out, ToUnicode(byte));
    return out;
}

std::string FromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = lead < 0x80                   ? 1
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                             : lead >= 0xE0                ? 3
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                                                           : 0;
        char32_t c = length == 1   ? lead
                     : length == 2 ? lead & 0x1F
                     : length == 3 ? lead & 0x0F
                                   : lead & 0x07;
        // The length test comes first so that the loop never reads past the end of a cut-off
        // sequence.
        bool valid = length != 0 && i + length <= utf8.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        // Refuses overlong forms, surrogates and values above U+10FFFF; overlong two-byte forms
        // are already out, as 0xC0 and 0xC1 get length 0.
        if (valid && ((length == 3 && (c < 0x800 || (c >= 0xD800 && c < 0xE000))) ||
                      (length == 4 && (c < 0x10000 || c > 0x10FFFF))))
            valid = false;
        if (!valid) {
            out.push_back('?');
            ++i;
            continue;
        }
        // E2 82 AC decodes to U+20AC and becomes 0x80; a well-formed character without a byte
        // gives one "?" for its whole sequence.
        const int byte = FromUnicode(c);
        out.push_back(byte < 0 ? '?' : char(byte));
        i += length;
    }
    return out;
}

} // namespace windows1252
