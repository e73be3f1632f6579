// What the keyboard, the mouse and input methods do to a byte pane.

#include "BytePane.h"

#include "Windows1252.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <string_view>

namespace {

// Where a key takes the cursor, with the selection's anchor left where it was or not.
struct CursorKey
{
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
    std::size_t (BytePane::*target)();
    // Where the key without Shift takes the cursor from a selection, if not to its target.
    std::size_t (BytePane::*fromSelection)() const;
    // Whether the cursor keeps to the column it was in, across rows too short for it.
    bool keepsColumn;
};

// What a key does to the text or the clipboard.
struct ActionKey
{
    QKeySequence::StandardKey key;
    void (BytePane::*act)();
};

// Qt's own texts for the entries of a text view's menu, translated as Qt's views have them.
QString MenuText(const char* text, QKeySequence::StandardKey key)
{
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    const QString shown = QCoreApplication::translate("QWidgetTextControl", text);
    return shortcut.isEmpty() ? shown : shown + QLatin1Char('\t') + shortcut;
}

// How often a drag past the viewport's edge scrolls the view on (as Qt's text views do).
constexpr int kAutoScrollInterval = 100;

// A word, for Ctrl with an arrow and for a double click alike, is what Qt's text views take
// for one: a run of the punctuation that Qt calls word separators, or a run of other
// characters up to white space (Unicode's, of the byte's character). Words stay in a line.
bool IsWordSpace(const BytePaneText& text, std::size_t at) noexcept
{
    return QChar(windows1252::ToUnicode(static_cast<unsigned char>(text.At(at)))).isSpace();
}

bool IsWordSeparator(const BytePaneText& text, std::size_t at) noexcept
{
    static constexpr std::string_view kSeparators = ".,?!@#$:;-<>[](){}=/+%&^*'\"`~|\\";
    return kSeparators.find(text.At(at)) != std::string_view::npos;
}

struct Span
{
    std::size_t from;
    std::size_t to;
};

// The line that `position` is in, without its break.
Span LineAround(const BytePaneText& text, std::size_t position) noexcept
{
    const std::size_t piece = text.PieceAt(position);
    return {text.PieceStart(text.FirstPieceOfLine(piece)),
            text.PieceEnd(text.LastPieceOfLine(piece))};
}

// Where the word that starts at `position` ends, in a line that ends at `lineEnd`.
std::size_t WordEnd(const BytePaneText& text, std::size_t position, std::size_t lineEnd) noexcept
{
    if (position < lineEnd && IsWordSeparator(text, position)) {
        while (position < lineEnd && IsWordSeparator(text, position))
            ++position;
        return position;
    }
    while (position < lineEnd && !IsWordSpace(text, position) && !IsWordSeparator(text, position))
        ++position;
    return position;
}

// Where the word before `position` starts, past the white space after it, in a line that
// starts at `lineStart`.
std::size_t WordStartBefore(const BytePaneText& text, std::size_t position,
                            std::size_t lineStart) noexcept
{
    while (position > lineStart && IsWordSpace(text, position - 1))
        --position;
    if (position > lineStart && IsWordSeparator(text, position - 1)) {
        while (position > lineStart && IsWordSeparator(text, position - 1))
            --position;
        return position;
    }
    while (position > lineStart && !IsWordSpace(text, position - 1) &&
           !IsWordSeparator(text, position - 1))
        --position;
    return position;
}

// The word that a double click at `position` selects: the one that the position is in or
// ends, else the one before the white space it is in; none at the end of a line that ends
// in white space or punctuation.
Span WordAround(const BytePaneText& text, std::size_t position) noexcept
{
    const Span line = LineAround(text, position);
    std::size_t from = position;
    const bool endsAfterWord = position == line.to && position > line.from &&
                               !IsWordSpace(text, position - 1) &&
                               !IsWordSeparator(text, position - 1);
    if (position > line.from && (position < line.to || endsAfterWord))
        from = WordStartBefore(text, std::min(position + 1, line.to), line.from);
    return {from, WordEnd(text, from, line.to)};
}

} // namespace

