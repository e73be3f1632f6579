#pragma once
// The properties of the view's own that a Qt text format carries, each number once: the view
// puts them in the formats it builds and reads them back to draw and to tell its text.

#include <QTextFormat>
#include <QtGlobal>

// Of a table's cell: the cell is one of the document's, not a place of the grid alone.
inline constexpr int kDocumentCellProperty = QTextFormat::UserProperty + 1;
// Of a block: the empty paragraph that Qt keeps in front of a table, none of the document's.
inline constexpr int kTableSpacerProperty = QTextFormat::UserProperty + 2;
// Of a table's cell: the height that its row asks (pixels; < 0 exactly, > 0 at least), and
// that its text runs up or down the cell (QtTables.cpp).
inline constexpr int kRowHeightProperty = QTextFormat::UserProperty + 3;
inline constexpr int kVerticalTextProperty = QTextFormat::UserProperty + 4;
// Of a table: it goes on from the piece of the same table just above it.
inline constexpr int kTablePieceProperty = QTextFormat::UserProperty + 5;

// Of a block: a page ends after it, and the view, which has no pages, draws a rule in the gap
// of kPageEndGapPixels below it.
inline constexpr int kPageEndProperty = QTextFormat::UserProperty + 0x1100;
inline constexpr qreal kPageEndGapPixels = 24;
// Of a block: the leaders of its tab positions, one character each (rtf::TabStop::Leader's
// value) in the order of QTextBlockFormat::tabPositions.
inline constexpr int kTabLeadersProperty = QTextFormat::UserProperty + 0x1101;
// Of a run: the lines that Qt draws once and a word processor twice or thick (ExtraLine's
// flags).
inline constexpr int kExtraLinesProperty = QTextFormat::UserProperty + 0x1102;
// Of a run with a text and a background colour: a mix of both, which sets apart the hashes
// that Qt finds a document's formats by (QtFormats.cpp).
inline constexpr int kColourMixProperty = QTextFormat::UserProperty + 0x1103;
// Of a block: the box it shares with the block above or below it (QtBorders.h).
inline constexpr int kJoinedAboveProperty = QTextFormat::UserProperty + 0x1106;
inline constexpr int kJoinedBelowProperty = QTextFormat::UserProperty + 0x1107;
// Of a block: its borders, kBlockBorderFields properties a side (QtBorders.cpp), the sides
// one after the other from here.
inline constexpr int kBlockBorderProperties = QTextFormat::UserProperty + 0x1110;
inline constexpr int kBlockBorderFields = 5;

enum ExtraLine : int
{
    kDoubleUnderline = 1, // a second line under Qt's underline
    kThickUnderline = 2,  // Qt's underline made twice as thick
    kDoubleStrike = 4     // a second line over Qt's strike-through line
};
