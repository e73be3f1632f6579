#pragma once
// A top-level window that owns its components and lays them out as designed.

#include "Component.h"

#include <QMargins>
#include <QRect>
#include <QWidget>

#include <vector>

class TApplication;

class TForm : public QWidget, public TObject
{
public:
    explicit TForm(TApplication& Owner);

    // Windows-1252 text.
    void SetCaption(const std::string& Caption);
    // Outer bounds on the screen, the frame included: once the window manager has
    // framed the window, its client area is sized to keep these.
    void SetBounds(int Left, int Top, int Width, int Height);
    // Height in pixels at 96 DPI, negative for the character height (the system's form).
    // Where the face is absent, the closest sans-serif face stands in.
    void SetFont(const std::string& Name, int Height);
    // The system's button face behind the components.
    void UseButtonFaceColor();

    TApplication& Application() const { return owner_; }

    // Moves a control to the position `TabOrder` in the order that Tab walks (past the end:
    // last).
    void SetTabOrderOf(QWidget& control, int TabOrder);

protected:
    bool event(QEvent* event) override;

private:
    void FitFrame();

    TApplication& owner_;
    QRect designedBounds_;
    QMargins fittedMargins_;
    std::vector<QWidget*> tabOrder_;
};
