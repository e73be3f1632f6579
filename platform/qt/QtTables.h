#pragma once
// The reader's tables in Qt's terms: a QTextTable on the table's grid, each cell of the
// document marked as one, so that the view's plain text can tell them from the grid's
// places that no cell of the document takes.

#include "DocumentSink.h"

#include <QTextFormat>
#include <QTextTable>
#include <QTextTableCellFormat>
#include <QTextTableFormat>

QTextTableFormat QtTableFormat(const rtf::TableGrid& grid);
QTextTableCellFormat QtCellFormat(const rtf::TableCell& cell);

// True for a cell that the document has (QtCellFormat marks it).
bool IsDocumentCell(const QTextTableCell& cell);
