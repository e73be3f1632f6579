/*
 * Shows and edits one-byte-a-character text by pieces, each laid out when it is first needed and
 * counted in rows by an estimate until then. An edit goes through Replace, which changes the
 * bytes, keeps the layouts and row counts beside the edit, and ends in CursorMoved to scroll,
 * repaint and tell accessibility. LayoutOf corrects a piece's row count as it lays it out, and
 * painting then feeds what it found to Calibrate for better estimates. The vertical scroll bar's
 * value is itself the top row, so row counts and the bar's range must change together.
 */
#include "BytePane.h"

#include "BytePaneAccessible.h"
#include "PaneText.h"
#include "TextView.h"
#include "Windows1252Qt.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The space between the frame and the text, as Qt's plain-text views leave it.
constexpr int kMargin = 4;
// Layouts kept at most; past this the pane lays out again what it shows next.
constexpr std::size_t kKeptLayouts = 2048;
// The wrapped rows in sight that measure how many characters a row holds, at the least.
constexpr qreal kCalibratingRows = 8;

} // namespace

BytePane::BytePane(QWidget* parent) : QAbstractScrollArea(parent)
{
    InstallBytePaneAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Gives the empty text its row counts and scroll ranges, which painting and hit testing read.
    Reflow();
}

// Defined here because the header only declares QTextLayout, and destroying the kept layouts needs
// the whole type.
BytePane::~BytePane() = default;

// The undo and redo edits go because their offsets point into the old bytes. The scroll bars
// return to zero before Reflow, since Estimate keeps the piece at the current top row in view and
// would otherwise carry the old place into the new text.
void BytePane::SetBytes(std::string bytes)
{
    text_.Assign(std::move(bytes));
    cursor_ = anchor_ = 0;
    wantedX_ = -1;
    undo_.clear();
    redo_.clear();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    Reflow();
    CursorMoved();
}

void BytePane::appendPlainText(const QString& text)
{
    // The break goes before the added text, and not into an empty pane: adding "a" and then "b"
    // gives two lines with no empty one at either end.
    std::string added(text_.Size() ? kPaneLineBreak : std::string_view());
    added += PaneText(windows1252::FromQString(text));
    Replace(text_.Size(), text_.Size(), std::move(added));
}

void BytePane::setLineWrapMode(LineWrapMode mode)
{
    lineWrap_ = mode;
    Reflow();
}

void BytePane::setWordWrapMode(QTextOption::WrapMode mode)
{
    wordWrap_ = mode;
    Reflow();
}

void BytePane::SetCursorPosition(std::size_t position, bool keepAnchor)
{
    const std::size_t before = cursor_;
    const std::size_t anchorBefore = anchor_;
    cursor_ = text_.Valid(position);
    if (!keepAnchor) anchor_ = cursor_;
    if (before != cursor_ || anchorBefore != anchor_) CursorMoved();
}

// The bytes come as two runs, converted one after the other and joined.
QString BytePane::TextBetween(std::size_t from, std::size_t to) const
{
    const auto [before, after] = text_.Runs(from, to);
    return PaneQString(before) + PaneQString(after);
}

// With nothing selected, both ends are the cursor and this is a plain insertion.
void BytePane::InsertText(const QString& text)
{
    Replace(SelectionStart(), SelectionEnd(), PaneText(windows1252::FromQString(text)));
}

void BytePane::selectAll()
{
    anchor_ = 0;
    cursor_ = text_.Size();
    CursorMoved();
}

void BytePane::copy()
{
    // With nothing selected, the clipboard keeps what it holds.
    if (cursor_ == anchor_) return;
    QApplication::clipboard()->setMimeData(SelectionData());
}

void BytePane::cut()
{
    if (cursor_ == anchor_) return;
    copy();
    Replace(SelectionStart(), SelectionEnd(), {});
}

void BytePane::paste()
{
    if (const QMimeData* data = QApplication::clipboard()->mimeData(); data && data->hasText())
        InsertText(data->text());
}

void BytePane::undo()
{
    Undo(undo_, redo_);
}

void BytePane::redo()
{
    Undo(redo_, undo_);
}

