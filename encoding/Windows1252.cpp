/*
 * Converts whole strings between the code page and UTF-8, one Unicode character at a time.
 */
#include "Windows1252.h"

#include "Utf8.h"

namespace windows1252 {

int FromUnicode(char32_t character) noexcept
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return int(character);
    // U+0081 is found at index 1 and gives 0x81; U+0080 is not in the table and gives -1.
    for (std::size_t i = 0; i < kCharactersFrom0x80.size(); ++i)
        if (kCharactersFrom0x80[i] == character) return int(0x80 + i);
    return -1;
}

std::string ToUtf8(std::string_view bytes)
{
    std::string out;
    // A first guess only: byte 0x80 becomes three bytes, so the string may still grow.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const unsigned char byte : bytes)
        AppendUtf8(out, ToUnicode(byte));
    return out;
}

std::string FromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    // A malformed sequence decodes as U+FFFD, which the code page lacks too.
    DecodeUtf8(utf8, [&out](char32_t character) {
        const int byte = FromUnicode(character);
        out.push_back(byte < 0 ? '?' : char(byte));
    });
    return out;
}

} // namespace windows1252
