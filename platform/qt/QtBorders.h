#pragma once
// Borders in Qt's terms, of a paragraph or of a table's cell, and where a block's format keeps
// a paragraph's borders (Qt's layout draws none of them; BlockDecorations.h does).

#include "DocumentSink.h"

#include <QColor>
#include <QTextFrameFormat>

#include <optional>

class QTextBlockFormat;
class QTextDocument;

// A border as Qt draws it: the line style of Qt's frames and cells, and lengths in pixels;
// `lines` is what a paragraph's border draws, of styles that Qt's have no match for.
struct QtBorder
{
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_Solid;
    rtf::BorderStyle lines = rtf::BorderStyle::Single;
    qreal width = 1; // of the whole border, both lines of a double one and the gap between
    qreal space = 0; // between the border and the text
    QColor color;    // invalid: the text's colour
    // Of the box's lower or right side: a band of the border's width beyond it.
    bool shadow = false;
    friend bool operator==(const QtBorder&, const QtBorder&) = default;
};

// None for a side without a line.
std::optional<QtBorder> QtBorderOf(const rtf::Border& border);

enum class BlockSide
{
    Top,
    Bottom,
    Left,
    Right,
    Between // paragraphs that share a box
};

void SetBlockBorder(QTextBlockFormat& format, BlockSide side, const QtBorder& border);
std::optional<QtBorder> BlockBorderOf(const QTextBlockFormat& format, BlockSide side);
// Whether the block has a border on some side.
bool HasBlockBorder(const QTextBlockFormat& format) noexcept;

// Paragraphs beside each other with the same borders and indents share one box, as a word
// processor draws them: the block above has no lower border, the block below no upper one,
// but the border between them if any, and each is marked (kJoinedBelowProperty,
// kJoinedAboveProperty) so that their box is drawn through the space between them. Called
// once the document is whole and its edit block closed (only then can a block tell the table
// cell it is in).
void JoinBorderBoxes(QTextDocument& document);
