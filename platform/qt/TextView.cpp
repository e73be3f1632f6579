#include "TextView.h"

#include "Windows1252.h"

QString PaneQString(std::string_view shown)
{
    // One pass: each CR is the first half of a CR LF, and the LF alone marks the break.
    QString text(qsizetype(shown.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const unsigned char byte : shown)
        if (byte < 0x80) {
            if (byte != '\r') *out++ = QChar(char16_t(byte));
        } else {
            *out++ = QChar(char16_t(windows1252::ToUnicode(byte)));
        }
    text.truncate(out - text.constData());
    return text;
}
