#pragma once
// Tables: the rows' definitions (\trowd, \cellx and the cell words before each \cellx) and
// the builder that sits between the run writer and the sink. Text at table depth N goes into
// the open cell of the Nth table; a table is reported whole once the text leaves it, with a
// grid made of every cell edge of its rows and the merged cells resolved into spans.

#include "ColorTable.h"
#include "ControlWords.h"
#include "DocumentSink.h"
#include "RecordedEvents.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace rtf {

// Deeper nesting than word processors write (they stop well before) is read as this depth.
// It is kept low because a table's layout lays out the tables inside it again for each level
// above them: in the view each level costs twice the one below, so that a small file of deeply
// nested tables would hold the window for as long as its depth doubles.
inline constexpr int kMaxTableDepth = 6;

enum class CellMerge : std::uint8_t
{
    None,
    First,    // \clmgf, \clvmgf
    Continued // \clmrg, \clvmrg
};

// Padding words of a row or a cell, as written: each side's length and its units (3: twips;
// 0 or none: the side takes its padding from elsewhere). Sides: top, left, bottom, right.
struct PaddingWords
{
    std::array<int, 4> lengthTwips{};
    std::array<int, 4> units{};
    friend bool operator==(const PaddingWords&, const PaddingWords&) = default;
};

struct CellDefinition
{
    int rightEdgeTwips = 0;
    CellMerge horizontal = CellMerge::None;
    CellMerge vertical = CellMerge::None;
    CellAlignment verticalAlignment = CellAlignment::Top;
    std::optional<Color> shading;
    Borders borders;
    PaddingWords padding; // \clpad*, \clpadf*
    // Its padding and its row's height resolved, once its row's definition is complete.
    CellLayout layout;
    friend bool operator==(const CellDefinition&, const CellDefinition&) = default;
};

struct RowDefinition
{
    int leftTwips = 0;    // \trleft
    int gapTwips = 0;     // \trgaph
    int heightTwips = 0;  // \trrh
    PaddingWords padding; // \trpadd*, \trpaddf*
    std::vector<CellDefinition> cells;
    friend bool operator==(const RowDefinition&, const RowDefinition&) = default;
};

// The words of a row's definition, as the reader meets them.
class RowDefinitionReader
{
public:
    // True when the word of `entry` belongs to a row's definition (and was taken); its row
    // says what its parameter gives, and within what bounds.
    bool OnWord(const ControlWordEntry& entry, const Token& token, const ColorTable& colors);
    // The definition written since the last \trowd, once: a row claims it.
    std::optional<RowDefinition> TakeNew();
    // The borders of the cell whose \cellx has not come yet, which the border words describe.
    Borders& PendingCellBorders() noexcept { return cell_.borders; }

private:
    bool OnPaddingWord(ControlWord word, int value) noexcept;

    RowDefinition definition_;
    bool fresh_ = false;
    CellDefinition cell_; // the cell whose \cellx has not come yet
};

// Tables nested in tables cost the view dearly: Qt lays out a table's cells twice (once at
// an unbounded width to find the columns, once at the real one), and so every table inside
// them, so that what lies d tables deep is laid out 2^d times; and a table is laid out whole,
// where the body is laid out as it comes into sight. A document's tables have a budget of
// layouts: past it, what is left of the table being read, and every table after it, reads as
// body text, as a word processor turns a table into text (a cell's end a tab, a row's end the
// end of a paragraph).
// Weights, in bytes of text laid out once, as measured in the view: a paragraph costs as much
// as 16 bytes, a cell (with its paragraph) 64.
inline constexpr int kParagraphLayoutWeight = 16;
inline constexpr int kCellLayoutWeight = 64;
// A word too long for its line costs the view about its length squared, each of its lines found
// from the word's start: past this many bytes, each byte of a word weighs one more for each time
// as many bytes before it in the word.
inline constexpr int kLongWordBytesShift = 8;
// Large enough for the tables that word processors write, small enough that the worst tables
// within it (of short cells, of short paragraphs in one cell, or of long text) lay out in the
// view while its user waits.
inline constexpr std::uint64_t kTableLayoutBudget = std::uint64_t(3) << 19;

