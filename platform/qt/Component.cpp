/*
 * Passes a component's name, bounds and tab position on to its widget and form, and sets a
 * scrolling view's bar policies.
 */
#include "Component.h"

#include "Form.h"
#include "Windows1252Qt.h"

#include <QAbstractScrollArea>

void TControl::SetName(const std::string& Name)
{
    name_ = Name;
    widget_.setObjectName(windows1252::ToQString(Name));
    widget_.setAccessibleName(windows1252::ToQString(Name));
}

void TControl::SetBounds(int Left, int Top, int Width, int Height)
{
    widget_.setGeometry(Left, Top, Width, Height);
}

void TControl::SetTabOrder(int TabOrder)
{
    // The form clamps the position to the controls placed so far: 5 given to the second control
    // lands at 1.
    owner_.SetTabOrderOf(widget_, TabOrder);
}

void ApplyScrollBars(QAbstractScrollArea& view, TScrollStyle ScrollBars)
{
    const auto policy = [](bool requested) {
        return requested ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
    };
    view.setHorizontalScrollBarPolicy(policy(ScrollBars == ssHorizontal || ScrollBars == ssBoth));
    view.setVerticalScrollBarPolicy(policy(ScrollBars == ssVertical || ScrollBars == ssBoth));
}
