#include "BlockDecorations.h"

#include "BlockShapes.h"
#include "QtBorders.h"
#include "TextFormatProperties.h"

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The lines of a border's style across its width: each one's middle from the border's and
// its thickness, in parts of the border's width; and the dashes and gaps along them, in
// lines' thicknesses, as a word processor draws them (none: a solid line).
struct BorderLines
{
    std::vector<std::pair<qreal, qreal>> strokes;
    QList<qreal> dashes;
};

BorderLines LinesOfStyle(rtf::BorderStyle style)
{
    using Style = rtf::BorderStyle;
    switch (style) {
    case Style::Double:
        return {{{-1.0 / 3, 1.0 / 3}, {1.0 / 3, 1.0 / 3}}, {}};
    case Style::Triple:
        return {{{-0.4, 0.2}, {0, 0.2}, {0.4, 0.2}}, {}};
    case Style::ThinThick:
        return {{{-0.25, 0.5}, {0.375, 0.25}}, {}};
    case Style::Dotted:
        return {{{0, 1}}, {1, 1}};
    case Style::Dashed:
        return {{{0, 1}}, {10, 4}};
    case Style::SmallDashes:
        return {{{0, 1}}, {4, 3}};
    case Style::DashDot:
        return {{{0, 1}}, {8, 4, 2, 4}};
    case Style::DashDotDot:
        return {{{0, 1}}, {8, 3, 2, 3, 2, 3}};
    default:
        return {{{0, 1}}, {}};
    }
}