// The table reaches the pane's private targets, as the pane's own table.
struct BytePane::Keys
{
    static constexpr CursorKey kCursor[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, &BytePane::NextCharacter,
         &BytePane::SelectionEnd, false},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar,
         &BytePane::PreviousCharacter, &BytePane::SelectionStart, false},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, &BytePane::NextWord, nullptr,
         false},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord,
         &BytePane::PreviousWord, nullptr, false},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, &BytePane::NextRow, nullptr,
         true},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, &BytePane::PreviousRow,
         nullptr, true},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, &BytePane::NextPage, nullptr,
         true},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage,
         &BytePane::PreviousPage, nullptr, true},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, &BytePane::RowStart,
         nullptr, false},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, &BytePane::RowEnd, nullptr,
         false},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
         &BytePane::TextStart, nullptr, false},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, &BytePane::TextEnd,
         nullptr, false},
    };
    static constexpr ActionKey kActions[] = {
        {QKeySequence::SelectAll, &BytePane::selectAll},
        {QKeySequence::Copy, &BytePane::copy},
        {QKeySequence::Cut, &BytePane::cut},
        {QKeySequence::Paste, &BytePane::paste},
        {QKeySequence::Undo, &BytePane::undo},
        {QKeySequence::Redo, &BytePane::redo},
        {QKeySequence::Delete, &BytePane::DeleteForward},
        {QKeySequence::Backspace, &BytePane::DeleteBackward},
        {QKeySequence::InsertParagraphSeparator, &BytePane::InsertBreak},
        {QKeySequence::InsertLineSeparator, &BytePane::InsertBreak},
    };
};

bool BytePane::KeyMoves(QKeyEvent* event)
{
    for (const CursorKey& row : Keys::kCursor) {
        const bool select = event->matches(row.select);
        if (!select && !event->matches(row.move)) continue;
        const bool leaves = !select && row.fromSelection && cursor_ != anchor_;
        SetCursorPosition(leaves ? (this->*row.fromSelection)() : (this->*row.target)(), select);
        if (!row.keepsColumn) wantedX_ = -1;
        return true;
    }
    return false;
}

bool BytePane::KeyActs(QKeyEvent* event)
{
    // Backspace is not a standard key in every platform's bindings.
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier)) {
        DeleteBackward();
        return true;
    }
    for (const ActionKey& row : Keys::kActions)
        if (event->matches(row.key)) {
            (this->*row.act)();
            return true;
        }
    return false;
}

bool BytePane::IsTyped(const QKeyEvent* event)
{
    // With Ctrl, Alt or Meta a letter is a shortcut's, the window's menus' or the system's.
    const auto chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return !event->text().isEmpty() && event->text().front().isPrint() &&
           !(event->modifiers() & chords);
}

