#include "ViewText.h"

#include "Exceptions.h"
#include "LineBreaks.h"
#include "Messages.h"
#include "Reader.h"
#include "Utf8.h"
#include "ViewCharacters.h"
#include "ViewLoad.h"
#include "Windows1252.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The text goes to its writer in pieces of about this size.
constexpr std::size_t kPieceBytes = std::size_t(64) << 10;

// The character of the UTF-8 sequence at `at` (the reader's text is always well formed),
// moving `at` past it.
char32_t NextCharacter(std::string_view utf8, std::size_t& at) noexcept
{
    Utf8Decoder decoder;
    char32_t character = kReplacementCharacter;
    for (bool complete = false; !complete && at < utf8.size();)
        decoder.Feed(static_cast<unsigned char>(utf8[at++]), [&](char32_t c) {
            character = c;
            complete = true;
        });
    return character;
}

bool IsPlainAscii(unsigned char byte) noexcept
{
    return byte >= 0x20 && byte < 0x80;
}

// How many bytes from `at` are plain ASCII (IsPlainAscii), eight at a time while they are.
std::size_t PlainAsciiRun(std::string_view utf8, std::size_t at) noexcept
{
    const std::size_t start = at;
    constexpr std::uint64_t kEach = 0x0101010101010101u;
    for (std::uint64_t word = 0; at + 8 <= utf8.size(); at += 8) {
        std::memcpy(&word, utf8.data() + at, 8);
        // A byte of 0x80 or more, or one below 0x20 (which borrows from its high bit).
        if ((((word - 0x20 * kEach) & ~word) | word) & (0x80 * kEach)) break;
    }
    while (at < utf8.size() && IsPlainAscii(static_cast<unsigned char>(utf8[at])))
        ++at;
    return at - start;
}

void Write(const ViewTextWriter& write, std::string& piece)
{
    if (piece.empty()) return;
    write(piece);
    piece.clear();
}

// Bytes that are not RTF, as the view shows them: each byte a character of the code page,
// and a CR, a LF or a CR LF a line end.
void WritePlainText(std::string_view bytes, bool utf8, const ViewTextWriter& write)
{
    std::string piece;
    piece.reserve(kPieceBytes + 8);
    ForEachLine(
        bytes,
        [&](std::string_view line) {
            for (const char byte : line) {
                if (utf8 && static_cast<unsigned char>(byte) >= 0x80)
                    AppendUtf8(piece, windows1252::ToUnicode(static_cast<unsigned char>(byte)));
                else
                    piece.push_back(byte);
                if (piece.size() >= kPieceBytes) Write(write, piece);
            }
        },
        [&] {
            piece += "\r\n";
            if (piece.size() >= kPieceBytes) Write(write, piece);
        });
    Write(write, piece);
}

// The reader's text in the view, or false when the document's text is beyond the capacity
// and nothing has been written: the view then loads the bytes as plain text.
bool WriteRtfText(std::string_view bytes, bool utf8, const ViewTextWriter& write,
                  std::size_t capacityCharacters)
{
    ViewTextSink sink(utf8, capacityCharacters, &write);
    rtf::ReadRtf(bytes, sink);
    if (!sink.OverCapacity()) {
        sink.WriteRest();
        return true;
    }
    // Beyond the capacity with part of the text written: the load fails rather than mix
    // texts.
    if (sink.Written()) throw EStreamError(messages::kCannotLoadStream);
    return false;
}

} // namespace

void WriteViewText(std::string_view bytes, bool utf8, const ViewTextWriter& write,
                   std::size_t capacityCharacters)
{
    LoadAsTheView(
        bytes, capacityCharacters,
        [&](bool textMayFit) {
            return textMayFit && WriteRtfText(bytes, utf8, write, capacityCharacters);
        },
        [&] { WritePlainText(bytes, utf8, write); });
}

std::string ViewText(std::string_view bytes, bool utf8, std::size_t capacityCharacters)
{
    std::string text;
    WriteViewText(
        bytes, utf8, [&text](std::string_view piece) { text += piece; }, capacityCharacters);
    return text;
}

namespace {

std::string RecordedViewText(const rtf::RecordedEvents& events, std::size_t capacityCharacters)
{
    std::string text;
    const ViewTextWriter write = [&text](std::string_view piece) { text += piece; };
    ViewTextSink sink(false, capacityCharacters, &write);
    events.ReplayInto(sink);
    sink.WriteRest();
    return text;
}

} // namespace

