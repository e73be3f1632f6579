#include "QtTables.h"

#include "QtBorders.h"
#include "QtFormats.h"
#include "TextFormatProperties.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QTextCursor>
#include <QTextLength>

#include <algorithm>

QTextTableFormat QtTableFormat(const rtf::TableGrid& grid)
{
    QTextTableFormat format;
    QList<QTextLength> widths;
    for (const int width : grid.columnWidthsTwips)
        widths.append(QTextLength(QTextLength::FixedLength, TwipsToPixels(std::max(width, 1))));
    format.setColumnWidthConstraints(widths);
    // The cells draw their own borders; the table none, and no space between the cells.
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(TwipsToPixels(grid.cellPaddingTwips));
    // Word pulls a table left by its cells' padding (\trleft-108): the view cannot show
    // what lies left of its margin, so the table starts at it.
    format.setLeftMargin(TwipsToPixels(std::max(grid.leftIndentTwips, 0)));
    format.setAlignment(Qt::AlignLeft);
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
    struct Side
    {
        const rtf::Border& border;
        int width, style, brush; // the side's properties of a cell's format
    };
    const Side sides[] = {
        {cell.borders.top, QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
         QTextFormat::TableCellTopBorderBrush},
        {cell.borders.left, QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
         QTextFormat::TableCellLeftBorderBrush},
        {cell.borders.bottom, QTextFormat::TableCellBottomBorder,
         QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellBottomBorderBrush},
        {cell.borders.right, QTextFormat::TableCellRightBorder,
         QTextFormat::TableCellRightBorderStyle, QTextFormat::TableCellRightBorderBrush},
    };
    for (const Side& side : sides) {
        const std::optional<QtBorder> border = QtBorderOf(side.border);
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

bool IsDocumentCell(const QTextTableCell& cell)
{
    return cell.format().property(kDocumentCellProperty).toBool();
}

void MakeTableSpacer(QTextBlock block)
{
    QTextBlockFormat format;
    format.setProperty(kTableSpacerProperty, true);
    format.setLineHeight(0, QTextBlockFormat::FixedHeight);
    QTextCursor(block).setBlockFormat(format);
}

bool IsTableSpacer(const QTextBlock& block)
{
    return block.blockFormat().property(kTableSpacerProperty).toBool();
}
