#pragma once
// The rich-text view's plain text made straight from the reader, without building the
// view's document: the same bytes that the document's text gives, for rtfstrip, which has
// no window and needs no toolkit.

#include "DocumentSink.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The most characters the view's document holds (a paragraph end counts as one, and a
// character beyond the Basic Multilingual Plane two, as in the document's own positions).
// Far above any ordinary document, and well inside the int positions of Qt's documents.
inline constexpr std::size_t kViewCapacityCharacters = std::size_t(1) << 28;

// Where the text goes, a piece at a time.
using ViewTextWriter = std::function<void(std::string_view)>;

// Loads bytes as the rich-text view does (as RTF, or else as plain Windows-1252 text) and
// writes the view's plain text: Windows-1252 ("?" for what the code page lacks), or UTF-8
// with nothing replaced when `utf8`. Throws EStreamError ("Erreur au chargement du flux")
// where the view's load fails: the text is beyond the capacity, or memory runs out.
// Nothing is written for a load that fails.
void WriteViewText(std::string_view bytes, bool utf8, const ViewTextWriter& write,
                   std::size_t capacityCharacters = kViewCapacityCharacters);

// The same text in one string.
std::string ViewText(std::string_view bytes, bool utf8,
                     std::size_t capacityCharacters = kViewCapacityCharacters);

// A character of the view's text in Windows-1252: what the code page lacks is "?", except
// the named spaces of RTF (spaces), its non-breaking hyphen (a hyphen) and its invisible
// joiners and direction marks (nothing).
void AppendViewCharacterWindows1252(std::string& out, char32_t character);

// Builds the view's plain text from what the reader reports, following the view's document
// as it takes each event in: a paragraph end, a line break and each line end inside the
// text is CR LF, nothing follows the last paragraph. With no writer it only counts.
class ViewTextSink final : public rtf::DocumentSink
{
public:
    ViewTextSink(bool utf8, std::size_t capacityCharacters, const ViewTextWriter* write);

    void Text(std::string_view utf8, const rtf::CharacterFormat& format) override;
    void Tab(const rtf::CharacterFormat& format) override;
    void LineBreak(const rtf::CharacterFormat& format) override;
    void ParagraphEnd(const rtf::ParagraphFormat& format) override;
    void DocumentEnd(const rtf::ParagraphFormat& format) override;

    // The document's text went beyond the capacity: the view would hold none of it.
    bool OverCapacity() const noexcept { return overCapacity_; }
    // Whether a piece of the text has gone to the writer already.
    bool Written() const noexcept { return written_; }
    // Writes what is left of the text.
    void WriteRest();

private:
    // One insertion of text into the view's document, in one format.
    void Insert(std::string_view utf8, const rtf::CharacterFormat& format);
    // The view's document takes text of one format in as one insertion, and only inside one
    // does a CR followed by LF make a single line end.
    // False when the text starts an insertion of its own.
    bool JoinsLastInsertion(const rtf::CharacterFormat& format);
    bool Reserve(std::size_t characters) noexcept;
    void Character(char32_t c);
    void LineEnd() { out_ += "\r\n"; }
    void WriteFullPiece();

    bool utf8_;
    std::size_t capacity_;
    const ViewTextWriter* write_;
    std::size_t characters_ = 0;
    bool overCapacity_ = false;
    bool written_ = false;
    std::string out_;

    // The format of the insertion that text joins, if it joins one.
    rtf::CharacterFormat lastFormat_;
    std::string lastFontFamily_;
    bool haveLastFormat_ = false;
    // The last insertion ended in a CR that a LF at the start of the next would join.
    bool crEndsInsertion_ = false;
};