// Serves both directions: it reverts the last edit of one list and puts its mirror on the other.
// Typing "ab" at 5 keeps {5, "", "ab"}; undo replaces 5 to 7 with nothing and hands on {5, "ab",
// ""}, which redo turns back into an insertion at 5. Replace is told not to keep the edit, because
// KeepEdit would add it to the undo list and clear the redo list.
void BytePane::Undo(std::vector<Edit>& from, std::vector<Edit>& to)
{
    if (from.empty()) return;
    Edit edit = std::move(from.back());
    from.pop_back();
    Replace(edit.at, edit.at + edit.inserted.size(), edit.removed, false);
    std::swap(edit.removed, edit.inserted);
    to.push_back(std::move(edit));
}

// Needs `from` no greater than `to`, both valid positions. The order matters: the top row, the
// removal event and the undo copy all read the old bytes, so they come before the text changes;
// the estimates and the insertion event read the new ones, so they come after.
void BytePane::Replace(std::size_t from, std::size_t to, std::string paneText, bool keep)
{
    if (from == to && paneText.empty()) return;
    // The row at the top stays where it is unless the edit reaches into it.
    const long long topRow = TopRow();
    const std::size_t topPiece = rows_.PieceAtRow(topRow);
    // How many rows of a wrapped piece are scrolled off above the top row.
    const long long intoTop = topRow - FirstRow(topPiece);
    std::size_t topStart = text_.PieceStart(topPiece);
    const bool removed = QAccessible::isActive() && from != to;
    if (removed) {
        QAccessibleTextRemoveEvent event(this, int(text_.CharacterOf(from)), TextBetween(from, to));
        QAccessible::updateAccessibility(&event);
    }
    if (keep) KeepEdit(from, to, paneText);
    const BytePaneText::Replaced replaced = text_.Replace(from, to, paneText);
    // Follows the top piece's start through the edit. With a start of 100, replacing 10 to 20 by 5
    // bytes moves it to 95; a start inside the replaced range falls back to `from`.
    if (topStart >= to)
        topStart = topStart - (to - from) + paneText.size();
    else if (topStart > from)
        topStart = from;
    cursor_ = anchor_ = from + paneText.size();
    wantedX_ = -1;
    KeepLayoutsBeside(replaced);
    // The pieces that the edit made are estimated; the others keep their rows.
    std::vector<int> added(replaced.added);
    const qreal perRow = CharactersInRow();
    // The text already holds the new pieces here, so their lengths can be read by their new
    // indexes.
    for (std::size_t piece = 0; piece < added.size(); ++piece)
        added[piece] = EstimatedRows(replaced.first + piece, perRow);
    rows_.Splice(replaced.first, replaced.removed, added);
    UpdateScrollBars();
    // The range was updated first, as the bar would cut a value beyond it. The piece may now have
    // fewer rows than were scrolled past: 3 rows into a piece that now has 2 becomes its last row,
    // 1.
    const std::size_t piece = text_.PieceAt(topStart);
    verticalScrollBar()->setValue(
        int(FirstRow(piece) + std::min<long long>(intoTop, rows_.RowsOf(piece) - 1)));
    if (QAccessible::isActive() && !paneText.empty()) {
        QAccessibleTextInsertEvent event(this, int(text_.CharacterOf(from)),
                                         TextBetween(from, from + paneText.size()));
        QAccessible::updateAccessibility(&event);
    }
    CursorMoved();
}

void BytePane::KeepLayoutsBeside(const BytePaneText::Replaced& replaced) const
{
    // The pieces that the edit did not touch keep their bytes, and so their layouts: those
    // after the edit under the index they moved to.
    const std::size_t end = replaced.first + replaced.removed;
    // If an edit at piece 3 turns 2 pieces into 5, the layout of piece 7 moves to 10, and those of
    // 3 and 4 are dropped. The map is built anew so that a moved index can't collide with one not
    // yet moved.
    decltype(layouts_) kept;
    for (auto& [piece, layout] : layouts_)
        if (piece < replaced.first)
            kept.emplace(piece, std::move(layout));
        else if (piece >= end)
            kept.emplace(piece - replaced.removed + replaced.added, std::move(layout));
    layouts_ = std::move(kept);
}

