#pragma once
// Documents built by playing what a reader would report into the Qt sink.

#include "DocumentText.h"
#include "QtDocumentSink.h"
#include "RtfDocument.h"

#include <QTextDocument>

#include <string>
#include <vector>

struct SinkEvent
{
    enum class Kind
    {
        Text,
        Tab,
        LineBreak,
        ParagraphEnd
    };
    Kind kind = Kind::Text;
    std::string utf8;
    rtf::CharacterFormat character;
    rtf::ParagraphFormat paragraph;
};

inline SinkEvent TextRun(std::string utf8, rtf::CharacterFormat format = {})
{
    return {SinkEvent::Kind::Text, std::move(utf8), format, {}};
}
inline SinkEvent TabEvent()
{
    return {SinkEvent::Kind::Tab, {}, {}, {}};
}
inline SinkEvent LineBreakEvent()
{
    return {SinkEvent::Kind::LineBreak, {}, {}, {}};
}
inline SinkEvent Paragraph(rtf::ParagraphFormat format = {})
{
    return {SinkEvent::Kind::ParagraphEnd, {}, {}, std::move(format)};
}

// Plays the events, then the document's end with the format of its last paragraph.
// Returns whether the text stayed within the capacity.
inline bool Play(const std::vector<SinkEvent>& events, QTextDocument& document,
                 const rtf::ParagraphFormat& last = {},
                 std::size_t capacity = kViewCapacityCharacters)
{
    QtDocumentSink sink(document, capacity);
    for (const SinkEvent& event : events) {
        switch (event.kind) {
        case SinkEvent::Kind::Text:
            sink.Text(event.utf8, event.character);
            break;
        case SinkEvent::Kind::Tab:
            sink.Tab(event.character);
            break;
        case SinkEvent::Kind::LineBreak:
            sink.LineBreak(event.character);
            break;
        case SinkEvent::Kind::ParagraphEnd:
            sink.ParagraphEnd(event.paragraph);
            break;
        }
    }
    sink.DocumentEnd(last);
    return !sink.OverCapacity();
}
