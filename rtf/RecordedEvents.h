#pragma once
// What the reader reports of a part of the document that it cannot pass on yet (a table,
// reported once its last row is read; a note, shown after the body), kept to be told to
// the sink later in the same order; or, kept whole, a document that a view builds a part at
// a time. Kept small: a table may be most of a large document, so an event is a kind and an
// index, and a format equal to one of the last few is kept once.

#include "DocumentSink.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace rtf {

class RecordedEvents final : public DocumentSink
{
public:
    // What a part of the document holds: its marks, shapes and end have no place in a table's
    // cells or a note as the reader tells them, and its faces' names are the reader's own.
    RecordedEvents() = default;
    // The whole document, to be told once the reader is gone: its paragraphs' marks, shapes
    // and end too, and its faces' names kept with it.
    struct WholeDocument
    {
    };
    explicit RecordedEvents(WholeDocument) : whole_(true) {}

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
    void ParagraphMark(const CharacterFormat& format) override
    {
        if (whole_) Add(Kind::ParagraphMark, KeepFormat(format));
    }
    // A recorded part has no end of its own: the document's end is told to the sink directly.
    void DocumentEnd(const ParagraphFormat& format) override
    {
        if (!whole_) return ParagraphEnd(format);
        Add(Kind::DocumentEnd, KeepFormat(format));
    }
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
    void ShapeAt(const Shape& shape) override
    {
        if (!whole_) return;
        Add(Kind::Shape, shapes_.size());
        shapes_.push_back(shape);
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

    // Room made at once for the events of `bytes` of RTF, as few as the densest document
    // makes of so many, so that the kept events are not copied as they grow; memory that
    // is not written to takes no room, but a system may refuse to promise too much of it.
    void ReserveFor(std::size_t bytes)
    {
        bytes = std::min(bytes, kMostBytesReserved);
        events_.reserve(bytes / 8);
        bytes_.reserve(bytes);
        texts_.reserve(bytes / 16);
    }

    std::size_t Size() const noexcept { return events_.size(); }
    // The bytes of the events' texts, links' addresses and pictures.
    std::size_t KeptBytes() const noexcept { return bytes_.size(); }
    const std::vector<TableGrid>& Grids() const noexcept { return grids_; }
    bool Empty() const noexcept { return events_.empty(); }
    // Tells `sink` the events from `begin` up to `end`, in order.
    void ReplayInto(DocumentSink& sink, std::size_t begin, std::size_t end) const;
    void ReplayInto(DocumentSink& sink) const { ReplayInto(sink, 0, events_.size()); }
    // The end of the first part of the document that holds at least `bytes` of text and
    // pictures or `events` events: the event just after a paragraph's end outside tables and
    // notes, or inside a paragraph that runs on to four times as much; Size() when the
    // document ends first.
    std::size_t PartEnd(std::size_t bytes, std::size_t events) const noexcept;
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
        ParagraphMark,
        Shape,
        DocumentEnd,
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
    // Text goes back and forth between a few formats (a bold word, then the paragraph's own
    // format again): one of the last few kept is used again.
    static constexpr std::size_t kFormatsLookedBack = 4;
    static constexpr std::size_t kMostBytesReserved = std::size_t(256) << 20;
    template <class Format>
    std::uint32_t KeepFormatOf(std::vector<Format>& kept, const Format& format)
    {
        const std::size_t back = std::min(kept.size(), kFormatsLookedBack);
        for (std::size_t i = kept.size(); i > kept.size() - back; --i)
            if (kept[i - 1] == format) return static_cast<std::uint32_t>(i - 1);
        kept.push_back(format);
        return static_cast<std::uint32_t>(kept.size() - 1);
    }
    std::uint32_t KeepFormat(const CharacterFormat& format)
    {
        if (!whole_ || format.fontFamily.empty()) return KeepFormatOf(characterFormats_, format);
        CharacterFormat own = format;
        own.fontFamily = KeepFaceName(format.fontFamily);
        return KeepFormatOf(characterFormats_, own);
    }
    std::uint32_t KeepFormat(const ParagraphFormat& format)
    {
        return KeepFormatOf(paragraphFormats_, format);
    }
    // A face's name kept with the events, once for each name; the reader's own names stay
    // where they are while it reads, so the last one asked for is known by its address.
    std::string_view KeepFaceName(std::string_view name)
    {
        if (name.data() == lastFaceAsked_.data() && name.size() == lastFaceAsked_.size())
            return lastFaceKept_;
        lastFaceAsked_ = name;
        lastFaceKept_ = *faceNames_.emplace(name).first; // a set's elements stay where they are
        return lastFaceKept_;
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
    std::vector<Shape> shapes_;

    bool whole_ = false;
    std::unordered_set<std::string> faceNames_; // of a whole document's formats
    std::string_view lastFaceAsked_;
    std::string_view lastFaceKept_;
};

inline std::size_t RecordedEvents::PartEnd(std::size_t bytes, std::size_t events) const noexcept
{
    std::size_t held = 0;
    int depth = 0; // of tables and notes
    for (std::size_t i = 0; i < events_.size(); ++i) {
        switch (events_[i].kind) {
        case Kind::Text:
            held += texts_[events_[i].payload].text.size;
            break;
        case Kind::Picture:
            held += pictures_[events_[i].payload].data.size;
            break;
        case Kind::TableBegin:
        case Kind::NoteBegin:
            ++depth;
            break;
        case Kind::TableEnd:
        case Kind::NoteEnd:
            --depth;
            break;
        case Kind::ParagraphEnd:
            if (depth == 0 && (held >= bytes || i >= events)) return i + 1;
            break;
        default:
            break;
        }
        if (depth == 0 && (held / 4 >= bytes || i / 4 >= events)) return i + 1;
    }
    return events_.size();
}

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
        case Kind::ParagraphMark:
            sink.ParagraphMark(characterFormats_[event.payload]);
            break;
        case Kind::Shape:
            sink.ShapeAt(shapes_[event.payload]);
            break;
        case Kind::DocumentEnd:
            sink.DocumentEnd(paragraphFormats_[event.payload]);
            break;
        }
    }
}

} // namespace rtf
