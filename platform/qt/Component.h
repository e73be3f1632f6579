#pragma once
// What every component of a form shares: a name, a place in its window, a place in
// the tab order, and the event type of its handlers.

#include <functional>
#include <string>

class QAbstractScrollArea;
class QWidget;
class TForm;

// The sender of an event: the component that raised it.
class TObject
{
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum TScrollStyle
{
    ssNone,
    ssHorizontal,
    ssVertical,
    ssBoth
};

// A visible component on a form. The form (its owner) is the Qt parent of the widget,
// so the form's destruction is the component's.
class TControl : public TObject
{
public:
    // Its name is also its accessible name, by which assistive technology finds it.
    void SetName(const std::string& Name);
    const std::string& Name() const { return name_; }
    // Bounds in pixels of the owner's client area.
    void SetBounds(int Left, int Top, int Width, int Height);
    void SetTabOrder(int TabOrder);
    TForm& Owner() const { return owner_; }

protected:
    TControl(QWidget& widget, TForm& owner) : widget_(widget), owner_(owner) {}

private:
    QWidget& widget_;
    TForm& owner_;
    std::string name_;
};

// Scroll bars that a view requests stay shown; the others appear when the text needs them.
void ApplyScrollBars(QAbstractScrollArea& view, TScrollStyle ScrollBars);
