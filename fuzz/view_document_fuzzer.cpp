// libFuzzer driver: any bytes loaded into the rich-text view's document as a click loads
// a file (the reader into the Qt sink, else the plain-text fall-back), laid out as the
// view shows it, and its plain text read back as the click reads it.
#include "OffscreenApplication.h"

#include "DocumentText.h"
#include "Exceptions.h"
#include "RtfDocument.h"
#include "ViewPages.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartOffscreenApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    QTextDocument document;
    try {
        LoadViewDocument(bytes, document);
    } catch (const EStreamError&) {
        // Refused with the view's message: an answer, not a finding.
        return 0;
    }
    // About the width of the view, so that lines wrap as they do on the screen, on the
    // view's pages.
    document.setTextWidth(400);
    UseViewPages(document);
    const QSizeF laidOut = document.documentLayout()->documentSize();
    if (!(laidOut.width() >= 0 && laidOut.height() >= 0)) std::abort();
    (void)DocumentPlainText(document);
    (void)DocumentPlainTextUtf8(document);
    return 0;
}