void RecordedView::MakeText()
{
    text_ = std::async(std::launch::async, [this] { return RecordedViewText(events, capacity_); });
}

std::string RecordedView::Text()
{
    if (text_.valid()) return text_.get();
    return RecordedViewText(events, capacity_);
}

std::unique_ptr<RecordedView> RecordView(std::string_view bytes, std::size_t capacityCharacters)
{
    auto recorded = std::make_unique<RecordedView>(capacityCharacters);
    rtf::RecordedEvents& events = recorded->events;
    events.ReserveFor(bytes.size());
    rtf::ReadRtf(bytes, events);
    // The events make at most a character of each byte of their text and a few of each event
    // (a break, a picture, a note's paragraph), and the places of tables' grids: only a
    // document that may come near the capacity is counted before it is taken as RTF.
    std::size_t most = events.KeptBytes() + 4 * events.Size();
    for (const rtf::TableGrid& grid : events.Grids())
        most += ViewCharacterCount::GridPlaces(grid);
    if (most >= capacityCharacters) {
        ViewTextSink counter(false, capacityCharacters, nullptr);
        events.ReplayInto(counter);
        if (counter.OverCapacity()) return nullptr;
    }
    recorded->MakeText();
    return recorded;
}

ViewTextSink::ViewTextSink(bool utf8, std::size_t capacityCharacters, const ViewTextWriter* write)
    : utf8_(utf8), write_(write), count_(capacityCharacters)
{
    if (write_ != nullptr) out_.reserve(kPieceBytes + 8);
}

void ViewTextSink::Character(char32_t c)
{
    const bool crBefore = crEndsInsertion_;
    crEndsInsertion_ = false;
    switch (c) {
    case '\r':
        crEndsInsertion_ = true;
        LineEnd();
        return;
    case '\n':
        if (!crBefore) LineEnd();
        return;
    case kLineSeparator:
        out_ += "\r\n";
        blockEmpty_ = false;
        return;
    case kParagraphSeparator:
    case kBeginningOfFrame:
    case kEndOfFrame:
        LineEnd();
        return;
    default:
        break;
    }
    blockEmpty_ = false;
    AppendViewCharacter(out_, c, utf8_);
}

void ViewTextSink::Insert(std::string_view utf8, const rtf::CharacterFormat& ownFormat)
{
    // Most text is plain ASCII: one UTF-16 unit a byte.
    const std::size_t plain = PlainAsciiRun(utf8, 0);
    if (!count_.Reserve(plain + Utf16Length(utf8.substr(plain)))) return;
    const rtf::CharacterFormat& format = runs_.Shown(ownFormat);
    if (!insertion_.Joins(format) || ViewInsertion::GoesInApart(format)) EndInsertion();
    if (write_ == nullptr) return;
    for (std::size_t at = 0, run = plain; at < utf8.size(); run = PlainAsciiRun(utf8, at)) {
        if (run > 0) {
            out_.append(utf8.substr(at, run));
            at += run;
            crEndsInsertion_ = false;
            blockEmpty_ = false;
        }
        if (at < utf8.size()) Character(NextCharacter(utf8, at));
    }
    if (ViewInsertion::GoesInApart(format)) EndInsertion();
    WriteFullPiece();
}

void ViewTextSink::WriteFullPiece()
{
    if (out_.size() < kPieceBytes) return;
    written_ = true;
    Write(*write_, out_);
}

void ViewTextSink::WriteRest()
{
    if (write_ == nullptr || out_.empty()) return;
    written_ = true;
    Write(*write_, out_);
}

void ViewTextSink::Text(std::string_view utf8, const rtf::CharacterFormat& format)
{
    if (count_.OverCapacity() || utf8.empty()) return;
    Insert(utf8, format);
}

void ViewTextSink::Tab(const rtf::CharacterFormat& format)
{
    Insert("\t", format);
}

void ViewTextSink::LineBreak(const rtf::CharacterFormat& format)
{
    Insert("\u2028", format);
}

void ViewTextSink::ParagraphEnd(const rtf::ParagraphFormat&)
{
    runs_.ParagraphStarts();
    if (!count_.Reserve(1)) return;
    EndInsertion();
    if (write_ == nullptr) return;
    LineEnd();
    WriteFullPiece();
}