// Must run before the text changes, as it copies the bytes about to go. After "a" typed at 5, a
// "b" at 6 joins it because 5 + 1 is 6. A line break takes two bytes, so it starts an edit of its
// own.
void BytePane::KeepEdit(std::size_t from, std::size_t to, const std::string& paneText)
{
    // Characters typed one after another are taken back together.
    const bool typing = !undo_.empty() && undo_.back().removed.empty() && from == to &&
                        paneText.size() == 1 &&
                        undo_.back().at + undo_.back().inserted.size() == from;
    if (typing)
        undo_.back().inserted += paneText;
    else
        undo_.push_back({from, text_.Copy(from, to), paneText});
    // The undone edits hold offsets into a text that this edit changes.
    redo_.clear();
}

void BytePane::DeleteBackward()
{
    if (cursor_ != anchor_) return Replace(SelectionStart(), SelectionEnd(), {});
    Replace(text_.Previous(cursor_), cursor_, {});
}

void BytePane::DeleteForward()
{
    if (cursor_ != anchor_) return Replace(SelectionStart(), SelectionEnd(), {});
    Replace(cursor_, text_.Next(cursor_), {});
}

// At least 1, since other methods divide by it.
int BytePane::RowHeight() const
{
    return std::max(1, fontMetrics().lineSpacing());
}

// Counts whole rows: a row cut off at the bottom doesn't count, so the cursor is scrolled fully
// into view.
int BytePane::VisibleRows() const
{
    return std::max(1, (viewport()->height() - kMargin) / RowHeight());
}

qreal BytePane::WrapWidth() const
{
    return std::max(qreal(1), qreal(viewport()->width() - 2 * kMargin));
}

long long BytePane::TopRow() const
{
    return verticalScrollBar()->value();
}

// Returns the kept layout or makes one. The reference lasts until the layouts are next cleared,
// which a later call for another piece can do when the store is full, so use it before asking for
// the next. Making a layout can also change the row counts and the scroll ranges, though the
// method is const.
QTextLayout& BytePane::LayoutOf(std::size_t piece) const
{
    if (const auto found = layouts_.find(piece); found != layouts_.end()) return *found->second;
    if (layouts_.size() >= kKeptLayouts) layouts_.clear();
    auto layout =
        std::make_unique<QTextLayout>(windows1252::ToQString(text_.PieceBytes(piece)), font());
    QTextOption option;
    option.setWrapMode(lineWrap_ == WidgetWidth ? wordWrap_ : QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    // The composed text isn't in the bytes; it is shown, underlined, just in the layout of the
    // cursor's piece.
    if (!preedit_.isEmpty() && piece == text_.PieceAt(cursor_)) {
        const int at = int(cursor_ - text_.PieceStart(piece));
        layout->setPreeditArea(at, preedit_);
        QTextLayout::FormatRange composed{at, int(preedit_.size()), {}};
        composed.format.setFontUnderline(true);
        layout->setFormats({composed});
    }
    const qreal width = WrapWidth();
    const int height = RowHeight();
    int lines = 0;
    layout->beginLayout();
    // Lines are set a fixed row height apart, whatever height the line itself asks for, because
    // scrolling and hit testing turn rows into pixels by multiplying.
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, lines++ * height));
    }
    layout->endLayout();
    // What the estimate said gives way to what the layout found.
    if (rows_.RowsOf(piece) != lines) {
        rows_.SetRows(piece, lines);
        UpdateScrollBars();
    }
    if (lineWrap_ == NoWrap && layout->maximumWidth() > widest_) {
        widest_ = layout->maximumWidth();
        UpdateScrollBars();
    }
    return *layouts_.emplace(piece, std::move(layout)).first->second;
}

// The measured characters in a row go too: they held for the former width, font or text.
void BytePane::Reflow()
{
    layouts_.clear();
    measuredInRow_ = 0;
    Estimate();
}

