/*
 * Presents a byte pane to assistive technology as editable, multi-line text. Qt calls the
 * installed factory to get an interface for a pane, then asks that interface for its text and
 * editing parts. Offsets cross this boundary as characters, while the pane counts in positions of
 * its own, so calls convert on the way in and out. The object keeps no text or cursor state; each
 * answer is read from the live pane.
 */
#include "BytePaneAccessible.h"

#include "BytePane.h"

#include <QAccessibleWidget>

#include <algorithm>

namespace {

class BytePaneAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    explicit BytePaneAccessible(BytePane* pane) : QAccessibleWidget(pane, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast comes before the pointer turns into void*, because each base sits at its own
        // address within the object and Qt casts the result straight back to that base.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value) return Pane().toPlainText();
        return QAccessibleWidget::text(kind);
    }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        // The pane has at most one selection, index 0; otherwise the zeros set above stand as an
        // empty range.
        if (index != 0 || Pane().CursorPosition() == Pane().AnchorPosition()) return;
        *start = Character(Pane().SelectionStart());
        *end = Character(Pane().SelectionEnd());
    }
    int selectionCount() const override
    {
        return Pane().CursorPosition() == Pane().AnchorPosition() ? 0 : 1;
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    // Setting the cursor where it already is, without extending, brings the anchor to it and so
    // drops the selection.
    void removeSelection(int) override { Pane().SetCursorPosition(Pane().CursorPosition()); }
    void setSelection(int, int start, int end) override
    {
        // The first call places the anchor and the second extends from it, so (5, 2) leaves the
        // cursor at 2.
        Pane().SetCursorPosition(Position(start));
        Pane().SetCursorPosition(Position(end), true);
    }
    int cursorPosition() const override { return Character(Pane().CursorPosition()); }
    void setCursorPosition(int position) override { Pane().SetCursorPosition(Position(position)); }
    QString text(int start, int end) const override
    {
        return Pane().TextBetween(Position(start), Position(end));
    }
    int characterCount() const override { return int(Pane().Content().Characters()); }
    QRect characterRect(int offset) const override
    {
        const QRect rect = Pane().CursorRect(Position(offset));
        // CursorRect is in viewport coordinates, but accessibility clients expect screen ones.
        return QRect(Pane().viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Character(Pane().PositionAt(Pane().viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int) override
    {
        Pane().SetCursorPosition(Position(start));
        Pane().EnsureCursorVisible();
    }
    QString attributes(int, int* start, int* end) const override
    {
        // One font and colour for all the text.
        *start = 0;
        *end = characterCount();
        return {};
    }

    // Edits as the user's own, each one an undo step.
    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    // An empty range at the offset leaves nothing selected for the new text to replace.
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override
    {
        setSelection(0, start, end);
        Pane().InsertText(text);
    }

private:
    BytePane& Pane() const { return *static_cast<BytePane*>(widget()); }
    int Character(std::size_t position) const
    {
        return int(Pane().Content().CharacterOf(position));
    }
    std::size_t Position(int character) const
    {
        // Negative offsets count as 0; cast unclamped, -1 would become the largest std::size_t.
        return Pane().Content().PositionOfCharacter(std::size_t(std::max(character, 0)));
    }
};

QAccessibleInterface* BytePaneInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("BytePane") && object && object->isWidgetType())
        return new BytePaneAccessible(static_cast<BytePane*>(object));
    // Null lets Qt try its other factories.
    return nullptr;
}

} // namespace

void InstallBytePaneAccessibility()
{
    // Qt keeps the factories of the whole process; the pane's goes in once.
    static const bool installed = (QAccessible::installFactory(BytePaneInterface), true);
    (void)installed;
}
