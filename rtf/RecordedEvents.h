#pragma once
// What the reader reports of a part of the document that it cannot pass on yet (a table,
// reported once its last row is read; a note, shown after the body), kept to be told to
// the sink later in the same order. Kept small: a table may be most of a large document,
// so an event is a kind and an index, and a format equal to the one before is kept once.

#include "DocumentSink.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtf {

class RecordedEvents final : public DocumentSink
{
public:
    void Text(std::string_view utf8, const CharacterFormat& format) override
    {
        Add(Kind::Text, texts_.size());
        texts_.push_back({Keep(utf8), KeepFormat(format)});
    }
    void Tab(const CharacterFormat& format) override { Add(Kind::Tab, KeepFormat(format)); }
    void LineBreak(const CharacterFormat& format) override
    {
        Add(Kind::LineBreak, KeepFormat(format));
    }
    void ParagraphEnd(const ParagraphFormat& format) override
    {
        Add(Kind::ParagraphEnd, KeepFormat(format));
    }
    // A recorded part has no end of its own: the document's end is told to the sink directly.
    void DocumentEnd(const ParagraphFormat& format) override { ParagraphEnd(format); }
    void TableBegin(const TableGrid& grid) override
    {
        Add(Kind::TableBegin, grids_.size());
        grids_.push_back(grid);
    }
    void RowBegin() override { Add(Kind::RowBegin, 0); }
    void CellBegin(const TableCell& cell) override
    {
        Add(Kind::CellBegin, cells_.size());
        cells_.push_back(cell);
    }
    void CellEnd(const ParagraphFormat& lastParagraph) override
    {
        Add(Kind::CellEnd, KeepFormat(lastParagraph));
    }
    void RowEnd() override { Add(Kind::RowEnd, 0); }
    void TableEnd() override { Add(Kind::TableEnd, 0); }
    void PictureAt(const Picture& picture, const CharacterFormat& format) override
    {
        Add(Kind::Picture, pictures_.size());
        pictures_.push_back({picture, Keep(picture.data), KeepFormat(format)});
    }
    void LinkBegin(std::string_view target) override
    {
        Add(Kind::LinkBegin, texts_.size());
        texts_.push_back({Keep(target), 0});
    }
    void LinkEnd() override { Add(Kind::LinkEnd, 0); }
    void NoteBegin() override { Add(Kind::NoteBegin, 0); }
    void NoteEnd(const ParagraphFormat& lastParagraph) override
    {
        Add(Kind::NoteEnd, KeepFormat(lastParagraph));
    }

    std::size_t Size() const noexcept { return events_.size(); }
    bool Empty() const noexcept { return events_.empty(); }
    // Tells `sink` the events from `begin` up to `end`, in order.
    void ReplayInto(DocumentSink& sink, std::size_t begin, std::size_t end) const;
    void ReplayInto(DocumentSink& sink) const { ReplayInto(sink, 0, events_.size()); }
    // The format of event `index`, a paragraph's end of some kind.
    const ParagraphFormat& ParagraphFormatOf(std::size_t index) const
    {
        return paragraphFormats_[events_[index].payload];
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
    struct Event
    {
        Kind kind;
        std::uint32_t payload; // an index into the vector of the kind's data
    };
    struct Span
    {
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    struct TextData
    {
        Span text;
        std::uint32_t format; // fontFamily points into the reader's font table
    };
    struct PictureData
    {
        Picture picture;
        Span data;
        std::uint32_t format;
    };

    void Add(Kind kind, std::size_t payload)
    {
        events_.push_back({kind, static_cast<std::uint32_t>(payload)});
    }
    Span Keep(std::string_view bytes)
    {
        const Span span{bytes_.size(), bytes.size()};
        bytes_.append(bytes);
        return span;
    }
    std::uint32_t KeepFormat(const CharacterFormat& format)
    {
        if (characterFormats_.empty() || !(characterFormats_.back() == format))
            characterFormats_.push_back(format);
        return static_cast<std::uint32_t>(characterFormats_.size() - 1);
    }
    std::uint32_t KeepFormat(const ParagraphFormat& format)
    {
        if (paragraphFormats_.empty() || !(paragraphFormats_.back() == format))
            paragraphFormats_.push_back(format);
        return static_cast<std::uint32_t>(paragraphFormats_.size() - 1);
    }
    std::string_view Bytes(Span span) const noexcept
    {
        return std::string_view(bytes_).substr(span.offset, span.size);
    }

    std::vector<Event> events_;
    std::string bytes_; // the text of every event, one after the other
    std::vector<TextData> texts_;
    std::vector<CharacterFormat> characterFormats_;
    std::vector<ParagraphFormat> paragraphFormats_;
    std::vector<TableGrid> grids_;
    std::vector<TableCell> cells_;
    std::vector<PictureData> pictures_;
};

inline void RecordedEvents::ReplayInto(DocumentSink& sink, std::size_t begin, std::size_t end) const
{
    for (std::size_t i = begin; i < end; ++i) {
        const Event& event = events_[i];
        switch (event.kind) {
        case Kind::Text: {
            const TextData& text = texts_[event.payload];
            sink.Text(Bytes(text.text), characterFormats_[text.format]);
            break;
        }
        case Kind::Tab:
            sink.Tab(characterFormats_[event.payload]);
            break;
        case Kind::LineBreak:
            sink.LineBreak(characterFormats_[event.payload]);
            break;
        case Kind::ParagraphEnd:
            sink.ParagraphEnd(paragraphFormats_[event.payload]);
            break;
        case Kind::TableBegin:
            sink.TableBegin(grids_[event.payload]);
            break;
        case Kind::RowBegin:
            sink.RowBegin();
            break;
        case Kind::CellBegin:
            sink.CellBegin(cells_[event.payload]);
            break;
        case Kind::CellEnd:
            sink.CellEnd(paragraphFormats_[event.payload]);
            break;
        case Kind::RowEnd:
            sink.RowEnd();
            break;
        case Kind::TableEnd:
            sink.TableEnd();
            break;
        case Kind::Picture: {
            const PictureData& data = pictures_[event.payload];
            Picture picture = data.picture;
            picture.data = Bytes(data.data);
            sink.PictureAt(picture, characterFormats_[data.format]);
            break;
        }
        case Kind::LinkBegin:
            sink.LinkBegin(Bytes(texts_[event.payload].text));
            break;
        case Kind::LinkEnd:
            sink.LinkEnd();
            break;
        case Kind::NoteBegin:
            sink.NoteBegin();
            break;
        case Kind::NoteEnd:
            sink.NoteEnd(paragraphFormats_[event.payload]);
            break;
        }
    }
}

} // namespace rtf