void BytePane::keyPressEvent(QKeyEvent* event)
{
    if (KeyMoves(event) || KeyActs(event)) return event->accept();
    if (IsTyped(event)) {
        InsertText(event->text());
        return event->accept();
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool BytePane::event(QEvent* event)
{
    // The keys that the pane takes are its own, not the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool ours = IsTyped(key);
        for (const ActionKey& row : Keys::kActions)
            ours = ours || key->matches(row.key);
        if (ours) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

std::size_t BytePane::NextCharacter()
{
    return text_.Next(cursor_);
}

std::size_t BytePane::PreviousCharacter()
{
    return text_.Previous(cursor_);
}

std::size_t BytePane::NextWord()
{
    return WordStep(cursor_, true);
}

std::size_t BytePane::PreviousWord()
{
    return WordStep(cursor_, false);
}

std::size_t BytePane::NextRow()
{
    return RowStep(cursor_, 1);
}

std::size_t BytePane::PreviousRow()
{
    return RowStep(cursor_, -1);
}

std::size_t BytePane::NextPage()
{
    verticalScrollBar()->setValue(verticalScrollBar()->value() + VisibleRows());
    return RowStep(cursor_, VisibleRows());
}

std::size_t BytePane::PreviousPage()
{
    verticalScrollBar()->setValue(verticalScrollBar()->value() - VisibleRows());
    return RowStep(cursor_, -VisibleRows());
}

std::size_t BytePane::RowStart()
{
    const Row row = RowOf(cursor_);
    return text_.PieceStart(row.piece) +
           std::size_t(LayoutOf(row.piece).lineAt(row.line).textStart());
}

std::size_t BytePane::RowEnd()
{
    const Row row = RowOf(cursor_);
    const QTextLine line = LayoutOf(row.piece).lineAt(row.line);
    const std::size_t start = text_.PieceStart(row.piece) + std::size_t(line.textStart());
    std::size_t end = start + std::size_t(line.textLength());
    // A row that word wrap ended after a space ends before it.
    if (end > start && end < text_.PieceEnd(row.piece) && text_.At(end - 1) == ' ') --end;
    return end;
}

std::size_t BytePane::TextStart()
{
    return 0;
}

std::size_t BytePane::TextEnd()
{
    return text_.Size();
}

std::size_t BytePane::RowStep(std::size_t position, int rows)
{
    Row row = RowOf(position);
    if (wantedX_ < 0)
        wantedX_ = LayoutOf(row.piece).lineAt(row.line).cursorToX(
            int(position - text_.PieceStart(row.piece)));
    for (; rows > 0; --rows) {
        if (row.line + 1 < LayoutOf(row.piece).lineCount())
            ++row.line;
        else if (row.piece + 1 < text_.Pieces())
            row = {row.piece + 1, 0};
        else
            return text_.Size();
    }
    for (; rows < 0; ++rows) {
        if (row.line > 0)
            --row.line;
        else if (row.piece > 0)
            row = {row.piece - 1, LayoutOf(row.piece - 1).lineCount() - 1};
        else
            return 0;
    }
    const QTextLine line = LayoutOf(row.piece).lineAt(row.line);
    const std::size_t start = text_.PieceStart(row.piece);
    std::size_t target = start + std::size_t(line.xToCursor(wantedX_));
    // The cursor stays on the row it went to, not at the start of the next one.
    const std::size_t rowEnd = start + std::size_t(line.textStart() + line.textLength());
    if (target == rowEnd && rowEnd < text_.PieceEnd(row.piece)) --target;
    return target;
}

std::size_t BytePane::WordStep(std::size_t position, bool forward) const
{
    // From a line's end or start the step is over the line break.
    const Span line = LineAround(text_, position);
    if (!forward)
        return position == line.from ? text_.Previous(position)
                                     : WordStartBefore(text_, position, line.from);
    if (position == line.to) return text_.Next(position);
    position = WordEnd(text_, position, line.to);
    while (position < line.to && IsWordSpace(text_, position))
        ++position;
    return position;
}

void BytePane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        SetCursorPosition(PositionAt(event->position()));
        InsertText(QApplication::clipboard()->text(QClipboard::Selection));
        return;
    }
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const bool third =
        tripleClick_.isActive() && (event->position() - tripleClickPoint_).manhattanLength() <
                                       QApplication::startDragDistance();
    tripleClick_.stop();
    const std::size_t at = PositionAt(event->position());
    if (third) return SelectLine(at);
    dragPending_ = !event->modifiers().testFlag(Qt::ShiftModifier) && at >= SelectionStart() &&
                   at < SelectionEnd();
    dragStart_ = event->position();
    if (dragPending_) return;
    SetCursorPosition(at, event->modifiers().testFlag(Qt::ShiftModifier));
    wantedX_ = -1;
}

void BytePane::mouseMoveEvent(QMouseEvent* event)
{
    if (!event->buttons().testFlag(Qt::LeftButton)) return;
    if (dragPending_) {
        if ((event->position() - dragStart_).manhattanLength() < QApplication::startDragDistance())
            return;
        dragPending_ = false;
        return DragSelection();
    }
    dragPoint_ = event->position();
    if (viewport()->rect().contains(dragPoint_.toPoint()))
        autoScroll_.stop();
    else if (!autoScroll_.isActive())
        autoScroll_.start(kAutoScrollInterval, this);
    AutoScroll();
}

void BytePane::AutoScroll()
{
    // A point past the edge is a position past the rows in sight: the view follows the
    // cursor there, by as many rows as the pointer is away, as Qt's views scroll.
    SetCursorPosition(PositionAt(dragPoint_), true);
    wantedX_ = -1;
}

void BytePane::SelectLine(std::size_t position)
{
    const Span line = LineAround(text_, position);
    SetCursorPosition(line.from);
    SetCursorPosition(line.to, true);
}

void BytePane::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
    autoScroll_.stop();
    // A press in the selection that dragged nothing was a click.
    if (dragPending_) SetCursorPosition(PositionAt(event->position()));
    dragPending_ = false;
    // What the mouse selected is the system's selection, where it has one.
    if (cursor_ != anchor_ && QApplication::clipboard()->supportsSelection())
        QApplication::clipboard()->setText(TextBetween(SelectionStart(), SelectionEnd()),
                                           QClipboard::Selection);
    event->accept();
}