// The layouts spent on a document's tables. The body's tables and the notes' share one, spent
// in the order the reader meets them: the view lays out both.
class TableLayoutBudget
{
public:
    // False once the layouts spent so far overspend the budget.
    bool Spend(std::uint64_t layouts) noexcept
    {
        spent_ += layouts;
        return !Overspent();
    }
    bool Overspent() const noexcept { return spent_ > kTableLayoutBudget; }

private:
    std::uint64_t spent_ = 0;
};

// The view lays a table out whole at each step of its layout that reaches into the table, and
// a cell merged down again for each row that it spans: a table of many rows is reported as
// tables of at most this many rows, one under the other on the same grid, and a cell is
// merged down only within its piece.
inline constexpr std::size_t kRowsPerPiece = 32;

class TableBuilder final : public DocumentSink
{
public:
    TableBuilder(DocumentSink& out, RowDefinitionReader& definitions, TableLayoutBudget& budget)
        : out_(out), definitions_(definitions), budget_(budget)
    {
    }
    ~TableBuilder() override;

    // The text that follows is at `depth` (0: outside tables); tables deeper are complete.
    void Enter(int depth);
    // \cell: the innermost table's open cell is complete.
    void EndCell(const ParagraphFormat& lastParagraph);
    // \row: the innermost table's row is complete, with the definition written for it.
    void EndRow();

    void Text(std::string_view utf8, const CharacterFormat& format) override
    {
        SpendOnText(utf8, format).Text(utf8, format);
    }
    void Tab(const CharacterFormat& format) override { SpendOnContent(1, &format).Tab(format); }
    void LineBreak(const CharacterFormat& format) override
    {
        SpendOnContent(1, &format).LineBreak(format);
    }
    void ParagraphEnd(const ParagraphFormat& format) override
    {
        SpendOnContent(kParagraphLayoutWeight).ParagraphEnd(format);
        flatParagraphOpen_ = false;
    }
    // A cell's paragraphs keep the height of the text before them. In a flattened table the
    // mark follows the tab that a cell's end held back, so that its paragraph is the one judged
    // empty or not.
    void ParagraphMark(const CharacterFormat& format) override
    {
        if (flat_)
            FlatTarget().ParagraphMark(format);
        else if (levels_.empty())
            out_.ParagraphMark(format);
    }
    void DocumentEnd(const ParagraphFormat& format) override;
    void TableBegin(const TableGrid& grid) override { SpendOnContent(0).TableBegin(grid); }
    void RowBegin() override { SpendOnContent(0).RowBegin(); }
    void CellBegin(const TableCell& cell) override { SpendOnContent(0).CellBegin(cell); }
    void CellEnd(const ParagraphFormat& format) override
    {
        SpendOnContent(kCellLayoutWeight).CellEnd(format);
    }
    void RowEnd() override { SpendOnContent(0).RowEnd(); }
    void TableEnd() override { SpendOnContent(0).TableEnd(); }
    void PictureAt(const Picture& picture, const CharacterFormat& format) override
    {
        SpendOnContent(kParagraphLayoutWeight, &format).PictureAt(picture, format);
    }
    // The view draws no shape in a table's cell.
    void ShapeAt(const Shape& shape) override
    {
        if (levels_.empty() && !flat_) out_.ShapeAt(shape);
    }
    void LinkBegin(std::string_view target) override { OpenTarget().LinkBegin(target); }
    void LinkEnd() override { OpenTarget().LinkEnd(); }
    void NoteBegin() override { OpenTarget().NoteBegin(); }
    void NoteEnd(const ParagraphFormat& format) override { OpenTarget().NoteEnd(format); }

private:
    static constexpr std::size_t kNoEvent = ~std::size_t(0);
    // A cell's events are those of its table's record from `begin` up to `end`; the one at
    // `last`, if any, ended it with its last paragraph's format.
    struct Cell
    {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::size_t last = kNoEvent;
    };
    struct Row
    {
        std::size_t definition = 0; // in the table's definitions
        std::vector<Cell> cells;
    };
    struct Level
    {
        RecordedEvents events; // what the table's cells hold, one cell after the other
        std::vector<RowDefinition> definitions; // each kept once for the rows that share it
        std::vector<Row> rows;
        bool rowOpen = false;
        bool cellOpen = false;
    };

