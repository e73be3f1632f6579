#include "QtTables.h"

#include "QtFormats.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QTextCursor>
#include <QTextLength>

#include <algorithm>

namespace {

constexpr int kDocumentCellProperty = QTextFormat::UserProperty + 1;
constexpr int kTableSpacerProperty = QTextFormat::UserProperty + 2;

QColor QtColor(const rtf::Color& color)
{
    return QColor(color.red, color.green, color.blue);
}

// A line is at least a pixel wide, as a word processor draws its thinnest.
double BorderWidth(const rtf::TableBorder& border)
{
    return std::max(1.0, TwipsToPixels(border.widthTwips));
}

} // namespace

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
    const auto side = [](const std::optional<rtf::TableBorder>& border, auto setWidth,
                         auto setStyle, auto setBrush) {
        if (!border) {
            setWidth(0.0);
            setStyle(QTextFrameFormat::BorderStyle_None);
            return;
        }
        setWidth(BorderWidth(*border));
        setStyle(QTextFrameFormat::BorderStyle_Solid);
        setBrush(border->color ? QBrush(QtColor(*border->color)) : QBrush(Qt::black));
    };
    side(
        cell.top, [&](double w) { format.setTopBorder(w); },
        [&](QTextFrameFormat::BorderStyle s) { format.setTopBorderStyle(s); },
        [&](const QBrush& b) { format.setTopBorderBrush(b); });
    side(
        cell.left, [&](double w) { format.setLeftBorder(w); },
        [&](QTextFrameFormat::BorderStyle s) { format.setLeftBorderStyle(s); },
        [&](const QBrush& b) { format.setLeftBorderBrush(b); });
    side(
        cell.bottom, [&](double w) { format.setBottomBorder(w); },
        [&](QTextFrameFormat::BorderStyle s) { format.setBottomBorderStyle(s); },
        [&](const QBrush& b) { format.setBottomBorderBrush(b); });
    side(
        cell.right, [&](double w) { format.setRightBorder(w); },
        [&](QTextFrameFormat::BorderStyle s) { format.setRightBorderStyle(s); },
        [&](const QBrush& b) { format.setRightBorderBrush(b); });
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
