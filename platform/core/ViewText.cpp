#include "ViewText.h"

#include "Exceptions.h"
#include "Messages.h"
#include "Reader.h"
#include "Utf8.h"
#include "Windows1252.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// The text goes to its writer in pieces of about this size.
constexpr std::size_t kPieceBytes = std::size_t(64) << 10;

// What the view's document makes a line end of, wherever it meets them in inserted text:
// its own paragraph and line separators, and its marks around a frame.
constexpr char32_t kLineSeparator = 0x2028;
constexpr char32_t kParagraphSeparator = 0x2029;
constexpr char32_t kBeginningOfFrame = 0xFDD0;
constexpr char32_t kEndOfFrame = 0xFDD1;
// What a picture is in the view's text, as an embedded object is.
constexpr char32_t kObjectReplacementCharacter = 0xFFFC;

constexpr bool IsContinuationByte(unsigned char byte) noexcept
{
    return (byte & 0xC0) == 0x80;
}

// The length of UTF-8 text in the view's positions: UTF-16 code units.
std::size_t Utf16Length(std::string_view utf8) noexcept
{
    std::size_t units = 0;
    for (const unsigned char byte : utf8)
        units += !IsContinuationByte(byte) + (byte >= 0xF0);
    return units;
}

// The character of a UTF-8 sequence at `at` (the reader's text is always well formed),
// moving `at` past it.
char32_t NextCharacter(std::string_view utf8, std::size_t& at) noexcept
{
    const auto lead = static_cast<unsigned char>(utf8[at++]);
    if (lead < 0x80) return lead;
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t c = lead & (0x7F >> length);
    for (int k = 1; k < length && at < utf8.size(); ++k)
        c = (c << 6) | (static_cast<unsigned char>(utf8[at++]) & 0x3F);
    return c;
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
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i++]);
        if (byte == '\r' || byte == '\n') {
            if (byte == '\r' && i < bytes.size() && bytes[i] == '\n') ++i;
            piece += "\r\n";
        } else if (utf8 && byte >= 0x80) {
            AppendUtf8(piece, windows1252::ToUnicode(byte));
        } else {
            piece.push_back(char(byte));
        }
        if (piece.size() >= kPieceBytes) Write(write, piece);
    }
    Write(write, piece);
}

// Whether the document's text can be written as it is made, without measuring it first. What
// the reader reports has no more characters than the bytes it reads, but for the places of
// tables' grids (a character each in the view's document, however few bytes made them) and
// footnote marks past the millionth note. Text whose bytes take up to three quarters of the
// capacity is written as it comes: it goes beyond the capacity only with grids of more
// places than a quarter of the capacity, far beyond any real table, and then, if a piece of
// it has gone out, the load fails (below) where the view would show the bytes as plain text.
bool WrittenAsItComes(std::size_t bytes, std::size_t capacityCharacters) noexcept
{
    return bytes <= capacityCharacters - capacityCharacters / 4;
}

