#include "RtfDocument.h"

#include "QtDocumentSink.h"
#include "QtFormats.h"
#include "Reader.h"
#include "ViewLoad.h"
#include "Windows1252Qt.h"

#include <QString>
#include <QTextDocument>

namespace {

// False when the document's text is beyond the capacity, known before (`textMayFit` false)
// or found on the way: the document is then emptied, for the plain-text load to try.
bool LoadRtf(std::string_view bytes, QTextDocument& document, std::size_t capacityCharacters,
             bool textMayFit)
{
    bool withinCapacity = false;
    if (textMayFit) {
        QtDocumentSink sink(document, capacityCharacters);
        rtf::ReadRtf(bytes, sink);
        withinCapacity = !sink.OverCapacity();
    }
    if (!withinCapacity) document.clear();
    return withinCapacity;
}

void LoadPlainText(std::string_view bytes, QTextDocument& document)
{
    const QString text = windows1252::ToQString(bytes);
    const bool undoWasEnabled = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.setPlainText(text);
    UseDefaultTabInterval(document);
    document.setUndoRedoEnabled(undoWasEnabled);
}

} // namespace

bool LoadRtfIntoDocument(std::string_view bytes, QTextDocument& document)
{
    if (!rtf::LooksLikeRtf(bytes)) return false;
    return LoadRtf(bytes, document, kViewCapacityCharacters,
                   RtfTextMayFit(bytes, kViewCapacityCharacters));
}

void LoadViewDocument(std::string_view bytes, QTextDocument& document,
                      std::size_t capacityCharacters)
{
    LoadAsTheView(
        bytes, capacityCharacters,
        [&](bool textMayFit) { return LoadRtf(bytes, document, capacityCharacters, textMayFit); },
        [&] { LoadPlainText(bytes, document); });
}
