#include "Tables.h"

#include <algorithm>
#include <cstddef>

namespace rtf {
namespace {

// Word stops at 63 cells a row; past these a table is not laid out on a grid of its edges.
constexpr std::size_t kMaxCellsPerRow = 256;
constexpr std::size_t kMaxGridColumns = 256;
// A cell whose definition is missing (more \cell than \cellx) is this wide.
constexpr int kDefaultCellWidthTwips = 1440;

// The padding words: whose (the row's or the cell's), which side, and whether the length or
// its units.
struct PaddingWord
{
    ControlWord word;
    bool cell;
    std::size_t side; // top, left, bottom, right
    bool units;
};
constexpr PaddingWord kPaddingWords[] = {
    {ControlWord::RowPaddingTop, false, 0, false},
    {ControlWord::RowPaddingLeft, false, 1, false},
    {ControlWord::RowPaddingBottom, false, 2, false},
    {ControlWord::RowPaddingRight, false, 3, false},
    {ControlWord::RowPaddingUnitsTop, false, 0, true},
    {ControlWord::RowPaddingUnitsLeft, false, 1, true},
    {ControlWord::RowPaddingUnitsBottom, false, 2, true},
    {ControlWord::RowPaddingUnitsRight, false, 3, true},
    {ControlWord::CellPaddingTop, true, 0, false},
    {ControlWord::CellPaddingLeft, true, 1, false},
    {ControlWord::CellPaddingBottom, true, 2, false},
    {ControlWord::CellPaddingRight, true, 3, false},
    {ControlWord::CellPaddingUnitsTop, true, 0, true},
    {ControlWord::CellPaddingUnitsLeft, true, 1, true},
    {ControlWord::CellPaddingUnitsBottom, true, 2, true},
    {ControlWord::CellPaddingUnitsRight, true, 3, true},
};
constexpr int kTwipsUnits = 3;

// A side's padding: the cell's own if it gives one in twips, else its row's, else the gap
// between cells (\trgaph) at the left and right and none above and below, as Word pads cells.
CellPadding ResolvePadding(const RowDefinition& row, const PaddingWords& cell) noexcept
{
    std::array<int, 4> sides = {0, row.gapTwips, 0, row.gapTwips};
    for (std::size_t side = 0; side < sides.size(); ++side) {
        if (cell.units[side] == kTwipsUnits)
            sides[side] = cell.lengthTwips[side];
        else if (row.padding.units[side] == kTwipsUnits)
            sides[side] = row.padding.lengthTwips[side];
    }
    return {sides[0], sides[1], sides[2], sides[3]};
}

} // namespace

bool RowDefinitionReader::OnPaddingWord(ControlWord word, int value) noexcept
{
    for (const PaddingWord& row : kPaddingWords) {
        if (row.word != word) continue;
        PaddingWords& words = row.cell ? cell_.padding : definition_.padding;
        (row.units ? words.units : words.lengthTwips)[row.side] = value;
        return true;
    }
    return false;
}

bool RowDefinitionReader::OnWord(const ControlWordEntry& entry, const Token& token,
                                 const ColorTable& colors)
{
    const int value = ValueOfWord(entry, token);
    switch (entry.word) {
    case ControlWord::RowDefaults:
        definition_ = RowDefinition();
        cell_ = CellDefinition();
        fresh_ = true;
        return true;
    case ControlWord::CellRightEdge:
        if (definition_.cells.size() < kMaxCellsPerRow) {
            cell_.rightEdgeTwips = value;
            definition_.cells.push_back(cell_);
        }
        cell_ = CellDefinition();
        fresh_ = true; // a definition without its \trowd is still the row's
        return true;
    case ControlWord::RowLeft:
        definition_.leftTwips = value;
        return true;
    case ControlWord::RowGap:
        definition_.gapTwips = value;
        return true;
    case ControlWord::CellMergeFirst:
        cell_.horizontal = CellMerge::First;
        return true;
    case ControlWord::CellMerged:
        cell_.horizontal = CellMerge::Continued;
        return true;
    case ControlWord::CellVerticalMergeFirst:
        cell_.vertical = CellMerge::First;
        return true;
    case ControlWord::CellVerticalMerged:
        cell_.vertical = CellMerge::Continued;
        return true;
    case ControlWord::CellAlignTop:
        cell_.verticalAlignment = CellAlignment::Top;
        return true;
    case ControlWord::CellAlignCenter:
        cell_.verticalAlignment = CellAlignment::Center;
        return true;
    case ControlWord::CellAlignBottom:
        cell_.verticalAlignment = CellAlignment::Bottom;
        return true;
    case ControlWord::CellShading:
        cell_.shading = colors.Find(token.parameter);
        return true;
    case ControlWord::RowHeight:
        definition_.heightTwips = value;
        return true;
    case ControlWord::CellTextVertical:
        cell_.layout.verticalText = true;
        return true;
    default:
        return OnPaddingWord(entry.word, value);
    }
}

std::optional<RowDefinition> RowDefinitionReader::TakeNew()
{
    if (!fresh_) return std::nullopt;
    fresh_ = false;
    // The row's words may follow its cells': the cells' sizes are known only now.
    RowDefinition taken = definition_;
    for (CellDefinition& cell : taken.cells) {
        cell.layout.padding = ResolvePadding(taken, cell.padding);
        cell.layout.rowHeightTwips = taken.heightTwips;
    }
    return taken;
}

TableBuilder::~TableBuilder() = default;

std::size_t TableBuilder::TextWeight(std::string_view utf8) noexcept
{
    // The count is kept in a local: a store to the member could alias the bytes read, and
    // would be made for each byte of the text.
    std::size_t weight = utf8.size();
    std::size_t wordBytes = wordBytes_;
    for (const char c : utf8) {
        wordBytes = c == ' ' ? 0 : wordBytes + 1;
        weight += wordBytes >> kLongWordBytesShift;
    }
    wordBytes_ = wordBytes;
    return weight;
}

void TableBuilder::Enter(int depth)
{
    wordBytes_ = 0;
    const auto wanted = static_cast<std::size_t>(std::clamp(depth, 0, kMaxTableDepth));
    if (flat_) {
        if (wanted == 0) EndFlat();
        return;
    }
    if (levels_.empty() && wanted > 0 && budget_.Overspent()) {
        Flatten();
        return;
    }
    while (levels_.size() > wanted)
        CloseTable();
    while (levels_.size() < wanted)
        levels_.push_back(std::make_unique<Level>());
}

void TableBuilder::SetDefinition(Level& level, Row& row, RowDefinition&& definition)
{
    if (level.definitions.empty() || !(level.definitions.back() == definition))
        level.definitions.push_back(std::move(definition));
    row.definition = level.definitions.size() - 1;
}

void TableBuilder::OpenRow(std::size_t depth)
{
    Level& level = *levels_[depth];
    Row& row = level.rows.emplace_back();
    if (std::optional<RowDefinition> written = definitions_.TakeNew())
        SetDefinition(level, row, std::move(*written));
    else
        SetDefinition(level, row, RowDefinition(lastDefinitions_[depth + 1]));
    level.rowOpen = true;
}

void TableBuilder::OpenCells()
{
    for (std::size_t depth = 0; depth < levels_.size(); ++depth) {
        Level& level = *levels_[depth];
        if (level.cellOpen) continue;
        if (!level.rowOpen) OpenRow(depth);
        std::vector<Cell>& cells = level.rows.back().cells;
        // Past the most cells a row may have, the text goes on in its last cell.
        if (cells.size() < kMaxCellsPerRow) cells.push_back({level.events.Size(), 0, kNoEvent});
        level.cellOpen = true;
    }
}

void TableBuilder::DocumentEnd(const ParagraphFormat& format)
{
    if (flat_) {
        // The document's end ends the paragraph that the flattened table left open.
        flat_ = cellEndHeld_ = flatParagraphOpen_ = false;
    }
    Enter(0);
    out_.DocumentEnd(format);
}

void TableBuilder::EndFlat()
{
    if (cellEndHeld_ || flatParagraphOpen_) out_.ParagraphEnd(flatParagraph_);
    flat_ = cellEndHeld_ = flatParagraphOpen_ = false;
}

void TableBuilder::Flatten()
{
    while (!levels_.empty())
        CloseTable();
    flat_ = true;
    cellEndHeld_ = flatParagraphOpen_ = false;
}

void TableBuilder::EndCell(const ParagraphFormat& lastParagraph)
{
    if (levels_.empty()) Enter(1);
    if (flat_) {
        FlatTarget(); // an empty cell is a cell too
        flatParagraph_ = lastParagraph;
        cellEndHeld_ = true;
        return;
    }
    OpenTarget(); // an empty cell is a cell too
    Level& level = *levels_.back();
    Cell& cell = level.rows.back().cells.back();
    // The cell's last paragraph ends outside its events, unless the text goes on in this
    // cell (past the most cells a row may have): then it is a paragraph end like any other.
    cell.end = cell.last = level.events.Size();
    wordBytes_ = 0;
    level.events.ParagraphEnd(lastParagraph);
    level.cellOpen = false;
    // The cell that overspends the budget is still whole in its table.
    Spend(kCellLayoutWeight);
}

void TableBuilder::EndRow()
{
    if (levels_.empty()) Enter(1);
    if (flat_) {
        definitions_.TakeNew(); // the row's, not the next table's
        // The row whose last cell overspent the budget ended in its table.
        if (cellEndHeld_ || flatParagraphOpen_) out_.ParagraphEnd(flatParagraph_);
        cellEndHeld_ = flatParagraphOpen_ = false;
        return;
    }
    Level& level = *levels_.back();
    if (level.cellOpen) {
        // Text after the last \cell is a cell of its own.
        level.rows.back().cells.back().end = level.events.Size();
        level.cellOpen = false;
    }
    if (!level.rowOpen) OpenRow(levels_.size() - 1);
    Row& row = level.rows.back();
    // Writers give a row's definition before its cells, after them, or both (the later wins).
    if (std::optional<RowDefinition> written = definitions_.TakeNew())
        SetDefinition(level, row, std::move(*written));
    lastDefinitions_[levels_.size()] = level.definitions[row.definition];
    level.rowOpen = false;
}

void TableBuilder::CloseTable()
{
    std::unique_ptr<Level> level = std::move(levels_.back());
    levels_.pop_back();
    // A row never closed by \row is a row all the same, and its open cell a cell: no text
    // is lost.
    if (level->cellOpen) level->rows.back().cells.back().end = level->events.Size();
    if (level->rows.empty()) return;
    Report(*level, OpenTarget());
}

// A cell of a row as it shows: the cells that \clmrg merges into it are part of it.
struct TableBuilder::ShownCell
{
    int left = 0;
    int right = 0;
    const CellDefinition* definition = nullptr;
    const CellDefinition* rightmost = nullptr; // whose right border the cell takes
    std::size_t firstContent = 0;              // the row's cells whose text it shows
    std::size_t contents = 0;
    int column = 0;
    int columnSpan = 1;
    int rowSpan = 1;
    bool covered = false; // by a cell above it (\clvmrg)
};

void TableBuilder::Report(const Level& table, DocumentSink& to)
{
    std::vector<int> edges;
    ShownRows shown = ShownCells(table, edges);
    TableGrid grid = PlaceOnGrid(table, edges, shown);
    MergeVertically(shown, grid.columnWidthsTwips.size());
    // A long table shows as tables of its columns one under the other, a piece of rows each.
    for (std::size_t start = 0; start < table.rows.size(); start += kRowsPerPiece) {
        const std::size_t end = std::min(start + kRowsPerPiece, table.rows.size());
        grid.rows = int(end - start);
        grid.continuesAbove = start > 0;
        to.TableBegin(grid);
        for (std::size_t r = start; r < end; ++r) {
            to.RowBegin();
            for (const ShownCell& cell : shown[r])
                if (!cell.covered) ReportCell(table, shown, r, start, cell, to);
            to.RowEnd();
        }
        to.TableEnd();
    }
}

TableBuilder::ShownRows TableBuilder::ShownCells(const Level& table, std::vector<int>& edges)
{
    const std::vector<Row>& rows = table.rows;
    // Each row's cells between their edges, and every edge of the table.
    ShownRows shown(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const RowDefinition& definition = table.definitions[rows[r].definition];
        const std::size_t count = std::max(rows[r].cells.size(), definition.cells.size());
        int left = definition.leftTwips;
        edges.push_back(left);
        for (std::size_t i = 0; i < count; ++i) {
            static const CellDefinition kUndefined;
            const CellDefinition* cell =
                i < definition.cells.size() ? &definition.cells[i] : &kUndefined;
            const int right = std::max(i < definition.cells.size() ? cell->rightEdgeTwips
                                                                   : left + kDefaultCellWidthTwips,
                                       left + 1);
            edges.push_back(right);
            std::vector<ShownCell>& cells = shown[r];
            if (cell->horizontal == CellMerge::Continued && !cells.empty() &&
                cells.back().definition->horizontal != CellMerge::None) {
                cells.back().right = right;
                cells.back().rightmost = cell;
            } else {
                cells.push_back({left, right, cell, cell, i, 0});
            }
            if (i < rows[r].cells.size()) ++cells.back().contents;
            left = right;
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return shown;
}

TableGrid TableBuilder::PlaceOnGrid(const Level& table, const std::vector<int>& edges,
                                    ShownRows& shown)
{
    // A table of too many distinct edges is laid out a cell a column.
    const bool onGrid = edges.size() - 1 <= kMaxGridColumns;
    std::size_t columns = 1;
    for (std::vector<ShownCell>& cells : shown) {
        int next = 0;
        for (ShownCell& cell : cells) {
            if (onGrid) {
                cell.column =
                    int(std::lower_bound(edges.begin(), edges.end(), cell.left) - edges.begin());
                cell.columnSpan =
                    int(std::lower_bound(edges.begin(), edges.end(), cell.right) - edges.begin()) -
                    cell.column;
            } else {
                cell.column = next++;
            }
            columns = std::max(columns, std::size_t(cell.column + cell.columnSpan));
        }
    }
    const RowDefinition& first = table.definitions[table.rows.front().definition];
    TableGrid grid;
    grid.rows = int(table.rows.size());
    if (onGrid) {
        for (std::size_t k = 0; k + 1 < edges.size(); ++k)
            grid.columnWidthsTwips.push_back(edges[k + 1] - edges[k]);
        grid.leftIndentTwips = edges.front();
    } else {
        grid.columnWidthsTwips.assign(columns, kDefaultCellWidthTwips);
        grid.leftIndentTwips = first.leftTwips;
    }
    if (grid.columnWidthsTwips.empty()) grid.columnWidthsTwips.push_back(kDefaultCellWidthTwips);
    grid.cellPaddingTwips = first.gapTwips;
    return grid;
}

void TableBuilder::MergeVertically(ShownRows& shown, std::size_t columns)
{
    // A \clvmrg cell under the cell that starts the merge, of the same columns.
    struct Owner
    {
        std::size_t row = 0;
        std::size_t cell = 0;
        bool valid = false;
    };
    std::vector<Owner> owners(columns);
    for (std::size_t r = 0; r < shown.size(); ++r) {
        const std::size_t pieceStart = r - r % kRowsPerPiece;
        for (std::size_t i = 0; i < shown[r].size(); ++i) {
            ShownCell& cell = shown[r][i];
            const Owner owner = owners[std::size_t(cell.column)];
            bool startsMerge = cell.definition->vertical == CellMerge::First;
            if (cell.definition->vertical == CellMerge::Continued && owner.valid) {
                ShownCell& above = shown[owner.row][owner.cell];
                if (above.column == cell.column && above.columnSpan == cell.columnSpan &&
                    owner.row + std::size_t(above.rowSpan) == r) {
                    if (owner.row >= pieceStart) {
                        ++above.rowSpan;
                        cell.covered = true;
                        continue;
                    }
                    startsMerge = true; // the merge goes on from the first row of the piece
                }
            }
            for (int c = cell.column; c < cell.column + cell.columnSpan; ++c)
                owners[std::size_t(c)] = {};
            if (startsMerge) owners[std::size_t(cell.column)] = {r, i, true};
        }
    }
}

void TableBuilder::ReportCell(const Level& table, const ShownRows& shown, std::size_t r,
                              std::size_t pieceStart, const ShownCell& cell, DocumentSink& to)
{
    TableCell reported;
    reported.row = int(r - pieceStart);
    reported.column = cell.column;
    reported.rowSpan = cell.rowSpan;
    reported.columnSpan = cell.columnSpan;
    reported.verticalAlignment = cell.definition->verticalAlignment;
    reported.shading = cell.definition->shading;
    reported.borders = cell.definition->borders;
    reported.borders.right = cell.rightmost->borders.right;
    reported.layout = cell.definition->layout;
    to.CellBegin(reported);
    // The text of the cells merged into this one follows its own, each cell's last
    // paragraph ended, so that none is lost.
    static const ParagraphFormat kPlain;
    bool first = true;
    const ParagraphFormat* last = &kPlain;
    const auto replayCellText = [&](const Cell& text) {
        if (!first && text.begin == text.end) return;
        if (!first) to.ParagraphEnd(*last);
        table.events.ReplayInto(to, text.begin, text.end);
        last = text.last != kNoEvent ? &table.events.ParagraphFormatOf(text.last) : &kPlain;
        first = false;
    };
    const std::vector<Row>& rows = table.rows;
    for (std::size_t i = 0; i < cell.contents; ++i)
        replayCellText(rows[r].cells[cell.firstContent + i]);
    for (std::size_t below = r + 1; below < r + std::size_t(cell.rowSpan); ++below)
        for (const ShownCell& merged : shown[below])
            if (merged.covered && merged.column == cell.column)
                for (std::size_t i = 0; i < merged.contents; ++i)
                    replayCellText(rows[below].cells[merged.firstContent + i]);
    to.CellEnd(*last);
}

} // namespace rtf
