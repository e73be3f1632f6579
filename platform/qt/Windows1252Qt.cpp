/*
 * Converts between Windows-1252 bytes and QString, one byte for one UTF-16 unit, except that a
 * surrogate pair becomes a single byte.
 */
#include "Windows1252Qt.h"

#include "Windows1252.h"

namespace windows1252 {

QString ToQString(std::string_view bytes)
{
    // The buffer starts uninitialised: the loop must write exactly one unit per byte.
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const unsigned char byte : bytes)
        *out++ = QChar(ToUnicode(byte));
    return text;
}

std::string FromQString(const QString& text)
{
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // No character beyond the Basic Multilingual Plane is in the code page.
            bytes.push_back('?');
            // Skips the low half, so the pair gives one "?" and not two.
            ++i;
            continue;
        }
        const int byte = FromUnicode(c.unicode());
        bytes.push_back(byte < 0 ? '?' : char(byte));
    }
    return bytes;
}

} // namespace windows1252
