#include "RtfDocument.h"

#include "QtDocumentSink.h"
#include "QtFormats.h"
#include "Reader.h"
#include "ViewFill.h"
#include "ViewLoad.h"
#include "ViewText.h"
#include "Windows1252Qt.h"

#include <QSizeF>
#include <QString>
#include <QTextDocument>
#include <QTextOption>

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

// A document of fewer events than so many first parts is built whole.
constexpr std::size_t kWholeBelowFirstParts = 16;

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

std::unique_ptr<ViewFill> LoadViewDocumentFirstPart(std::string_view bytes, QTextDocument& document,
                                                    FirstPart firstPart,
                                                    std::size_t capacityCharacters)
{
    std::unique_ptr<ViewFill> fill;
    // The kept events are counted where their text may come near the capacity.
    const auto loadRtf = [&](bool) {
        std::unique_ptr<RecordedView> recorded = RecordView(bytes, capacityCharacters);
        if (!recorded) return false;
        const rtf::RecordedEvents& events = recorded->events;
        // A first part that is most of the document is the whole of it: built twice, it
        // would cost more than it saves. So is a document of a few times as many events as a
        // first part, which is built in little time: a first part would only add a second
        // layout of the first screens, where Qt's layout is the cost (tables nested deep).
        std::size_t end = events.PartEnd(firstPart.bytes, firstPart.events);
        if (end > events.Size() / 2 || events.Size() < kWholeBelowFirstParts * firstPart.events)
            end = events.Size();
        {
            QtDocumentSink sink(document, capacityCharacters);
            events.ReplayInto(sink, 0, end);
            if (end < events.Size()) sink.DocumentEnd(rtf::ParagraphFormat{});
        }
        if (end < events.Size())
            fill = std::make_unique<ViewFill>(std::move(recorded), DocumentLike(document),
                                              capacityCharacters);
        return true;
    };
    LoadAsTheView(
        bytes, capacityCharacters, loadRtf, [&] { LoadPlainText(bytes, document); },
        RtfTextCount::ByTheLoad);
    return fill;
}

std::unique_ptr<QTextDocument> DocumentLike(const QTextDocument& shown)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(shown.defaultFont());
    document->setDefaultTextOption(shown.defaultTextOption());
    document->setDocumentMargin(shown.documentMargin());
    document->setUndoRedoEnabled(shown.isUndoRedoEnabled());
    // No page yet: the layout that the view makes for the document lays nothing out
    // until the view gives it its width, so that no part of it is laid out twice.
    document->setPageSize(QSizeF(0, 0));
    KeepParagraphWidth(*document, ParagraphWidth(shown));
    return document;
}
