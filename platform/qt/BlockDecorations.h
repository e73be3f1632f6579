#pragma once
// What a word processor draws around and between paragraphs that Qt's text layout does not:
// borders on each side, the shading of the space inside them, and the mark of a page's end.
// The conversions put them in a block's format as properties (TextFormatProperties.h,
// QtBorders.h); the view draws them under and over the text of the blocks it shows.

#include <QColor>
#include <QRectF>

class QPainter;
class QTextBlock;
class QTextDocument;

// The box that a block's borders surround, in document coordinates: its lines, from its
// left to its right indent, widened by each border's space. The part of a box that blocks
// share (JoinBorderBoxes) reaches up to the text of the block above and has no space below.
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
