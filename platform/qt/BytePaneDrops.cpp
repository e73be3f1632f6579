// What a byte pane's text does dragged out of it and dropped into it: a drag gives the
// selection as a copy does, a drop puts text in as a paste does.

#include "BytePane.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>

QMimeData* BytePane::SelectionData() const
{
    auto* data = new QMimeData;
    data->setText(TextBetween(SelectionStart(), SelectionEnd()));
    return data;
}

void BytePane::DragSelection()
{
    const std::size_t from = SelectionStart();
    const std::size_t to = SelectionEnd();
    auto* drag = new QDrag(this);
    drag->setMimeData(SelectionData());
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // A move into the pane itself took its text along as it dropped (MoveSelection).
    const bool elsewhere = drag->target() != this && drag->target() != viewport();
    if (action == Qt::MoveAction && elsewhere) Replace(from, to, {});
}

void BytePane::MoveSelection(std::size_t position)
{
    const std::size_t from = SelectionStart();
    const std::size_t to = SelectionEnd();
    std::string moved = text_.Copy(from, to);
    Replace(from, to, {});
    if (position >= to) position -= to - from;
    Replace(position, position, std::move(moved));
}

void BytePane::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasText()) return event->ignore();
    event->acceptProposedAction();
}

void BytePane::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->mimeData()->hasText()) return event->ignore();
    dropCaret_ = text_.Valid(PositionAt(event->position()));
    viewport()->update();
    event->acceptProposedAction();
}

void BytePane::dragLeaveEvent(QDragLeaveEvent*)
{
    dropCaret_ = std::size_t(-1);
    viewport()->update();
}

void BytePane::dropEvent(QDropEvent* event)
{
    dropCaret_ = std::size_t(-1);
    if (!event->mimeData()->hasText()) return event->ignore();
    const std::size_t at = text_.Valid(PositionAt(event->position()));
    const bool ours = event->source() == this;
    // The selection dropped onto itself stays where it is.
    if (ours && at >= SelectionStart() && at <= SelectionEnd()) {
        event->setDropAction(Qt::IgnoreAction);
        viewport()->update();
        return event->accept();
    }
    if (ours && event->dropAction() == Qt::MoveAction) {
        MoveSelection(at);
    } else {
        SetCursorPosition(at);
        InsertText(event->mimeData()->text());
    }
    event->acceptProposedAction();
    setFocus();
}
