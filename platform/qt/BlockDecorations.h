#pragma once
// What a word processor draws around and between paragraphs that Qt's text layout does not:
// borders on each side, the shading of the space inside them, and the mark of a page's end.
// The conversions put them in a block's format as properties; the view draws them under
// the text of the blocks it shows.

#include "QtFormats.h"

#include <QColor>
#include <QRectF>
#include <QTextFormat>

#include <optional>

class QPainter;
class QTextBlock;
class QTextBlockFormat;
class QTextDocument;

enum class BlockSide
{
    Top,
    Bottom,
    Left,
    Right
};

// A page ends after the block: the view, which has no pages, draws a rule in the gap below it.
inline constexpr int kPageEndProperty = QTextFormat::UserProperty + 0x1100;
// Of a block: the leaders of its tab positions, one character each (rtf::TabStop::Leader's
// value) in the order of QTextBlockFormat::tabPositions.
inline constexpr int kTabLeadersProperty = QTextFormat::UserProperty + 0x1101;
// Of a run: the lines that Qt draws once and a word processor twice or thick (ExtraLine's
// flags).
inline constexpr int kExtraLinesProperty = QTextFormat::UserProperty + 0x1102;

enum ExtraLine : int
{
    kDoubleUnderline = 1, // a second line under Qt's underline
    kThickUnderline = 2,  // Qt's underline made twice as thick
    kDoubleStrike = 4     // a second line over Qt's strike-through line
};

void SetBlockBorder(QTextBlockFormat& format, BlockSide side, const QtBorder& border);
std::optional<QtBorder> BlockBorderOf(const QTextBlockFormat& format, BlockSide side);

// Gap that marks a page's end, in pixels, and what the bottom border's space and lines add
// below a block (the same above it for the top border).
inline constexpr qreal kPageEndGapPixels = 24;

// The box that a block's borders surround, in document coordinates: its lines, from its
// left to its right indent, widened by each border's space.
QRectF BlockBorderBox(const QTextBlock& block);

// Under the text, the shading between the text and its borders; over it, the borders, the
// page ends (which the shading that Qt draws of a block would hide), the tabs' leaders and
// the second lines of doubled underlines and strike-throughs.
enum class DecorationLayer
{
    UnderText,
    OverText
};

// Draws one layer of the decorations of the blocks that meet `area` (in document
// coordinates); `textColor` is the colour of borders that name none.
void PaintBlockDecorations(QPainter& painter, const QTextDocument& document, const QRectF& area,
                           const QColor& textColor, DecorationLayer layer);
