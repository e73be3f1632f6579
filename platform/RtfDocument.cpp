/*
 * Fills a text document from raw bytes, decoded as Windows-1252 unless the RTF loader takes them,
 * and reads its text back in either encoding.
 */
#include "RtfDocument.h"

#include "Exceptions.h"
#include "Windows1252.h"

#include <QString>
#include <QTextDocument>

// Until the reader is plugged in, nothing is taken as RTF.
bool LoadRtfIntoDocument(std::string_view, QTextDocument&) { return false; }

void LoadViewDocument(std::string_view bytes, QTextDocument& document)
{
    if (LoadRtfIntoDocument(bytes, document)) return;
    const std::string utf8 = windows1252::ToUtf8(bytes);
    document.setPlainText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

std::string DocumentPlainTextUtf8(const QTextDocument& document)
{
    // Raw text keeps no-break spaces and separates paragraphs with U+2029, not LF.
    return document.toRawText().toStdString();
}

std::string DocumentPlainText(const QTextDocument& document)
{
    return windows1252::FromUtf8(DocumentPlainTextUtf8(document));
}
