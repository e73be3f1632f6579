#pragma once
// A plain-text pane over 8-bit Windows-1252 text held as bytes, one byte a character, with
// an index of where its lines start. Only the lines in sight are laid out (and kept while
// they are in use); the rows of the others are estimated from their lengths until they are
// laid out, so that text of hundreds of megabytes goes in as fast as it is read.

#include "BytePaneRows.h"
#include "BytePaneText.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QTextOption>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QMimeData;
class QTextLayout;

class BytePane : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum LineWrapMode
    {
        NoWrap,
        WidgetWidth
    };

    explicit BytePane(QWidget* parent = nullptr);
    ~BytePane() override;

    // Takes bytes in the panes' form (PaneText); the cursor goes to the start and the undo
    // history goes.
    void SetBytes(std::string bytes);
    const BytePaneText& Content() const { return text_; }
    // The text with each line break one '\n', as Qt's plain-text views give theirs.
    QString toPlainText() const { return TextBetween(0, text_.Size()); }
    // Adds the text as a new line at the end.
    void appendPlainText(const QString& text);

    void setLineWrapMode(LineWrapMode mode);
    LineWrapMode lineWrapMode() const { return lineWrap_; }
    void setWordWrapMode(QTextOption::WrapMode mode);
    QTextOption::WrapMode wordWrapMode() const { return wordWrap_; }
    // Tab always walks the window's tab order: the pane takes no tab character.
    void setTabChangesFocus(bool) {}
    bool isReadOnly() const { return false; }

    // Positions are offsets into the bytes, never between the CR and the LF of a break.
    std::size_t CursorPosition() const { return cursor_; }
    std::size_t AnchorPosition() const { return anchor_; }
    std::size_t SelectionStart() const { return std::min(cursor_, anchor_); }
    std::size_t SelectionEnd() const { return std::max(cursor_, anchor_); }
    // Moves the cursor (to a valid place near `position`), the anchor with it unless kept.
    void SetCursorPosition(std::size_t position, bool keepAnchor = false);
    // The bytes from `from` to `to` as characters, each line break one '\n'.
    QString TextBetween(std::size_t from, std::size_t to) const;
    // Replaces the selection with text that the user typed or pasted.
    void InsertText(const QString& text);
    // Where the cursor would be drawn at `position`, in the viewport's coordinates.
    QRect CursorRect(std::size_t position) const;
    // The position nearest to a point of the viewport.
    std::size_t PositionAt(QPointF point) const;
    void EnsureCursorVisible();

public slots:
    void selectAll();
    void copy();
    void cut();
    void paste();
    void undo();
    void redo();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // With Ctrl the wheel makes the font larger or smaller, a point a step.
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Edit
    {
        std::size_t at;
        std::string removed;
        std::string inserted;
    };
    struct Row
    {
        std::size_t piece;
        int line;
    };

    struct Keys;
    bool KeyMoves(QKeyEvent* event);
    bool KeyActs(QKeyEvent* event);
    // Whether the key types a character (as opposed to a control of the pane's or the window's).
    static bool IsTyped(const QKeyEvent* event);
    // Where each key that moves the cursor takes it.
    std::size_t NextCharacter();
    std::size_t PreviousCharacter();
    std::size_t NextWord();
    std::size_t PreviousWord();
    std::size_t NextRow();
    std::size_t PreviousRow();
    std::size_t NextPage();
    std::size_t PreviousPage();
    std::size_t RowStart();
    std::size_t RowEnd();
    std::size_t TextStart();
    std::size_t TextEnd();
    std::size_t RowStep(std::size_t position, int rows);
    std::size_t WordStep(std::size_t position, bool forward) const;
    Row RowOf(std::size_t position) const;
    long long FirstRow(std::size_t piece) const { return rows_.RowOf(piece); }
    // Replaces the bytes from `from` to `to`, keeping the edit for an undo if asked.
    void Replace(std::size_t from, std::size_t to, std::string paneText, bool keep = true);
    // Keeps an edit for an undo, the characters typed one after another as one.
    void KeepEdit(std::size_t from, std::size_t to, const std::string& paneText);
    void DeleteBackward();
    void DeleteForward();
    void InsertBreak() { InsertText(QStringLiteral("\n")); }
    void Undo(std::vector<Edit>& from, std::vector<Edit>& to);

    QTextLayout& LayoutOf(std::size_t piece) const;
    // Drops the layouts of the pieces that an edit replaced, and moves the later ones to their
    // pieces' new indexes.
    void KeepLayoutsBeside(const BytePaneText::Replaced& replaced) const;
    // Estimates the rows of every piece again (a new text, width or font), keeping the row
    // in sight at the top where its piece is.
    void Reflow();
    // Estimates the rows of the pieces not laid out again, the top row staying in sight.
    void Estimate();
    // Measures the characters that a row holds from the pieces laid out from `first` to
    // `end`, once for a width, and estimates again by it if the estimate was far from it, so
    // that the scroll bar's range hardly moves as the rest of the text is laid out.
    void Calibrate(std::size_t first, std::size_t end);
    // The rows that a piece is estimated to take until it is laid out, from its length and
    // the characters of an average width that a row holds.
    int EstimatedRows(std::size_t piece, qreal charactersInRow) const;
    qreal CharactersInRow() const;
    void UpdateScrollBars() const;
    int RowHeight() const;
    int VisibleRows() const;
    qreal WrapWidth() const;
    long long TopRow() const;
    void ShowCaret();
    void CursorMoved();
    // The line around `position`, from the break before it to the break after it.
    void SelectLine(std::size_t position);
    // Selects on towards where the mouse was dragged, past the viewport's edge.
    void AutoScroll();
    // The selection as a copy or a drag gives it to other programs.
    QMimeData* SelectionData() const;
    // Drags the selection out, taking it away if the place it went to moved it.
    void DragSelection();
    // Moves the selection to `position` of its own text, dropped there.
    void MoveSelection(std::size_t position);

    BytePaneText text_;
    mutable BytePaneRows rows_;
    mutable std::unordered_map<std::size_t, std::unique_ptr<QTextLayout>> layouts_;
    mutable qreal widest_ = 0;
    // The characters of this text that a row holds as measured, or 0 until they are.
    qreal measuredInRow_ = 0;
    std::size_t cursor_ = 0;
    std::size_t anchor_ = 0;
    // Where Up and Down keep the cursor, across short rows.
    qreal wantedX_ = -1;
    LineWrapMode lineWrap_ = WidgetWidth;
    QTextOption::WrapMode wordWrap_ = QTextOption::WrapAtWordBoundaryOrAnywhere;
    std::vector<Edit> undo_;
    std::vector<Edit> redo_;
    QBasicTimer blink_;
    bool caretShown_ = false;
    // While a drag is past the viewport's edge the view scrolls on, towards `dragPoint_`.
    QBasicTimer autoScroll_;
    QPointF dragPoint_;
    // A press this soon after a double click, near it, selects the line.
    QBasicTimer tripleClick_;
    QPointF tripleClickPoint_;
    // A press in the selection drags it once the mouse goes far enough; else it is a click.
    bool dragPending_ = false;
    QPointF dragStart_;
    // What an input method is composing, shown at the cursor until it commits it, with its
    // own cursor in it.
    QString preedit_;
    int preeditCursor_ = 0;
    // Where a drag over the pane would drop its text, shown as a caret.
    std::size_t dropCaret_ = std::size_t(-1);
};
