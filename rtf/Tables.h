#pragma once
// Tables: the rows' definitions (\trowd, \cellx and the cell words before each \cellx) and
// the builder that sits between the run writer and the sink. Text at table depth N goes into
// the open cell of the Nth table; a table is reported whole once the text leaves it, with a
// grid made of every cell edge of its rows and the merged cells resolved into spans.

#include "ColorTable.h"
#include "ControlWords.h"
#include "DocumentSink.h"
#include "RecordedEvents.h"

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

struct CellDefinition
{
    int rightEdgeTwips = 0;
    CellMerge horizontal = CellMerge::None;
    CellMerge vertical = CellMerge::None;
    CellAlignment verticalAlignment = CellAlignment::Top;
    std::optional<Color> shading;
    Borders borders;
    friend bool operator==(const CellDefinition&, const CellDefinition&) = default;
};

struct RowDefinition
{
    int leftTwips = 0; // \trleft
    int gapTwips = 0;  // \trgaph
    std::vector<CellDefinition> cells;
    friend bool operator==(const RowDefinition&, const RowDefinition&) = default;
};

// The words of a row's definition, as the reader meets them.
class RowDefinitionReader
{
public:
    // True when `word` belongs to a row's definition (and was taken).
    bool OnWord(ControlWord word, int parameter, const ColorTable& colors);
    // The definition written since the last \trowd, once: a row claims it.
    std::optional<RowDefinition> TakeNew();
    // The borders of the cell whose \cellx has not come yet, which the border words describe.
    Borders& PendingCellBorders() noexcept { return cell_.borders; }

private:
    RowDefinition definition_;
    bool fresh_ = false;
    CellDefinition cell_; // the cell whose \cellx has not come yet
};

// Tables nested in tables cost the view dearly: Qt lays out a table's cells twice (once at
// an unbounded width to find the columns, once at the real one), and so every table inside
// them, so that what lies d tables deep is laid out 2^d times; and a table is laid out whole,
// where the body is laid out as it comes into sight. Each outermost table has a budget of
// layouts: past it, what is left of the table reads as body text, as a word processor turns
// a table into text (a cell's end a tab, a row's end the end of a paragraph).
// Weights, in bytes of text laid out once, as measured in the view: a paragraph costs as much
// as 16 bytes, a cell (with its paragraph) 64.
inline constexpr int kParagraphLayoutWeight = 16;
inline constexpr int kCellLayoutWeight = 64;
// Large enough for the tables that word processors write, small enough that the worst table
// within it (of short cells, of short paragraphs in one cell, or of long text) lays out in the
// view while its user waits.
inline constexpr std::uint64_t kTableLayoutBudget = std::uint64_t(3) << 19;

class TableBuilder final : public DocumentSink
{
public:
    TableBuilder(DocumentSink& out, RowDefinitionReader& definitions)
        : out_(out), definitions_(definitions)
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
        SpendOnContent(utf8.size(), &format).Text(utf8, format);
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
    // A cell's paragraphs keep the height of the text before them.
    void ParagraphMark(const CharacterFormat& format) override
    {
        if (levels_.empty()) out_.ParagraphMark(format);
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
    // outermost table's budget, and opens where it goes: the content that would overspend it is the
    // first flattened.
    DocumentSink& SpendOnContent(std::size_t weight, const CharacterFormat* format = nullptr)
    {
        Spend(weight);
        DocumentSink& target = OpenTarget();
        if (flat_ && format) flatFormat_ = *format;
        return target;
    }
    void Spend(std::size_t weight)
    {
        if (flat_ || levels_.empty()) return;
        spent_ += std::uint64_t(weight) << levels_.size();
        if (spent_ > kTableLayoutBudget) Flatten();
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
    // as body text.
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
    static void ReportCell(const Level& table, const ShownRows& shown, std::size_t row,
                           const ShownCell& cell, DocumentSink& to);

    DocumentSink& out_;
    RowDefinitionReader& definitions_;
    std::vector<std::unique_ptr<Level>> levels_;
    // The definition that a row at each depth takes when none was written for it.
    std::vector<RowDefinition> lastDefinitions_ = std::vector<RowDefinition>(kMaxTableDepth + 1);
    std::uint64_t spent_ = 0; // the layouts of the outermost table's content so far
    // Past the budget until the text leaves the outermost table.
    bool flat_ = false;
    bool cellEndHeld_ = false;
    bool flatParagraphOpen_ = false;
    CharacterFormat flatFormat_;    // a held cell end's tab takes the cell's last format
    ParagraphFormat flatParagraph_; // a row's end ends its paragraph in its last cell's format
};

} // namespace rtf