    // Where content goes, after opening the cells that it needs.
    DocumentSink& OpenTarget()
    {
        if (flat_) return FlatTarget();
        if (levels_.empty()) return out_;
        if (!levels_.back()->cellOpen) OpenCells();
        return levels_.back()->events;
    }
    // Spends the layouts of content of `weight` (in `format` if it is text) from the
    // document's budget, and opens where it goes: the content that would overspend it is the
    // first flattened.
    DocumentSink& SpendOnContent(std::size_t weight, const CharacterFormat* format = nullptr)
    {
        wordBytes_ = 0; // what is not text ends a word
        return SpendOn(weight, format);
    }
    DocumentSink& SpendOnText(std::string_view utf8, const CharacterFormat& format)
    {
        return SpendOn(flat_ || levels_.empty() ? 0 : TextWeight(utf8), &format);
    }
    // The weight of text in a table, its long words weighing more.
    std::size_t TextWeight(std::string_view utf8) noexcept;
    DocumentSink& SpendOn(std::size_t weight, const CharacterFormat* format)
    {
        Spend(weight);
        DocumentSink& target = OpenTarget();
        if (flat_ && format) flatFormat_ = *format;
        return target;
    }
    void Spend(std::size_t weight)
    {
        if (flat_ || levels_.empty()) return;
        if (!budget_.Spend(std::uint64_t(weight) << levels_.size())) Flatten();
    }
    // The body, for the content of a flattened table: the tab of a cell's end waits for what
    // follows, so that a row's end takes it away.
    DocumentSink& FlatTarget()
    {
        if (cellEndHeld_) {
            cellEndHeld_ = false;
            out_.Tab(flatFormat_);
        }
        flatParagraphOpen_ = true;
        return out_;
    }
    // Opens a row and a cell in every table that lacks one, outermost first, so that the
    // rows take the definitions in the order they were written.
    void OpenCells();
    void OpenRow(std::size_t depth);
    void SetDefinition(Level& level, Row& row, RowDefinition&& definition);
    void CloseTable();
    // Reports the tables open, as far as they go, and reads the rest of the outermost one
    // (or the whole of a table met past the budget) as body text.
    void Flatten();
    // The text leaves the flattened table: what it left open of a paragraph ends.
    void EndFlat();
    // Reports a table whole: its cells placed on the grid of its edges, merged across and
    // down, then each with its text.
    static void Report(const Level& table, DocumentSink& to);
    struct ShownCell; // a cell as it shows, with the cells merged into it
    using ShownRows = std::vector<std::vector<ShownCell>>;
    // Each row's cells between their edges, those that \clmrg merges into one as one, and
    // every edge of the table, sorted, in `edges`.
    static ShownRows ShownCells(const Level& table, std::vector<int>& edges);
    // The cells' columns on the grid of `edges`, and the grid.
    static TableGrid PlaceOnGrid(const Level& table, const std::vector<int>& edges,
                                 ShownRows& shown);
    // Cells that \clvmrg merges into the one above span its rows.
    static void MergeVertically(ShownRows& shown, std::size_t columns);
    // `row` of the table, in its piece that starts at `pieceStart`.
    static void ReportCell(const Level& table, const ShownRows& shown, std::size_t row,
                           std::size_t pieceStart, const ShownCell& cell, DocumentSink& to);

    DocumentSink& out_;
    RowDefinitionReader& definitions_;
    std::vector<std::unique_ptr<Level>> levels_;
    // The definition that a row at each depth takes when none was written for it.
    std::vector<RowDefinition> lastDefinitions_ = std::vector<RowDefinition>(kMaxTableDepth + 1);
    TableLayoutBudget& budget_;
    std::size_t wordBytes_ = 0; // of the word that the text in a table ends in
    // Past the budget until the text leaves the outermost table.
    bool flat_ = false;
    bool cellEndHeld_ = false;
    bool flatParagraphOpen_ = false;
    CharacterFormat flatFormat_;    // a held cell end's tab takes the cell's last format
    ParagraphFormat flatParagraph_; // a row's end ends its paragraph in its last cell's format
};

} // namespace rtf