// A wavy border: a line of a third of its width rising and falling across the rest.
void PaintWave(QPainter& painter, const QColor& color, qreal width, bool horizontal, qreal across,
               qreal from, qreal to)
{
    const qreal thickness = width / 3;
    const qreal half = (width - thickness) / 2;
    const qreal step = 2 * width; // from a crest to a trough
    QPainterPath wave;
    const auto point = [&](qreal along, qreal off) {
        return horizontal ? QPointF(along, across + off) : QPointF(across + off, along);
    };
    wave.moveTo(point(from, half));
    bool up = true;
    for (qreal along = from; along < to; along += step, up = !up)
        wave.lineTo(point(std::min(along + step, to), up ? -half : half));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(wave, QPen(color, thickness, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.restore();
}

// One side's line or lines, `from` to `to` along the side, centred `across` the side.
void PaintSide(QPainter& painter, const QtBorder& border, bool horizontal, qreal across, qreal from,
               qreal to, const QColor& textColor)
{
    const QColor color = border.color.isValid() ? border.color : textColor;
    if (border.lines == rtf::BorderStyle::Wavy) {
        PaintWave(painter, color, border.width, horizontal, across, from, to);
        return;
    }
    const BorderLines lines = LinesOfStyle(border.lines);
    for (const auto& [offset, thickness] : lines.strokes) {
        QPen pen(color, thickness * border.width, Qt::SolidLine, Qt::FlatCap);
        if (!lines.dashes.isEmpty()) pen.setDashPattern(lines.dashes);
        painter.setPen(pen);
        const qreal at = across + offset * border.width;
        if (horizontal)
            painter.drawLine(QLineF(from, at, to, at));
        else
            painter.drawLine(QLineF(at, from, at, to));
    }
}

// Where the block's layout starts in the document: its position is within the table's cell,
// if it is in one.
QPointF LayoutOrigin(const QTextBlock& block)
{
    return block.document()->documentLayout()->blockBoundingRect(block).topLeft();
}

// The block's lines in document coordinates.
QRectF LinesOf(const QTextBlock& block)
{
    return block.layout()->boundingRect().translated(LayoutOrigin(block));
}

// The line's stretch of text from `from` to `to` (positions in the block), clipped to the line.
struct Stretch
{
    qreal left = 0;
    qreal right = 0;
    bool empty = true;
};
Stretch StretchOn(const QTextLine& line, int from, int to)
{
    const int start = std::max(from, line.textStart());
    const int end = std::min(to, line.textStart() + line.textLength());
    if (start >= end) return {};
    return {line.cursorToX(start), line.cursorToX(end), false};
}

int LineEnd(const QTextLine& line)
{
    return line.textStart() + line.textLength();
}

// The lines of a block that the painted area shows, asked for in the order of their text: a
// paragraph of a great many lines (a long run of tabs wraps onto as many) is walked once
// for each painting, whatever is drawn on its lines.
class LinesInArea
{
public:
    LinesInArea(const QTextLayout& layout, const QPointF& origin, const QRectF& area)
        : layout_(layout), last_(layout.lineCount() - 1)
    {
        const auto top = [&](int i) { return origin.y() + layout.lineAt(i).y(); };
        while (next_ <= last_ && top(next_) + layout.lineAt(next_).height() < area.top())
            ++next_;
        while (last_ >= next_ && top(last_) > area.bottom())
            --last_;
    }
    // Positions in the block of the text on the lines shown.
    int FirstPosition() const { return next_ <= last_ ? layout_.lineAt(next_).textStart() : 0; }
    int EndPosition() const { return next_ <= last_ ? LineEnd(layout_.lineAt(last_)) : 0; }
    // The first line shown that ends past `position` (none past the last line shown); the
    // lines before it are not asked for again.
    QTextLine EndingPast(int position)
    {
        while (next_ <= last_ && LineEnd(layout_.lineAt(next_)) <= position)
            ++next_;
        return next_ <= last_ ? layout_.lineAt(next_) : QTextLine();
    }
    // The line shown after `line`, if any.
    QTextLine After(const QTextLine& line) const
    {
        return line.lineNumber() < last_ ? layout_.lineAt(line.lineNumber() + 1) : QTextLine();
    }

private:
    const QTextLayout& layout_;
    int next_ = 0;
    int last_;
};

// Calls `each(fragment, its position in the block)` for the fragments of the block with text on the
// lines shown.
template <class Each>
void ForFragmentsShown(const QTextBlock& block, const LinesInArea& lines, Each each)
{
    const int from = lines.FirstPosition();
    const int to = lines.EndPosition();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = fragment.position() - block.position();
        if (start >= to) return;
        if (start + fragment.length() > from) each(fragment, start);
    }
}

QColor TextColorOf(const QTextCharFormat& format, const QColor& textColor)
{
    const QColor color = format.foreground().color();
    if (format.foreground().style() == Qt::NoBrush || color.alpha() == 0)
        return format.textOutline().style() != Qt::NoPen ? format.textOutline().color() : textColor;
    return color;
}

// The offset from the baseline of the middle of a run's underline, and its width: whole
// pixels, on the rows of Qt's own lines.
struct UnderlineRow
{
    qreal width;
    qreal offset;
};
UnderlineRow UnderlineRowOf(const QFontMetricsF& metrics)
{
    const qreal width = std::max(std::round(metrics.lineWidth()), 1.0);
    return {width, std::ceil(metrics.underlinePos()) + width / 2};
}

// The second line, or the thickening, of a run whose line Qt draws single: the offsets of
// the lines' middles from the baseline, downwards.
std::vector<qreal> ExtraLineOffsets(int extra, const QFontMetricsF& metrics,
                                    const UnderlineRow& underline)
{
    const qreal width = underline.width;
    const qreal strike = std::floor(-metrics.strikeOutPos()) + width / 2;
    std::vector<qreal> offsets;
    // A pixel more for the gap of a double line, which Qt may draw a row thicker.
    if (extra & kDoubleUnderline) offsets.push_back(underline.offset + 2 * width + 1);
    if (extra & kThickUnderline) offsets.push_back(underline.offset + width);
    if (extra & kDoubleStrike) offsets.push_back(strike - 2 * width - 1);
    return offsets;
}

// The underline of a run's whitespace at the end of a line, which Qt leaves out of the line's
// natural width and draws none under: a word processor draws it, up to the line's end, and a
// document may draw a rule so, as a run of underlined spaces or tabs. Qt lays a run of spaces
// that overflows the line on that line, past its end.
void PaintTrailingUnderline(QPainter& painter, const QTextCharFormat& format, const QTextLine& line,
                            const Stretch& stretch, qreal baseline, const UnderlineRow& row,
                            const QColor& color)
{
    // The text of an aligned line starts right of the line's start, never left of it.
    if (stretch.right <= line.x() + line.naturalTextWidth()) return;
    const qreal naturalEnd = line.cursorToX(line.textStart()) + line.naturalTextWidth();
    const qreal left = std::max(stretch.left, naturalEnd);
    const qreal right = std::min(stretch.right, line.x() + line.width());
    if (right <= left) return;
    const qreal y = baseline + row.offset;
    const QTextCharFormat::UnderlineStyle style = format.underlineStyle();
    if (style == QTextCharFormat::WaveUnderline) {
        PaintWave(painter, color, 3 * row.width, true, y, left, right);
        return;
    }
    // Qt draws the other styles of underline with the pen style of the same number.
    const auto pen =
        style > QTextCharFormat::SingleUnderline && style < QTextCharFormat::WaveUnderline
            ? static_cast<Qt::PenStyle>(style)
            : Qt::SolidLine;
    painter.setPen(QPen(color, row.width, pen, Qt::FlatCap));
    painter.drawLine(QLineF(left, y, right, y));
}

// What the view adds to the lines that Qt draws of the runs shown: the second lines and
// thickenings, and the underlines of whitespace at the ends of lines.
void PaintRunLines(QPainter& painter, const QTextBlock& block, const QPointF& origin,
                   LinesInArea lines, const QColor& textColor)
{
    // Whitespace at the end of a line of text written from the right lies on its left, where
    // the view draws no underline of it.
    const bool trailingRight = block.layout()->textOption().textDirection() != Qt::RightToLeft;
    painter.save();
    painter.translate(origin);
    ForFragmentsShown(block, lines, [&](const QTextFragment& fragment, int from) {
        const QTextCharFormat format = fragment.charFormat();
        const int extra = format.intProperty(kExtraLinesProperty);
        const bool underlined =
            trailingRight && format.underlineStyle() != QTextCharFormat::NoUnderline;
        if (extra == 0 && !underlined) return;
        const QFontMetricsF metrics(format.font());
        const UnderlineRow row = UnderlineRowOf(metrics);
        const std::vector<qreal> offsets = ExtraLineOffsets(extra, metrics, row);
        const QPen pen(TextColorOf(format, textColor), row.width, Qt::SolidLine, Qt::FlatCap);
        const int to = from + fragment.length();
        for (QTextLine line = lines.EndingPast(from); line.isValid() && line.textStart() < to;
             line = lines.After(line)) {
            const Stretch stretch = StretchOn(line, from, to);
            if (stretch.empty) continue;
            const qreal baseline = line.y() + line.ascent();
            painter.setPen(pen);
            for (const qreal offset : offsets)
                painter.drawLine(
                    QLineF(stretch.left, baseline + offset, stretch.right, baseline + offset));
            if (underlined)
                PaintTrailingUnderline(painter, format, line, stretch, baseline, row, pen.color());
        }
    });
    painter.restore();
}

// What a leader draws across the space that a tab leaves, on the tab's line.
void PaintLeader(QPainter& painter, rtf::TabStop::Leader leader, qreal left, qreal right,
                 qreal baseline, const QFontMetricsF& metrics, const QColor& color)
{
    using Leader = rtf::TabStop::Leader;
    const qreal width = std::max(metrics.lineWidth(), 1.0);
    const qreal middle = baseline - metrics.xHeight() / 2;
    // A gap of a few pixels keeps the leader off the text on either side.
    left += 2;
    right -= 2;
    if (right <= left) return;
    const auto line = [&](qreal y, qreal thickness, const QList<qreal>& dashes) {
        QPen pen(color, thickness, Qt::SolidLine, Qt::FlatCap);
        if (!dashes.isEmpty()) pen.setDashPattern(dashes);
        painter.setPen(pen);
        painter.drawLine(QLineF(left, y, right, y));
    };
    switch (leader) {
    case Leader::None:
        return;
    case Leader::Dots:
        line(baseline - width / 2, width, {1, 3});
        return;
    case Leader::MiddleDots:
        line(middle, width, {1, 3});
        return;
    case Leader::Hyphens:
        line(middle, width, {3, 2});
        return;
    case Leader::Underline:
        line(baseline + metrics.underlinePos(), width, {});
        return;
    case Leader::ThickLine:
        line(baseline + metrics.underlinePos(), 2 * width, {});
        return;
    case Leader::Equals:
        line(middle - width, width, {});
        line(middle + width, width, {});
        return;
    }
}

// Each tab to a stop with a leader: Qt moves a tab to the first of the block's stops past the
// pen, measured from the line's start, and leaves its space empty. The stops are a few dozen
// (the reader keeps 64, the grid after them is a page wide), and a paragraph of more tabs than
// that has none (TabsAtOwnStops).
void PaintTabLeaders(QPainter& painter, const QTextBlock& block, const QPointF& origin,
                     LinesInArea lines, const QColor& textColor)
{
    const QTextBlockFormat format = block.blockFormat();
    const QString leaders = format.stringProperty(kTabLeadersProperty);
    if (leaders.isEmpty()) return;
    const QList<QTextOption::Tab> stops = format.tabPositions();
    ForFragmentsShown(block, lines, [&](const QTextFragment& fragment, int from) {
        const QString text = fragment.text();
        for (qsizetype at = text.indexOf(QLatin1Char('\t')); at >= 0;
             at = text.indexOf(QLatin1Char('\t'), at + 1)) {
            const int position = from + int(at);
            const QTextLine line = lines.EndingPast(position);
            if (!line.isValid()) return;
            if (line.textStart() > position) continue; // on a line above the area
            const qreal left = line.cursorToX(position);
            const qreal pen = left - line.x();
            const auto stop =
                std::find_if(stops.begin(), stops.end(),
                             [pen](const QTextOption::Tab& tab) { return tab.position > pen; });
            const qsizetype index = stop - stops.begin();
            if (stop == stops.end() || index >= leaders.size()) continue;
            const auto leader = static_cast<rtf::TabStop::Leader>(leaders[index].unicode());
            if (leader == rtf::TabStop::Leader::None) continue;
            const QTextCharFormat characters = fragment.charFormat();
            PaintLeader(painter, leader, origin.x() + left,
                        origin.x() + line.cursorToX(position + 1),
                        origin.y() + line.y() + line.ascent(), QFontMetricsF(characters.font()),
                        TextColorOf(characters, textColor));
        }
    });
}

// The sides of the block's part of its box: a block that shares the box with the block above
// it has the border between them (if any) for its upper side, and one that shares it with the
// block below has no lower side.
void PaintBorders(QPainter& painter, const QTextBlock& block, const QColor& textColor)
{
    const QTextBlockFormat format = block.blockFormat();
    const QRectF box = BlockBorderBox(block);
    const bool joinedAbove = format.boolProperty(kJoinedAboveProperty);
    const bool joinedBelow = format.boolProperty(kJoinedBelowProperty);
    const auto top = BlockBorderOf(format, joinedAbove ? BlockSide::Between : BlockSide::Top);
    const auto bottom =
        joinedBelow ? std::optional<QtBorder>() : BlockBorderOf(format, BlockSide::Bottom);
    const auto left = BlockBorderOf(format, BlockSide::Left);
    const auto right = BlockBorderOf(format, BlockSide::Right);
    // The horizontal sides reach over the vertical ones, as a word processor closes a box.
    const qreal leftEdge = box.left() - (left ? left->width : 0);
    const qreal rightEdge = box.right() + (right ? right->width : 0);
    if (top && joinedAbove) {
        // Between the texts, where the upper side of the lower one's box would be.
        const qreal across = LinesOf(block).top() - top->space - top->width / 2;
        PaintSide(painter, *top, true, across, leftEdge, rightEdge, textColor);
    } else if (top) {
        PaintSide(painter, *top, true, box.top() - top->width / 2, leftEdge, rightEdge, textColor);
    }
    const qreal bottomEdge = box.bottom() + (bottom ? bottom->width : 0);
    if (bottom)
        PaintSide(painter, *bottom, true, box.bottom() + bottom->width / 2, leftEdge, rightEdge,
                  textColor);
    if (left)
        PaintSide(painter, *left, false, box.left() - left->width / 2, box.top(), box.bottom(),
                  textColor);
    if (right)
        PaintSide(painter, *right, false, box.right() + right->width / 2, box.top(), box.bottom(),
                  textColor);
    // The shadow of the right side starts its width below the box's top, and that of the
    // lower side its width right of the box's left.
    const auto shade = [&](const QtBorder& border, const QRectF& band) {
        painter.fillRect(band, border.color.isValid() ? border.color : textColor);
    };
    const qreal rightShadow = right && right->shadow ? right->width : 0;
    if (rightShadow > 0) {
        const qreal from =
            joinedAbove ? box.top() : box.top() - (top ? top->width : 0) + rightShadow;
        shade(*right,
              QRectF(QPointF(rightEdge, from), QPointF(rightEdge + rightShadow, bottomEdge)));
    }
    if (bottom && bottom->shadow)
        shade(*bottom, QRectF(QPointF(leftEdge + bottom->width, bottomEdge),
                              QPointF(rightEdge + rightShadow, bottomEdge + bottom->width)));
}

// Below the text: the shading of the space between the text and its borders, which Qt's
// layout leaves unshaded.
void PaintBlockUnder(QPainter& painter, const QTextBlock& block, const QColor&)
{
    const QTextBlockFormat format = block.blockFormat();
    if (HasBlockBorder(format) && format.hasProperty(QTextFormat::BackgroundBrush))
        painter.fillRect(BlockBorderBox(block), format.background());
}

// Over the text, which the shading of a block would hide them under: the borders and the
// page ends.
void PaintBlockOver(QPainter& painter, const QTextBlock& block, const QRectF& area,
                    const QColor& textColor)
{
    const QTextBlockFormat format = block.blockFormat();
    const QTextLayout* layout = block.layout();
    if (layout == nullptr || layout->lineCount() == 0) return;
    const QPointF origin = LayoutOrigin(block);
    const LinesInArea lines(*layout, origin, area);
    PaintRunLines(painter, block, origin, lines, textColor);
    PaintTabLeaders(painter, block, origin, lines, textColor);
    if (format.boolProperty(kPageEndProperty)) {
        const QRectF bounds = block.document()->documentLayout()->blockBoundingRect(block);
        const qreal y = bounds.bottom() - kPageEndGapPixels / 2;
        painter.setPen(QPen(QColor(160, 160, 160), 1, Qt::DashLine));
        painter.drawLine(QLineF(bounds.left(), y, bounds.right(), y));
    }
    if (HasBlockBorder(format)) PaintBorders(painter, block, textColor);
}

// Each block that meets `area`, from the first that the area shows: a long document is not
// walked whole.
template <class Paint>
void ForBlocksIn(const QTextDocument& document, const QRectF& area, Paint paint)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    QTextBlock block =
        document.findBlock(std::max(layout->hitTest(area.topLeft(), Qt::FuzzyHit), 0));
    if (block.previous().isValid()) block = block.previous();
    for (; block.isValid(); block = block.next()) {
        const QRectF bounds = layout->blockBoundingRect(block);
        if (bounds.top() > area.bottom()) break;
        if (bounds.bottom() >= area.top()) paint(block);
    }
}

} // namespace