void ViewTextSink::DocumentEnd(const rtf::ParagraphFormat&)
{
    // The last paragraph has no end of its own: nothing follows its text.
}

void ViewTextSink::TableBegin(const rtf::TableGrid& grid)
{
    if (!count_.ReserveTable(grid)) return;
    gridPlaces_ += ViewCharacterCount::GridPlaces(grid);
    const int columns = int(grid.columnWidthsTwips.size());
    EndInsertion();
    if (!Writing()) return;
    // A table put in an empty paragraph leaves it empty before the table, giving no text;
    // a paragraph with text ends before the table.
    if (!blockEmpty_) LineEnd();
    Table& table = tables_.emplace_back();
    table.rows = grid.rows;
    table.columns = columns;
    table.spans.resize(std::size_t(std::max(columns, 0)));
    blockEmpty_ = true;
}

void ViewTextSink::WalkRow(Table& table, int column, const rtf::TableCell* cell)
{
    table.column = table.text.Walk(
        out_, table.column, column,
        [&](int place) {
            if (cell != nullptr && place == cell->column)
                return ViewGridPlace{true, true, cell->column, cell->columnSpan};
            const Table::Span& span = table.spans[std::size_t(place)];
            if (span.lastRow >= table.row)
                return ViewGridPlace{true, false, span.column, span.columns};
            return ViewGridPlace{false, false, place, 1};
        },
        // The cell's text comes as the reader tells it.
        [] {});
}

void ViewTextSink::EndRow(Table& table)
{
    WalkRow(table, table.columns, nullptr);
    table.text.End(out_);
    ++table.row;
    table.column = 0;
    WriteFullPiece();
}

void ViewTextSink::CellBegin(const rtf::TableCell& cell)
{
    runs_.ParagraphStarts();
    if (!Writing() || tables_.empty()) return;
    EndInsertion();
    Table& table = tables_.back();
    // The reader tells a table's cells row by row, by column, and each on the grid.
    if (cell.row < table.row || cell.row >= table.rows || cell.column >= table.columns) return;
    while (table.row < cell.row)
        EndRow(table);
    if (cell.column < table.column) return;
    WalkRow(table, cell.column + 1, &cell);
    // The view makes one cell of the places that the cell spans; those of the rows below
    // are its empty cell in each.
    const int columns = std::min(std::max(cell.columnSpan, 1), table.columns - cell.column);
    if (cell.rowSpan > 1)
        for (int c = cell.column; c < cell.column + columns; ++c)
            table.spans[std::size_t(c)] = {cell.row + cell.rowSpan - 1, cell.column, columns};
    blockEmpty_ = true;
}

void ViewTextSink::CellEnd(const rtf::ParagraphFormat&)
{
    if (!count_.OverCapacity()) EndInsertion();
}

void ViewTextSink::TableEnd()
{
    if (!Writing() || tables_.empty()) return;
    EndInsertion();
    Table& table = tables_.back();
    while (table.row < table.rows)
        EndRow(table);
    tables_.pop_back();
    // The paragraph after the table, empty yet.
    blockEmpty_ = true;
}

void ViewTextSink::PictureAt(const rtf::Picture&, const rtf::CharacterFormat&)
{
    // A picture is one character of the document, as an embedded object is in the view.
    if (!count_.Reserve(1)) return;
    EndInsertion();
    if (write_ == nullptr) return;
    Character(kObjectReplacementCharacter);
    WriteFullPiece();
}

void ViewTextSink::LinkBegin(std::string_view)
{
    // The text that follows takes the link: an insertion of its own.
    EndInsertion();
    insertion_.EndAtLink();
}

void ViewTextSink::LinkEnd()
{
    EndInsertion();
    insertion_.EndAtLink();
}

void ViewTextSink::NoteBegin()
{
    runs_.ParagraphStarts();
    if (count_.OverCapacity()) return;
    EndInsertion();
    if (count_.NoteBegin() && write_ != nullptr) {
        LineEnd();
        WriteFullPiece();
    }
}

void ViewTextSink::NoteEnd(const rtf::ParagraphFormat&)
{
    if (count_.OverCapacity()) return;
    EndInsertion();
    count_.NoteEnd();
}
