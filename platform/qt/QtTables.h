#pragma once
// The reader's tables in Qt's terms: a QTextTable on the table's grid, each cell of the
// document marked as one, so that the view's plain text can tell them from the grid's
// places that no cell of the document takes.

#include "DocumentSink.h"

#include <QTextBlock>
#include <QTextFormat>
#include <QTextTable>
#include <QTextTableCellFormat>
#include <QTextTableFormat>

// `documentMargin`: the document's, which a table pulled left may take.
QTextTableFormat QtTableFormat(const rtf::TableGrid& grid, double documentMargin);
QTextTableCellFormat QtCellFormat(const rtf::TableCell& cell);

// Once the table holds its text, the cells' sizes that depend on it: each cell padded for the
// space before its first paragraph and after its last, and for its row's height (\trrh);
// vertical text kept to one line a paragraph; a piece of a long table meeting the piece
// above it on one line.
void FinishTable(QTextTable& table);

// True for a cell that the document has (QtCellFormat marks it).
bool IsDocumentCell(const QTextTableCell& cell);

// Qt puts a table in a paragraph of its own, keeping the empty paragraph that the table
// was inserted at in front of it: that paragraph is none of the document's, so it takes no
// height and gives no text.
void MakeTableSpacer(QTextBlock block);
bool IsTableSpacer(const QTextBlock& block);
