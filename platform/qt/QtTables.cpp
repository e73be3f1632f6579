#include "QtTables.h"

#include "QtBorders.h"
#include "QtFormats.h"
#include "TextFormatProperties.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextLength>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace {

enum class CellSide
{
    Top,
    Left,
    Bottom,
    Right
};

// The properties of a side's border in a cell's format, by CellSide.
struct SideProperties
{
    int width, style, brush;
};
constexpr SideProperties kSideProperties[] = {
    {QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
     QTextFormat::TableCellTopBorderBrush},
    {QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
     QTextFormat::TableCellLeftBorderBrush},
    {QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
     QTextFormat::TableCellBottomBorderBrush},
    {QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
     QTextFormat::TableCellRightBorderBrush},
};

} // namespace

QTextTableFormat QtTableFormat(const rtf::TableGrid& grid, double documentMargin)
{
    QTextTableFormat format;
    QList<QTextLength> widths;
    for (const int width : grid.columnWidthsTwips)
        widths.append(QTextLength(QTextLength::FixedLength, TwipsToPixels(std::max(width, 1))));
    format.setColumnWidthConstraints(widths);
    // The cells draw their own borders and pad their own text; the table neither, and no
    // space between the cells.
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    // Word pulls a table left by its cells' padding (\trleft-108), so that their text
    // lines up with the body's: in the view, as far as its margin, which keeps the table's
    // left border in sight.
    format.setLeftMargin(std::max(TwipsToPixels(grid.leftIndentTwips), -documentMargin));
    format.setAlignment(Qt::AlignLeft);
    if (grid.continuesAbove) format.setProperty(kTablePieceProperty, true);
    return format;
}

QTextTableCellFormat QtCellFormat(const rtf::TableCell& cell)
{
    QTextTableCellFormat format;
    format.setProperty(kDocumentCellProperty, true);
    switch (cell.verticalAlignment) {
    case rtf::CellAlignment::Top:
        format.setVerticalAlignment(QTextCharFormat::AlignTop);
        break;
    case rtf::CellAlignment::Center:
        format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        break;
    case rtf::CellAlignment::Bottom:
        format.setVerticalAlignment(QTextCharFormat::AlignBottom);
        break;
    }
    if (cell.shading) format.setBackground(QtColor(*cell.shading));
    // A side without padding takes the table's, none.
    const rtf::CellPadding& padding = cell.layout.padding;
    if (padding.top != 0) format.setTopPadding(TwipsToPixels(padding.top));
    if (padding.left != 0) format.setLeftPadding(TwipsToPixels(padding.left));
    if (padding.bottom != 0) format.setBottomPadding(TwipsToPixels(padding.bottom));
    if (padding.right != 0) format.setRightPadding(TwipsToPixels(padding.right));
    if (cell.layout.rowHeightTwips != 0)
        format.setProperty(kRowHeightProperty, TwipsToPixels(cell.layout.rowHeightTwips));
    if (cell.layout.verticalText) format.setProperty(kVerticalTextProperty, true);
    // In the order of CellSide.
    const rtf::Border* borders[] = {&cell.borders.top, &cell.borders.left, &cell.borders.bottom,
                                    &cell.borders.right};
    static_assert(std::size(borders) == std::size(kSideProperties));
    for (std::size_t i = 0; i < std::size(borders); ++i) {
        const SideProperties& side = kSideProperties[i];
        const std::optional<QtBorder> border = QtBorderOf(*borders[i]);
        if (!border) {
            format.setProperty(side.width, 0.0);
            format.setProperty(side.style, int(QTextFrameFormat::BorderStyle_None));
            continue;
        }
        format.setProperty(side.width, border->width);
        format.setProperty(side.style, int(border->style));
        format.setProperty(side.brush,
                           QBrush(border->color.isValid() ? border->color : QColor(Qt::black)));
    }
    return format;
}

