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
        DocumentEnd,
        TableBegin,
        RowBegin,
        CellBegin,
        CellEnd,
        RowEnd,
        TableEnd,
        Picture,
        LinkBegin,
        LinkEnd,
        NoteBegin,
        NoteEnd
    };
    Kind kind;
    std::string text;          // Text: the run's UTF-8; LinkBegin: the target; Picture: data
    CharacterFormat character; // Text, Tab, LineBreak, Picture (fontFamily points into `font`)
    std::string font;
    ParagraphFormat paragraph; // ParagraphEnd, DocumentEnd, CellEnd, NoteEnd
    TableGrid grid;            // TableBegin
    TableCell cell;            // CellBegin
    Picture picture;           // Picture (its data in `text`)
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
    void TableBegin(const TableGrid& grid) override { Add(Event::Kind::TableBegin).grid = grid; }
    void RowBegin() override { Add(Event::Kind::RowBegin); }
    void CellBegin(const TableCell& cell) override { Add(Event::Kind::CellBegin).cell = cell; }
    void CellEnd(const ParagraphFormat& format) override
    {
        AddParagraph(Event::Kind::CellEnd, format);
    }
    void RowEnd() override { Add(Event::Kind::RowEnd); }
    void TableEnd() override { Add(Event::Kind::TableEnd); }
    void PictureAt(const Picture& picture, const CharacterFormat& format) override
    {
        Event& event = Add(Event::Kind::Picture, picture.data, format);
        event.picture = picture;
        event.picture.data = {};
    }
    void LinkBegin(std::string_view target) override { Add(Event::Kind::LinkBegin, target); }
    void LinkEnd() override { Add(Event::Kind::LinkEnd); }
    void NoteBegin() override { Add(Event::Kind::NoteBegin); }
    void NoteEnd(const ParagraphFormat& format) override
    {
        AddParagraph(Event::Kind::NoteEnd, format);
    }

    const std::vector<Event>& Events() const noexcept { return events_; }

    // The text as one string: a paragraph end is "\n", a line break "\v", a tab "\t"; a
    // table's cells are "|" apart, each row ends in "\n"; a picture is "*", a link's text is
    // in "<>", and each note after the first starts a paragraph.
    std::string PlainText() const
    {
        std::string text;
        bool firstCell = true;
        Event::Kind previous = Event::Kind::DocumentEnd;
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
            case Event::Kind::RowBegin:
                firstCell = true;
                break;
            case Event::Kind::CellBegin:
                if (!firstCell) text += '|';
                firstCell = false;
                break;
            case Event::Kind::RowEnd:
                text += '\n';
                break;
            case Event::Kind::Picture:
                text += '*';
                break;
            case Event::Kind::LinkBegin:
                text += '<';
                break;
            case Event::Kind::LinkEnd:
                text += '>';
                break;
            case Event::Kind::NoteBegin:
                if (previous == Event::Kind::NoteEnd) text += '\n';
                break;
            case Event::Kind::DocumentEnd:
            case Event::Kind::TableBegin:
            case Event::Kind::CellEnd:
            case Event::Kind::TableEnd:
            case Event::Kind::NoteEnd:
                break;
            }
            previous = event.kind;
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
            if (event.kind == Event::Kind::ParagraphEnd || event.kind == Event::Kind::DocumentEnd ||
                event.kind == Event::Kind::CellEnd || event.kind == Event::Kind::NoteEnd) {
                if (paragraphText.find(fragment) != std::string::npos) return &event.paragraph;
                paragraphText.clear();
            }
        }
        return nullptr;
    }

    // The events of one kind, in order.
    std::vector<const Event*> OfKind(Event::Kind kind) const
    {
        std::vector<const Event*> found;
        for (const Event& event : events_)
            if (event.kind == kind) found.push_back(&event);
        return found;
    }

private:
    Event& Add(Event::Kind kind, std::string_view text = {}, const CharacterFormat& format = {})
    {
        Event& event = events_.emplace_back(
            Event{kind, std::string(text), format, std::string(format.fontFamily), {}, {}, {}, {}});
        event.character.fontFamily = {}; // the reader's storage is gone once the reading ends
        return event;
    }
    void AddParagraph(Event::Kind kind, const ParagraphFormat& format)
    {
        Add(kind).paragraph = format;
    }

    std::vector<Event> events_;
};

} // namespace rtf::testing
