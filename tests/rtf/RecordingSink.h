#pragma once
// A sink that keeps what the reader reports, for the tests.

#include "DocumentSink.h"

#include <string>
#include <string_view>
#include <vector>

namespace rtf::testing {

struct Event
{
    enum class Kind
    {
        Text,
        Tab,
        LineBreak,
        ParagraphEnd,
        DocumentEnd
    };
    Kind kind;
    std::string text;          // Text: the run's UTF-8
    CharacterFormat character; // Text, Tab, LineBreak (fontFamily points into `font`)
    std::string font;
    ParagraphFormat paragraph; // ParagraphEnd, DocumentEnd
};

class RecordingSink : public DocumentSink
{
public:
    void Text(std::string_view utf8, const CharacterFormat& format) override
    {
        Add(Event::Kind::Text, utf8, format);
    }
    void Tab(const CharacterFormat& format) override { Add(Event::Kind::Tab, {}, format); }
    void LineBreak(const CharacterFormat& format) override
    {
        Add(Event::Kind::LineBreak, {}, format);
    }
    void ParagraphEnd(const ParagraphFormat& format) override
    {
        AddParagraph(Event::Kind::ParagraphEnd, format);
    }
    void DocumentEnd(const ParagraphFormat& format) override
    {
        AddParagraph(Event::Kind::DocumentEnd, format);
    }

    const std::vector<Event>& Events() const noexcept { return events_; }

    // The text as one string: a paragraph end is "\n", a line break "\v", a tab "\t".
    std::string PlainText() const
    {
        std::string text;
        for (const Event& event : events_) {
            switch (event.kind) {
            case Event::Kind::Text:
                text += event.text;
                break;
            case Event::Kind::Tab:
                text += '\t';
                break;
            case Event::Kind::LineBreak:
                text += '\v';
                break;
            case Event::Kind::ParagraphEnd:
                text += '\n';
                break;
            case Event::Kind::DocumentEnd:
                break;
            }
        }
        return text;
    }

    // The first Text event whose run contains `fragment`, or nullptr.
    const Event* RunContaining(std::string_view fragment) const
    {
        for (const Event& event : events_)
            if (event.kind == Event::Kind::Text && event.text.find(fragment) != std::string::npos)
                return &event;
        return nullptr;
    }

    // The paragraph format of the paragraph whose text contains `fragment`, or nullptr.
    const ParagraphFormat* ParagraphContaining(std::string_view fragment) const
    {
        std::string paragraphText;
        for (const Event& event : events_) {
            if (event.kind == Event::Kind::Text) paragraphText += event.text;
            if (event.kind == Event::Kind::ParagraphEnd || event.kind == Event::Kind::DocumentEnd) {
                if (paragraphText.find(fragment) != std::string::npos) return &event.paragraph;
                paragraphText.clear();
            }
        }
        return nullptr;
    }

private:
    void Add(Event::Kind kind, std::string_view text, const CharacterFormat& format)
    {
        Event& event = events_.emplace_back(
            Event{kind, std::string(text), format, std::string(format.fontFamily), {}});
        event.character.fontFamily = {}; // the reader's storage is gone once the reading ends
    }
    void AddParagraph(Event::Kind kind, const ParagraphFormat& format)
    {
        events_.push_back(Event{kind, {}, {}, {}, format});
    }

    std::vector<Event> events_;
};

} // namespace rtf::testing