// Also runs from Calibrate with layouts still kept, whose real row counts replace the estimates.
// The guards on the top piece cover row counts that are still empty or still those of a longer,
// earlier text.
void BytePane::Estimate()
{
    const long long topRow = TopRow();
    const std::size_t topPiece = rows_.Pieces() ? rows_.PieceAtRow(topRow) : 0;
    const std::size_t topStart =
        topPiece < text_.Pieces() ? text_.PieceStart(topPiece) : std::size_t(0);
    std::vector<int> counts(text_.Pieces(), 1);
    const qreal perRow = CharactersInRow();
    if (lineWrap_ == WidgetWidth)
        for (std::size_t piece = 0; piece < counts.size(); ++piece)
            counts[piece] = EstimatedRows(piece, perRow);
    // The pieces laid out keep the rows they were found to take.
    for (const auto& [piece, layout] : layouts_)
        counts[piece] = layout->lineCount();
    rows_.Assign(std::move(counts));
    // A first guess from the longest piece, which LayoutOf raises when it finds a wider one. When
    // wrapping it is 0, and there is nothing to scroll sideways.
    widest_ = lineWrap_ == NoWrap
                  ? qreal(text_.LongestPiece()) * QFontMetricsF(font()).averageCharWidth()
                  : 0;
    UpdateScrollBars();
    // Goes to the first row of the piece that was at the top, as the rows inside it may now break
    // elsewhere.
    verticalScrollBar()->setValue(int(FirstRow(text_.PieceAt(topStart))));
    viewport()->update();
}

void BytePane::Calibrate(std::size_t first, std::size_t end)
{
    // The first rows laid out at a width say how many of the text's characters a row holds:
    // a piece of n rows holds between n - 1 and n rows' worth.
    if (lineWrap_ != WidgetWidth || measuredInRow_ > 0) return;
    std::size_t characters = 0;
    qreal rows = 0;
    // A piece of one row is left out: it doesn't show how much more the row could have held.
    // Taking half a row off, 250 characters in 3 rows give 250 / 2.5, or 100 a row.
    for (std::size_t piece = first; piece < end; ++piece)
        if (const int count = rows_.RowsOf(piece); count > 1) {
            characters += text_.PieceEnd(piece) - text_.PieceStart(piece);
            rows += count - qreal(0.5);
        }
    // Too few rows to judge by; a later paint tries again.
    if (rows < kCalibratingRows) return;
    // Read before the measure is stored, since CharactersInRow returns the measure from then on.
    const qreal estimated = CharactersInRow();
    measuredInRow_ = qreal(characters) / rows;
    // Estimates close enough stay: estimating every piece again costs a pass over them.
    if (std::abs(measuredInRow_ - estimated) > estimated / 10) Estimate();
}

qreal BytePane::CharactersInRow() const
{
    if (measuredInRow_ > 0) return measuredInRow_;
    return WrapWidth() / std::max(qreal(1), QFontMetricsF(font()).averageCharWidth());
}

int BytePane::EstimatedRows(std::size_t piece, qreal charactersInRow) const
{
    if (lineWrap_ == NoWrap) return 1;
    const std::size_t length = text_.PieceEnd(piece) - text_.PieceStart(piece);
    // At 80 characters a row, 250 characters take 4 rows; an empty piece still takes 1.
    return std::max(1, int(std::ceil(qreal(length) / charactersInRow)));
}

void BytePane::UpdateScrollBars() const
{
    QScrollBar& vertical = *verticalScrollBar();
    const int visible = VisibleRows();
    const long long total = rows_.Total();
    // The last value puts the last row at the bottom: 100 rows with 30 visible scroll from 0 to
    // 70. The total is 64-bit and is clamped to what the bar's int can hold.
    vertical.setRange(0, int(std::clamp<long long>(total - visible, 0, INT32_MAX)));
    vertical.setPageStep(visible);
    vertical.setSingleStep(1);
    QScrollBar& horizontal = *horizontalScrollBar();
    const int width = viewport()->width() - 2 * kMargin;
    // The extra pixel leaves room for the caret after the widest line.
    horizontal.setRange(0, std::max(0, int(std::ceil(widest_)) + 1 - width));
    horizontal.setPageStep(std::max(1, width));
    horizontal.setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
}