namespace {

qreal BorderWidth(const QTextFormat& format, CellSide side)
{
    const SideProperties& properties = kSideProperties[int(side)];
    if (format.intProperty(properties.style) == int(QTextFrameFormat::BorderStyle_None)) return 0;
    return format.doubleProperty(properties.width);
}

// The width that the cell's text is laid out in, on the table's columns.
qreal TextWidth(const QList<QTextLength>& columns, const QTextTableCell& cell,
                const QTextTableCellFormat& format)
{
    qreal width = 0;
    for (int c = cell.column(); c < cell.column() + cell.columnSpan() && c < columns.size(); ++c)
        width += columns[c].rawValue();
    return width - format.leftPadding() - format.rightPadding() -
           BorderWidth(format, CellSide::Left) - BorderWidth(format, CellSide::Right);
}

// The height of a block's lines at `width`, laid out as the document's layout lays them out.
qreal LinesHeight(const QTextBlock& block, qreal width)
{
    const QTextBlockFormat format = block.blockFormat();
    // An empty paragraph, most of the cells of a grid to fill in, is one line of its mark's
    // face: it needs no layout.
    if (block.length() == 1) {
        const QFont font = block.charFormat().font().resolve(block.document()->defaultFont());
        return format.lineHeight(QFontMetricsF(font).height(), 1.0);
    }
    QTextOption option = block.document()->defaultTextOption();
    if (format.nonBreakableLines()) option.setWrapMode(QTextOption::ManualWrap);
    QTextLayout* layout = block.layout();
    layout->setTextOption(option);
    const qreal lineWidth = width - format.leftMargin() - format.rightMargin();
    qreal height = 0;
    layout->beginLayout();
    for (bool first = true;; first = false) {
        QTextLine line = layout->createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max(lineWidth - (first ? format.textIndent() : 0), 1.0));
        height += format.lineHeight(line.height(), 1.0);
    }
    layout->endLayout();
    return height;
}

// The height of the cell's text, from its first paragraph's first line to its last one's
// last line; none for a cell that holds a table, which lays itself out.
std::optional<qreal> TextHeight(const QTextTableCell& cell, qreal width)
{
    qreal height = 0;
    std::optional<qreal> spaceAfter; // of the paragraph before
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        if (it.currentFrame() != nullptr) return std::nullopt;
        const QTextBlock block = it.currentBlock();
        const QTextBlockFormat format = block.blockFormat();
        // The spaces between two paragraphs add up (AddSpacesBetweenParagraphs).
        if (spaceAfter) height += *spaceAfter + format.topMargin();
        height += LinesHeight(block, width);
        spaceAfter = format.bottomMargin();
    }
    return height;
}

// Pads the cell so that its row is as high as \trrh asks, the room that its text leaves
// going where its vertical alignment puts the text; the row's other cells stand in that
// height as their own alignments put them. False when the cell cannot tell the row's height
// (it spans rows or holds a table). A row of an exact height whose text is higher grows with
// its text: the view clips no text.
bool FitToRowHeight(const QList<QTextLength>& columns, const QTextTableCell& cell,
                    QTextTableCellFormat& format)
{
    const qreal rowHeight = std::abs(format.doubleProperty(kRowHeightProperty));
    if (rowHeight == 0) return true;
    if (cell.rowSpan() != 1) return false;
    const qreal room = rowHeight - format.topPadding() - format.bottomPadding() -
                       BorderWidth(format, CellSide::Top) - BorderWidth(format, CellSide::Bottom);
    if (room <= 0) return true;
    const std::optional<qreal> text = TextHeight(cell, TextWidth(columns, cell, format));
    if (!text) return false;
    if (*text >= room) return true;
    const qreal spare = room - *text;
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignBottom:
        format.setTopPadding(format.topPadding() + spare);
        break;
    case QTextCharFormat::AlignMiddle:
        format.setTopPadding(format.topPadding() + spare / 2);
        format.setBottomPadding(format.bottomPadding() + spare / 2);
        break;
    default:
        format.setBottomPadding(format.bottomPadding() + spare);
        break;
    }
    return true;
}

// The width of the widest word of the cell's paragraphs, with the paragraph's indents.
qreal WidestWord(const QTextTableCell& cell)
{
    qreal widest = 0;
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (!block.isValid()) continue;
        const QTextBlockFormat format = block.blockFormat();
        const qreal indents =
            format.leftMargin() + format.rightMargin() + std::max(format.textIndent(), 0.0);
        qreal word = 0; // so far, of the word that goes on into the next run
        for (QTextBlock::iterator run = block.begin(); !run.atEnd(); ++run) {
            const QTextFragment fragment = run.fragment();
            const QFontMetricsF metrics(
                fragment.charFormat().font().resolve(block.document()->defaultFont()));
            const QStringList words = fragment.text().split(QLatin1Char(' '));
            for (qsizetype i = 0; i < words.size(); ++i) {
                if (i > 0) word = 0; // a space ended the word before
                word += metrics.horizontalAdvance(words[i]);
                widest = std::max(widest, word + indents);
            }
        }
    }
    return widest;
}

