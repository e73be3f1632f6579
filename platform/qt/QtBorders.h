#pragma once
// Borders in Qt's terms, of a paragraph or of a table's cell, and where a block's format keeps
// a paragraph's borders (Qt's layout draws none of them; BlockDecorations.h does).

#include "DocumentSink.h"

#include <QColor>
#include <QTextFrameFormat>

#include <optional>

class QTextBlockFormat;

// A border as Qt draws it: the line style of Qt's frames and cells, and lengths in pixels.
struct QtBorder
{
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_Solid;
    qreal width = 1; // of the whole border, both lines of a double one and the gap between
    qreal space = 0; // between the border and the text
    QColor color;    // invalid: the text's colour
};

// None for a side without a line.
std::optional<QtBorder> QtBorderOf(const rtf::Border& border);

enum class BlockSide
{
    Top,
    Bottom,
    Left,
    Right
};

void SetBlockBorder(QTextBlockFormat& format, BlockSide side, const QtBorder& border);
std::optional<QtBorder> BlockBorderOf(const QTextBlockFormat& format, BlockSide side);
// Whether the block has a border on some side.
bool HasBlockBorder(const QTextBlockFormat& format) noexcept;