void BytePane::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QPalette& colours = palette();
    painter.setPen(colours.color(QPalette::Text));
    const int height = RowHeight();
    const long long top = TopRow();
    std::size_t piece = rows_.PieceAtRow(top);
    // Starts above the viewport when the top row is inside a piece: with top row 12, a piece
    // starting at row 10 and rows of 20 pixels, y is 4 - 40 = -36.
    qreal y = kMargin - qreal(top - FirstRow(piece)) * height;
    const qreal x = kMargin - horizontalScrollBar()->value();
    const std::size_t cursorPiece = text_.PieceAt(cursor_);
    for (; piece < text_.Pieces() && y < viewport()->height(); ++piece) {
        const QTextLayout& layout = LayoutOf(piece);
        const std::size_t start = text_.PieceStart(piece);
        const std::size_t end = text_.PieceEnd(piece);
        QList<QTextLayout::FormatRange> selections;
        // The selection is cut to this piece and counted from its start, as the layout knows
        // nothing of the rest of the text.
        const std::size_t from = std::max(SelectionStart(), start);
        const std::size_t to = std::min(SelectionEnd(), end);
        if (from < to) {
            QTextLayout::FormatRange selected{int(from - start), int(to - from), {}};
            selected.format.setBackground(colours.brush(QPalette::Highlight));
            selected.format.setForeground(colours.brush(QPalette::HighlightedText));
            selections.append(selected);
        }
        layout.draw(&painter, QPointF(x, y), selections);
        // A selected line break shows as a space after its line, as in Qt's text views.
        if (end < text_.Size() && text_.At(end) == '\r' && SelectionStart() <= end &&
            end < SelectionEnd()) {
            const QTextLine last = layout.lineAt(layout.lineCount() - 1);
            painter.fillRect(QRectF(x + last.naturalTextWidth(), y + last.y(),
                                    fontMetrics().horizontalAdvance(QLatin1Char(' ')), height),
                             colours.brush(QPalette::Highlight));
        }
        if (caretShown_ && piece == cursorPiece)
            layout.drawCursor(&painter, QPointF(x, y),
                              int(cursor_ - start) + (preedit_.isEmpty() ? 0 : preeditCursor_), 1);
        // With no drag over the pane, `dropCaret_` is the largest size_t, which is beyond the end
        // of a piece.
        if (dropCaret_ >= start && dropCaret_ <= end)
            layout.drawCursor(&painter, QPointF(x, y), int(dropCaret_ - start), 1);
        // Moves on by the lines laid out, not the estimate, so that pieces meet without gaps even
        // when their estimates were wrong.
        y += layout.lineCount() * height;
    }
    // Comes after the drawing because it may estimate again and move the scroll bar, which would
    // upset the rows being painted.
    Calibrate(rows_.PieceAtRow(top), piece);
}

void BytePane::scrollContentsBy(int, int)
{
    // The vertical bar counts rows, not pixels: what shows is painted again whole.
    viewport()->update();
}

void BytePane::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Without wrapping, the width changes no row, so the layouts stay and the ranges alone are set
    // again.
    if (lineWrap_ == WidgetWidth)
        Reflow();
    else
        UpdateScrollBars();
}

void BytePane::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) Reflow();
}

BytePane::Row BytePane::RowOf(std::size_t position) const
{
    const std::size_t piece = text_.PieceAt(position);
    const QTextLayout& layout = LayoutOf(piece);
    // One byte is one character, so an offset from the piece's start serves as the layout's text
    // position too.
    const QTextLine line = layout.lineForTextPosition(int(position - text_.PieceStart(piece)));
    return {piece, line.isValid() ? line.lineNumber() : 0};
}

QRect BytePane::CursorRect(std::size_t position) const
{
    const Row row = RowOf(position);
    const QTextLine line = LayoutOf(row.piece).lineAt(row.line);
    const qreal x = line.cursorToX(int(position - text_.PieceStart(row.piece)));
    const long long y = (FirstRow(row.piece) + row.line - TopRow()) * RowHeight() + kMargin;
    return QRect(int(x) + kMargin - horizontalScrollBar()->value(), int(y), 1, RowHeight());
}