QRectF BlockBorderBox(const QTextBlock& block)
{
    const QTextBlockFormat format = block.blockFormat();
    const QTextLayout* layout = block.layout();
    if (layout == nullptr || layout->lineCount() == 0) return {};
    // Every line ends at the right indent; the first may start at its own indent.
    const QTextLine first = layout->lineAt(0);
    const QPointF origin = LayoutOrigin(block);
    const QRectF lines = layout->boundingRect().translated(origin);
    QRectF box(QPointF(origin.x() + format.leftMargin(), lines.top()),
               QPointF(origin.x() + first.x() + first.width(), lines.bottom()));
    // A box shared with the block above reaches up to that block's text, and so takes in the
    // space between them and the border between them if any.
    if (format.boolProperty(kJoinedAboveProperty)) {
        const QTextBlock above = block.previous();
        if (above.layout() != nullptr && above.layout()->lineCount() > 0)
            box.setTop(LinesOf(above).bottom());
    } else if (const auto top = BlockBorderOf(format, BlockSide::Top)) {
        box.setTop(box.top() - top->space);
    }
    const auto bottom = BlockBorderOf(format, BlockSide::Bottom);
    if (bottom && !format.boolProperty(kJoinedBelowProperty))
        box.setBottom(box.bottom() + bottom->space);
    // A border beside the text stays within the view: a word processor draws it in the
    // page's margin, which the view has not.
    const qreal width = block.document()->documentLayout()->documentSize().width();
    if (const auto left = BlockBorderOf(format, BlockSide::Left))
        box.setLeft(std::max(box.left() - left->space, left->width));
    if (const auto right = BlockBorderOf(format, BlockSide::Right))
        box.setRight(std::min(box.right() + right->space, width - right->width));
    return box;
}

void PaintBlockDecorations(QPainter& painter, const QTextDocument& document, const QRectF& area,
                           const QColor& textColor, DecorationLayer layer)
{
    ForBlocksIn(document, area, [&](const QTextBlock& block) {
        if (layer == DecorationLayer::UnderText)
            PaintBlockUnder(painter, block, textColor);
        else
            PaintBlockOver(painter, block, area, textColor);
    });
    // A shape may be drawn away from its block: the blocks whose shapes reach the area.
    const qreal reach = ShapesReach(document);
    if (reach < 0) return;
    // Not above the document's top: Qt finds no block there but by a walk through all of them.
    QRectF reached = area.adjusted(0, -reach, 0, reach);
    reached.setTop(std::max(reached.top(), 0.0));
    ForBlocksIn(document, reached,
                [&](const QTextBlock& block) { PaintBlockShapes(painter, block, layer); });
}
