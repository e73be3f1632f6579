#pragma once
// The rich-text view's plain text made straight from the reader, without building the
// view's document: the same bytes that the document's text gives, for rtfstrip, which has
// no window and needs no toolkit.

#include "DocumentSink.h"
#include "RecordedEvents.h"
#include "ViewCapacity.h"
#include "ViewInsertion.h"
#include "ViewTables.h"

#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Where the text goes, a piece at a time.
using ViewTextWriter = std::function<void(std::string_view)>;

// Loads bytes as the rich-text view does (as RTF, or else as plain Windows-1252 text) and
// writes the view's plain text: Windows-1252 ("?" for what the code page lacks), or UTF-8
// with nothing replaced when `utf8`. Throws EStreamError ("Erreur au chargement du flux")
// where the view's load fails: the text is beyond the capacity, or memory runs out.
// Nothing is written for a load that fails, but in one case, where this differs from the
// view: the text of a document whose text is not counted first (ViewLoad.cpp) is written as
// it is made, and should its tables' grids take it beyond the capacity (tens of millions of
// places, far beyond any real table) once a piece has gone out, the load fails part written
// where the view shows the bytes as plain text.
void WriteViewText(std::string_view bytes, bool utf8, const ViewTextWriter& write,
                   std::size_t capacityCharacters = kViewCapacityCharacters);

// The same text in one string.
std::string ViewText(std::string_view bytes, bool utf8,
                     std::size_t capacityCharacters = kViewCapacityCharacters);

// What the reader reports of a document, kept whole, with the view's plain text of it
// (Windows-1252): for a view that builds its document a part at a time.
class RecordedView
{
public:
    explicit RecordedView(std::size_t capacityCharacters) : capacity_(capacityCharacters) {}

    rtf::RecordedEvents events{rtf::RecordedEvents::WholeDocument{}};

    // Starts making the view's text on another thread; the events stay as they are until
    // it is made.
    void MakeText();
    // The view's text: the one made the first time, so that a copy of it is not kept, and
    // made again from the events after.
    std::string Text();
    // Waits for the text being made.
    void WaitForText() const
    {
        if (text_.valid()) text_.wait();
    }

private:
    std::size_t capacity_;
    std::future<std::string> text_;
};

// Reads RTF bytes into a recording of them; null when the document's text is beyond the
// capacity (the view then loads the bytes as plain text).
std::unique_ptr<RecordedView> RecordView(std::string_view bytes,
                                         std::size_t capacityCharacters = kViewCapacityCharacters);

// Builds the view's plain text from what the reader reports, following the view's document
// as it takes each event in: a paragraph end, a line break and each line end inside the
// text is CR LF (a CR and a LF as the view's insertions part them, ViewInsertion.h),
// nothing follows the last paragraph; tables as ViewTables.h says, a picture
// as one object character, notes as the paragraphs after the body that the reader makes of
// them. With no writer it only counts.
//
// Nothing is held back but the last piece: everything of a table's row up to a cell is known
// when the cell begins (the places before it are left to the grid, or spanned by cells of the
// rows above), so each cell's text goes out as it comes. What a table keeps is a place for
// each column of its grid, saying which cell of a row above spans it.
class ViewTextSink final : public rtf::DocumentSink
{
public:
    ViewTextSink(bool utf8, std::size_t capacityCharacters, const ViewTextWriter* write);

    void Text(std::string_view utf8, const rtf::CharacterFormat& format) override;
    void Tab(const rtf::CharacterFormat& format) override;
    void LineBreak(const rtf::CharacterFormat& format) override;
    void ParagraphEnd(const rtf::ParagraphFormat& format) override;
    void DocumentEnd(const rtf::ParagraphFormat& format) override;
    void TableBegin(const rtf::TableGrid& grid) override;
    void CellBegin(const rtf::TableCell& cell) override;
    void CellEnd(const rtf::ParagraphFormat& lastParagraph) override;
    void TableEnd() override;
    void PictureAt(const rtf::Picture& picture, const rtf::CharacterFormat& format) override;
    void LinkBegin(std::string_view target) override;
    void LinkEnd() override;
    void NoteBegin() override;
    void NoteEnd(const rtf::ParagraphFormat& lastParagraph) override;

    // The document's text went beyond the capacity: the view would hold none of it.
    bool OverCapacity() const noexcept { return count_.OverCapacity(); }
    // The characters of the view's document so far, and how many of them are the places of
    // tables' grids, which the view counts a character each however few bytes made them.
    std::size_t Characters() const noexcept { return count_.Characters(); }
    std::size_t GridPlaces() const noexcept { return gridPlaces_; }
    // Whether a piece of the text has gone to the writer already.
    bool Written() const noexcept { return written_; }
    // Writes what is left of the text.
    void WriteRest();

private:
    // A table whose text is being made: its grid, the place that its text has reached, and
    // for each column the cell of a row above that spans it, if any.
    struct Table
    {
        struct Span
        {
            int lastRow = -1; // the last row that the cell spans; none before it
            int column = 0;   // the cell's first column and how many it covers
            int columns = 1;
        };
        int rows = 0;
        int columns = 0;
        int row = 0;    // the row being told
        int column = 0; // its first place not yet walked
        ViewRowText text;
        std::vector<Span> spans;
    };

    // Text of one format, as the view's document takes it in.
    void Insert(std::string_view utf8, const rtf::CharacterFormat& format);
    // The view inserts what it holds of the text before anything else of the document:
    // the next text starts an insertion of its own.
    void EndInsertion() noexcept { crEndsInsertion_ = false; }
    void Character(char32_t c);
    void LineEnd()
    {
        out_ += "\r\n";
        blockEmpty_ = true;
    }
    // The places of the innermost table's current row from where its text has reached up to
    // `column`, with the cell `cell` at `column` if there is one.
    void WalkRow(Table& table, int column, const rtf::TableCell* cell);
    void EndRow(Table& table);
    // Whether the sink makes text: within the capacity, with a writer.
    bool Writing() const noexcept { return write_ != nullptr && !count_.OverCapacity(); }
    void WriteFullPiece();

    bool utf8_;
    const ViewTextWriter* write_;
    ViewCharacterCount count_;
    std::size_t gridPlaces_ = 0;
    bool written_ = false;
    std::string out_;

    ViewInsertion insertion_;
    ViewFormatRuns runs_;
    // The last insertion ended in a CR that a LF at the start of the next would join.
    bool crEndsInsertion_ = false;
    // The paragraph under the view's cursor has no character yet: a table put there leaves
    // it as an empty paragraph of its own, which gives no text.
    bool blockEmpty_ = true;
    // The tables being told, innermost last.
    std::vector<Table> tables_;
};