std::size_t BytePane::PositionAt(QPointF point) const
{
    // Rounds down rather than towards zero, so that a point above the text gives the row before
    // the top one, not the top row itself.
    const long long row = TopRow() + (long long)std::floor((point.y() - kMargin) / RowHeight());
    if (row < 0) return 0;
    if (row >= rows_.Total()) return text_.Size();
    const std::size_t piece = rows_.PieceAtRow(row);
    const QTextLayout& layout = LayoutOf(piece);
    // The clamp is needed because laying out the piece may have found fewer lines than the
    // estimate that led to this row.
    const int line = int(std::clamp<long long>(row - FirstRow(piece), 0, layout.lineCount() - 1));
    const qreal x = point.x() - kMargin + horizontalScrollBar()->value();
    return text_.PieceStart(piece) + std::size_t(layout.lineAt(line).xToCursor(x));
}

// Scrolls no further than needed. With 30 rows visible from row 10, a cursor on row 50 makes 21
// the top row, which puts the cursor's row last.
void BytePane::EnsureCursorVisible()
{
    const Row row = RowOf(cursor_);
    const long long cursorRow = FirstRow(row.piece) + row.line;
    const int visible = VisibleRows();
    QScrollBar& vertical = *verticalScrollBar();
    if (cursorRow < TopRow())
        vertical.setValue(int(cursorRow));
    else if (cursorRow >= TopRow() + visible)
        vertical.setValue(int(cursorRow - visible + 1));
    QScrollBar& horizontal = *horizontalScrollBar();
    // Adding the scroll value back gives the place in the text, which can be compared with the
    // bar's range.
    const int x = CursorRect(cursor_).x() - kMargin + horizontal.value();
    const int width = viewport()->width() - 2 * kMargin;
    if (x < horizontal.value())
        horizontal.setValue(x);
    else if (x >= horizontal.value() + width)
        horizontal.setValue(x - width + 1);
}

void BytePane::CursorMoved()
{
    // A preedit shows where the cursor is: its piece is laid out again without it.
    if (!preedit_.isEmpty()) layouts_.clear();
    ShowCaret();
    EnsureCursorVisible();
    viewport()->update();
    // Saves the offset conversions below when no assistive tool listens. They are needed because
    // accessibility is given text in which a line break is one character, while positions count
    // its two bytes.
    if (!QAccessible::isActive()) return;
    if (cursor_ != anchor_) {
        QAccessibleTextSelectionEvent selection(this, int(text_.CharacterOf(SelectionStart())),
                                                int(text_.CharacterOf(SelectionEnd())));
        QAccessible::updateAccessibility(&selection);
    }
    QAccessibleTextCursorEvent event(this, int(text_.CharacterOf(cursor_)));
    QAccessible::updateAccessibility(&event);
}

// Shows the caret at once and starts the blinking over, so it stays visible while the cursor
// moves. The flash time covers on and off together, hence the half; a time of zero or less leaves
// it steady.
void BytePane::ShowCaret()
{
    caretShown_ = hasFocus();
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (caretShown_ && flash > 0)
        blink_.start(flash / 2, this);
    else
        blink_.stop();
}

void BytePane::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == autoScroll_.timerId()) return AutoScroll();
    // A QBasicTimer repeats, so the first tick stops it and ends the time for a third click.
    if (event->timerId() == tripleClick_.timerId()) return tripleClick_.stop();
    if (event->timerId() != blink_.timerId()) return QAbstractScrollArea::timerEvent(event);
    caretShown_ = !caretShown_;
    // CursorRect cuts x to a whole pixel; one more on each side covers the caret as drawn.
    viewport()->update(CursorRect(cursor_).adjusted(-1, 0, 1, 0));
}

void BytePane::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    ShowCaret();
    viewport()->update();
}

void BytePane::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    caretShown_ = false;
    blink_.stop();
    viewport()->update();
}