// The reader's text in the view, or false when the document's text is beyond the capacity
// and nothing has been written: the view then loads the bytes as plain text.
bool WriteRtfText(std::string_view bytes, bool utf8, const ViewTextWriter& write,
                  std::size_t capacityCharacters)
{
    if (!WrittenAsItComes(bytes.size(), capacityCharacters)) {
        // Near the capacity the text is measured before any of it is written, so that a
        // load that fails writes nothing.
        ViewTextSink counter(utf8, capacityCharacters, nullptr);
        rtf::ReadRtf(bytes, counter);
        if (counter.OverCapacity()) return false;
    }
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

void AppendViewCharacterWindows1252(std::string& out, char32_t character)
{
    switch (character) {
    case 0x2002: // \enspace
    case 0x2003: // \emspace
    case 0x2005: // \qmspace
        out.push_back(' ');
        return;
    case 0x2011: // \_
        out.push_back('-');
        return;
    case 0x200C: // \zwnj
    case 0x200D: // \zwj
    case 0x200E: // \ltrmark
    case 0x200F: // \rtlmark
        return;
    // A picture is one character, as an embedded object is in the rich edit control's text,
    // and the control's 8-bit text gives a space for it: the converter's pane then shows a
    // gap where the picture stands, not a "?" that would read as a character lost.
    case 0xFFFC:
        out.push_back(' ');
        return;
    default:
        break;
    }
    const int byte = windows1252::FromUnicode(character);
    out.push_back(byte < 0 ? '?' : char(byte));
}

void WriteViewText(std::string_view bytes, bool utf8, const ViewTextWriter& write,
                   std::size_t capacityCharacters)
{
    // Running out of memory is the view's load failing, which it reports as a stream error.
    try {
        if (rtf::LooksLikeRtf(bytes) && WriteRtfText(bytes, utf8, write, capacityCharacters))
            return;
        // One byte is one character of the code page, so the size is known before decoding.
        if (bytes.size() > capacityCharacters) throw EStreamError(messages::kCannotLoadStream);
        WritePlainText(bytes, utf8, write);
    } catch (const std::bad_alloc&) {
        throw EStreamError(messages::kCannotLoadStream);
    }
}

std::string ViewText(std::string_view bytes, bool utf8, std::size_t capacityCharacters)
{
    std::string text;
    WriteViewText(
        bytes, utf8, [&text](std::string_view piece) { text += piece; }, capacityCharacters);
    return text;
}

ViewTextSink::ViewTextSink(bool utf8, std::size_t capacityCharacters, const ViewTextWriter* write)
    : utf8_(utf8), capacity_(capacityCharacters), write_(write)
{
    if (write_ != nullptr) out_.reserve(kPieceBytes + 8);
}

bool ViewTextSink::Reserve(std::size_t characters) noexcept
{
    if (overCapacity_ || capacity_ - characters_ < characters) {
        overCapacity_ = true;
        return false;
    }
    characters_ += characters;
    return true;
}

bool ViewTextSink::JoinsLastInsertion(const rtf::CharacterFormat& format)
{
    if (haveLastFormat_ && format == lastFormat_) return true;
    lastFormat_ = format;
    // The reader's string may not outlive this call: keep a copy of the face's name.
    lastFontFamily_.assign(format.fontFamily);
    lastFormat_.fontFamily = lastFontFamily_;
    haveLastFormat_ = true;
    return false;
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
    if (utf8_)
        AppendUtf8(out_, c);
    else
        AppendViewCharacterWindows1252(out_, c);
}

void ViewTextSink::Insert(std::string_view utf8, const rtf::CharacterFormat& format)
{
    // Most text is plain ASCII: one UTF-16 unit a byte.
    const std::size_t plain = PlainAsciiRun(utf8, 0);
    if (!Reserve(plain + Utf16Length(utf8.substr(plain)))) return;
    // Text in the format of the text before it joins its insertion, except under word
    // underlining, where the view inserts the words and the spaces between them apart.
    if (!JoinsLastInsertion(format) || format.underline == rtf::Underline::Words) EndInsertion();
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
    if (format.underline == rtf::Underline::Words) EndInsertion();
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
    if (overCapacity_ || utf8.empty()) return;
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
    if (!Reserve(1)) return;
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
    const int columns = int(grid.columnWidthsTwips.size());
    // Each place of the grid is a paragraph of the view's document, and the table's end one
    // more.
    const std::size_t places = std::size_t(grid.rows) * std::size_t(columns);
    if (!Reserve(places + 1)) return;
    gridPlaces_ += places;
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
    if (!overCapacity_) EndInsertion();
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
    if (!Reserve(1)) return;
    EndInsertion();
    if (write_ == nullptr) return;
    Character(kObjectReplacementCharacter);
    WriteFullPiece();
}

void ViewTextSink::LinkBegin(std::string_view)
{
    // The text that follows takes the link: an insertion of its own.
    EndInsertion();
    haveLastFormat_ = false;
}

void ViewTextSink::LinkEnd()
{
    EndInsertion();
    haveLastFormat_ = false;
}

void ViewTextSink::NoteBegin()
{
    if (overCapacity_) return;
    EndInsertion();
    // A note after another starts a paragraph of its own.
    if (afterNote_ && Reserve(1) && write_ != nullptr) {
        LineEnd();
        WriteFullPiece();
    }
    afterNote_ = false;
}

void ViewTextSink::NoteEnd(const rtf::ParagraphFormat&)
{
    if (overCapacity_) return;
    EndInsertion();
    afterNote_ = true;
}
