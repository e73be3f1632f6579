#pragma once
// The lines and rectangles that a document anchors to its paragraphs (rtf::Shape): the sink
// gathers them as it builds the document and then keeps each on its paragraph's block, and
// the view draws them with the blocks' other decorations (BlockDecorations.h), a
// rectangle's fill under the text and the lines over it.

#include "BlockDecorations.h"
#include "DocumentSink.h"

#include <utility>
#include <vector>

class QPainter;
class QTextBlock;
class QTextDocument;

class BlockShapes
{
public:
    // A shape of the paragraph that the document's `position` is in; positions come in order.
    void Add(int position, const rtf::Shape& shape) { shapes_.emplace_back(position, shape); }
    // Keeps each shape on its block, once the document is whole.
    void AttachTo(QTextDocument& document);

private:
    std::vector<std::pair<int, rtf::Shape>> shapes_;
};

// How far above or below its block's bounds a shape of the document reaches, in pixels;
// negative when the document has none.
qreal ShapesReach(const QTextDocument& document);

// Draws the layer of the shapes kept on `block`.
void PaintBlockShapes(QPainter& painter, const QTextBlock& block, DecorationLayer layer);