void BytePane::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(event);
    const Span word = WordAround(text_, PositionAt(event->position()));
    SetCursorPosition(word.from);
    SetCursorPosition(word.to, true);
    tripleClickPoint_ = event->position();
    tripleClick_.start(QApplication::doubleClickInterval(), this);
}

void BytePane::wheelEvent(QWheelEvent* event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier))
        return QAbstractScrollArea::wheelEvent(event);
    // A step of the wheel is 120 eighths of a degree.
    QFont larger = font();
    const qreal size = larger.pointSizeF() + qreal(event->angleDelta().y()) / 120;
    if (size > 0) {
        larger.setPointSizeF(size);
        setFont(larger);
    }
    event->accept();
}

void BytePane::contextMenuEvent(QContextMenuEvent* event)
{
    const bool selected = cursor_ != anchor_;
    QMenu menu(this);
    menu.addAction(MenuText("&Undo", QKeySequence::Undo), this, &BytePane::undo)
        ->setEnabled(!undo_.empty());
    menu.addAction(MenuText("&Redo", QKeySequence::Redo), this, &BytePane::redo)
        ->setEnabled(!redo_.empty());
    menu.addSeparator();
    menu.addAction(MenuText("Cu&t", QKeySequence::Cut), this, &BytePane::cut)->setEnabled(selected);
    menu.addAction(MenuText("&Copy", QKeySequence::Copy), this, &BytePane::copy)
        ->setEnabled(selected);
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    menu.addAction(MenuText("&Paste", QKeySequence::Paste), this, &BytePane::paste)
        ->setEnabled(clipboard && clipboard->hasText());
    menu.addAction(MenuText("Delete", QKeySequence::UnknownKey), this, &BytePane::DeleteForward)
        ->setEnabled(selected);
    menu.addSeparator();
    menu.addAction(MenuText("Select All", QKeySequence::SelectAll), this, &BytePane::selectAll)
        ->setEnabled(text_.Size() > 0);
    menu.exec(event->globalPos());
}

void BytePane::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty()) InsertText(event->commitString());
    // The preedit shows in the cursor's piece, laid out again with it, and goes in only
    // as it is committed.
    preedit_ = event->preeditString();
    preeditCursor_ = int(preedit_.size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes())
        if (attribute.type == QInputMethodEvent::Cursor) preeditCursor_ = attribute.start;
    layouts_.erase(text_.PieceAt(cursor_));
    viewport()->update();
    event->accept();
}

QVariant BytePane::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return CursorRect(cursor_).translated(viewport()->pos());
    case Qt::ImCursorPosition:
        return int(cursor_ - text_.PieceStart(text_.PieceAt(cursor_)));
    case Qt::ImSurroundingText:
        return TextBetween(text_.PieceStart(text_.PieceAt(cursor_)),
                           text_.PieceEnd(text_.PieceAt(cursor_)));
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}