// Vertical text runs along the cell, where a word processor wraps it at the row's height.
// The view draws it across, in a cell as wide as its widest word, so that its lines break
// between words only: its last column is widened as far as that needs.
void WidenToItsWords(QList<QTextLength>& columns, const QTextTableCell& cell,
                     const QTextTableCellFormat& format)
{
    const qreal missing = WidestWord(cell) - TextWidth(columns, cell, format);
    const int last = cell.column() + cell.columnSpan() - 1;
    if (missing <= 0 || last >= columns.size()) return;
    columns[last] = QTextLength(QTextLength::FixedLength, columns[last].rawValue() + missing + 1);
}

// A piece's first row meets the last row of the piece above it, whose lower borders are the
// line between them, as the line between two rows of one table is one. (While the document
// is being built Qt cannot yet tell which table lies above: a row of the piece above without
// its lower border leaves that line out.)
void ShareBorderWithPieceAbove(QTextTableCellFormat& format)
{
    const SideProperties& top = kSideProperties[int(CellSide::Top)];
    format.clearProperty(top.width);
    format.clearProperty(top.style);
    format.clearProperty(top.brush);
}

// How many paragraphs back an empty cell looks for the text whose face it takes.
constexpr int kFaceLookBack = 64;

// The face of the text nearest before `position`, a few paragraphs back at most.
std::optional<QFont> FaceBefore(const QTextDocument& document, int position)
{
    QTextBlock block = document.findBlock(position);
    for (int i = 0; i < kFaceLookBack && block.isValid(); ++i, block = block.previous()) {
        QTextBlock::iterator last = block.end();
        if (block.begin() == last) continue;
        --last;
        return last.fragment().charFormat().font();
    }
    return std::nullopt;
}

} // namespace

void FinishTable(QTextTable& table)
{
    const QTextDocument& document = *table.document();
    const bool continuesAbove = table.format().boolProperty(kTablePieceProperty);
    QList<QTextLength> columns = table.format().columnWidthConstraints();
    bool widened = false;
    // A cell's paragraphs keep the height of the text before them: an empty cell's line, which
    // Qt gives the cell's own face, takes that text's face. The cells after an empty one
    // look for the same text.
    std::optional<QFont> faceBefore;
    bool faceKnown = false;
    for (int r = 0; r < table.rows(); ++r) {
        bool heightFitted = false; // by one of the row's cells
        for (int c = 0; c < table.columns(); ++c) {
            QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() != r || cell.column() != c) continue;
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            if (!format.boolProperty(kDocumentCellProperty)) continue;
            const QTextTableCellFormat given = format;
            if (format.boolProperty(kVerticalTextProperty)) {
                WidenToItsWords(columns, cell, format);
                widened = true;
            }
            // Qt leaves out the space before a cell's first paragraph and after its last:
            // the cell's padding holds them.
            const QTextBlock first = document.findBlock(cell.firstPosition());
            const QTextBlock last = document.findBlock(cell.lastPosition());
            if (first.length() == 1 && first == last) {
                if (!faceKnown) faceBefore = FaceBefore(document, cell.firstPosition() - 1);
                faceKnown = true;
                if (faceBefore)
                    format.setFont(*faceBefore, QTextCharFormat::FontPropertiesSpecifiedOnly);
            } else {
                faceKnown = false;
            }
            if (const qreal spaceBefore = first.blockFormat().topMargin())
                format.setTopPadding(format.topPadding() + spaceBefore);
            if (const qreal spaceAfter = last.blockFormat().bottomMargin())
                format.setBottomPadding(format.bottomPadding() + spaceAfter);
            if (r == 0 && continuesAbove) ShareBorderWithPieceAbove(format);
            if (!heightFitted) heightFitted = FitToRowHeight(columns, cell, format);
            if (!(format == given)) cell.setFormat(format);
        }
    }
    if (!widened) return;
    QTextTableFormat format = table.format();
    format.setColumnWidthConstraints(columns);
    table.setFormat(format);
}

bool IsDocumentCell(const QTextTableCell& cell)
{
    // A format without the mark gives an invalid QVariant, which toBool() turns into false.
    return cell.format().property(kDocumentCellProperty).toBool();
}

void MakeTableSpacer(QTextBlock block)
{
    QTextBlockFormat format;
    format.setProperty(kTableSpacerProperty, true);
    format.setLineHeight(0, QTextBlockFormat::FixedHeight);
    // This replaces the block's whole format, so margins or indents it had before go too.
    QTextCursor(block).setBlockFormat(format);
}

bool IsTableSpacer(const QTextBlock& block)
{
    return block.blockFormat().property(kTableSpacerProperty).toBool();
}
