#include "ViewText.h"

#include "Exceptions.h"
#include "Messages.h"
#include "Reader.h"
#include "Utf8.h"
#include "Windows1252.h"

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

// The reader's text in the view, or false when the document's text is beyond the capacity
// and nothing has been written: the view then loads the bytes as plain text.
bool WriteRtfText(std::string_view bytes, bool utf8, const ViewTextWriter& write,
                  std::size_t capacityCharacters)
{
    if (bytes.size() > capacityCharacters) {
        // The reader never reports more characters than it reads bytes, but past the
        // capacity the text may be too long for the view: it is measured before any of it
        // is written, so that a load that fails writes nothing.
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
    // Beyond the capacity with part of the text written: only when the reader gives more
    // characters than it reads, which it never does; the load fails rather than mix texts.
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
    case kParagraphSeparator:
    case kBeginningOfFrame:
    case kEndOfFrame:
        LineEnd();
        return;
    default:
        break;
    }
    if (utf8_)
        AppendUtf8(out_, c);
    else
        AppendViewCharacterWindows1252(out_, c);
}

void ViewTextSink::Insert(std::string_view utf8, const rtf::CharacterFormat& format)
{
    if (!Reserve(Utf16Length(utf8))) return;
    // Text in the format of the text before it joins its insertion, except under word
    // underlining, where the view inserts the words and the spaces between them apart.
    if (!JoinsLastInsertion(format) || format.underline == rtf::Underline::Words)
        crEndsInsertion_ = false;
    if (write_ == nullptr) return;
    for (std::size_t at = 0; at < utf8.size();) {
        if (IsPlainAscii(static_cast<unsigned char>(utf8[at]))) {
            const std::size_t start = at;
            while (at < utf8.size() && IsPlainAscii(static_cast<unsigned char>(utf8[at])))
                ++at;
            out_.append(utf8.substr(start, at - start));
            crEndsInsertion_ = false;
            continue;
        }
        Character(NextCharacter(utf8, at));
    }
    if (format.underline == rtf::Underline::Words) crEndsInsertion_ = false;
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
    crEndsInsertion_ = false;
    if (write_ == nullptr) return;
    LineEnd();
    WriteFullPiece();
}

void ViewTextSink::DocumentEnd(const rtf::ParagraphFormat&)
{
    // The last paragraph has no end of its own: nothing follows its text.
}
