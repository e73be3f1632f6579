#pragma once
// What the reader reports of a part of the document that it cannot pass on yet (a table's
// cell, whose table is reported once its last row is read; a note, shown after the body),
// kept to be told to the sink later in the same order.

#include "DocumentSink.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rtf {

class RecordedEvents final : public DocumentSink
{
public:
    void Text(std::string_view utf8, const CharacterFormat& format) override
    {
        Add(Kind::Text, format).text = Keep(utf8);
    }
    void Tab(const CharacterFormat& format) override { Add(Kind::Tab, format); }
    void LineBreak(const CharacterFormat& format) override { Add(Kind::LineBreak, format); }
    void ParagraphEnd(const ParagraphFormat& format) override
    {
        Add(Kind::ParagraphEnd).paragraph = format;
    }
    // A recorded part has no end of its own: the document's end is told to the sink directly.
    void DocumentEnd(const ParagraphFormat& format) override { ParagraphEnd(format); }
    void TableBegin(const TableGrid& grid) override
    {
        Add(Kind::TableBegin).grid = grids_.size();
        grids_.push_back(grid);
    }
    void RowBegin() override { Add(Kind::RowBegin); }
    void CellBegin(const TableCell& cell) override { Add(Kind::CellBegin).cell = cell; }
    void CellEnd(const ParagraphFormat& lastParagraph) override
    {
        Add(Kind::CellEnd).paragraph = lastParagraph;
    }
    void RowEnd() override { Add(Kind::RowEnd); }
    void TableEnd() override { Add(Kind::TableEnd); }
    void PictureAt(const Picture& picture, const CharacterFormat& format) override
    {
        Event& event = Add(Kind::Picture, format);
        event.picture = picture;
        event.text = Keep(picture.data);
    }
    void LinkBegin(std::string_view target) override { Add(Kind::LinkBegin).text = Keep(target); }
    void LinkEnd() override { Add(Kind::LinkEnd); }
    void NoteBegin() override { Add(Kind::NoteBegin); }
    void NoteEnd(const ParagraphFormat& lastParagraph) override
    {
        Add(Kind::NoteEnd).paragraph = lastParagraph;
    }

    bool Empty() const noexcept { return events_.empty(); }
    // Tells `sink` everything recorded, in order.
    void ReplayInto(DocumentSink& sink) const;
    // Tells `sink` everything recorded then forgets it, keeping the storage for the next part.
    void MoveInto(DocumentSink& sink)
    {
        ReplayInto(sink);
        Clear();
    }
    void Clear() noexcept
    {
        events_.clear();
        bytes_.clear();
        grids_.clear();
    }

private:
    enum class Kind : std::uint8_t
    {
        Text,
        Tab,
        LineBreak,
        ParagraphEnd,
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
        NoteEnd,
    };
    struct Span
    {
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    struct Event
    {
        Kind kind;
        CharacterFormat character; // fontFamily points into the reader's font table
        ParagraphFormat paragraph;
        Span text; // Text, LinkBegin, Picture: bytes in bytes_
        TableCell cell;
        Picture picture;
        std::size_t grid = 0;
    };

    Event& Add(Kind kind, const CharacterFormat& format = {})
    {
        Event& event = events_.emplace_back();
        event.kind = kind;
        event.character = format;
        return event;
    }
    Span Keep(std::string_view bytes)
    {
        const Span span{bytes_.size(), bytes.size()};
        bytes_.append(bytes);
        return span;
    }
    std::string_view Bytes(Span span) const noexcept
    {
        return std::string_view(bytes_).substr(span.offset, span.size);
    }

    std::vector<Event> events_;
    std::string bytes_; // the text of every event, one after the other
    std::vector<TableGrid> grids_;
};

inline void RecordedEvents::ReplayInto(DocumentSink& sink) const
{
    for (const Event& event : events_) {
        switch (event.kind) {
        case Kind::Text:
            sink.Text(Bytes(event.text), event.character);
            break;
        case Kind::Tab:
            sink.Tab(event.character);
            break;
        case Kind::LineBreak:
            sink.LineBreak(event.character);
            break;
        case Kind::ParagraphEnd:
            sink.ParagraphEnd(event.paragraph);
            break;
        case Kind::TableBegin:
            sink.TableBegin(grids_[event.grid]);
            break;
        case Kind::RowBegin:
            sink.RowBegin();
            break;
        case Kind::CellBegin:
            sink.CellBegin(event.cell);
            break;
        case Kind::CellEnd:
            sink.CellEnd(event.paragraph);
            break;
        case Kind::RowEnd:
            sink.RowEnd();
            break;
        case Kind::TableEnd:
            sink.TableEnd();
            break;
        case Kind::Picture: {
            Picture picture = event.picture;
            picture.data = Bytes(event.text);
            sink.PictureAt(picture, event.character);
            break;
        }
        case Kind::LinkBegin:
            sink.LinkBegin(Bytes(event.text));
            break;
        case Kind::LinkEnd:
            sink.LinkEnd();
            break;
        case Kind::NoteBegin:
            sink.NoteBegin();
            break;
        case Kind::NoteEnd:
            sink.NoteEnd(event.paragraph);
            break;
        }
    }
}

} // namespace rtf
