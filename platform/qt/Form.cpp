#include "Form.h"

#include "Application.h"
#include "Windows1252Qt.h"

#include <QEvent>
#include <QFont>
#include <QPalette>
#include <QWindow>

#include <algorithm>

TForm::TForm(TApplication& Owner) : QWidget(nullptr), owner_(Owner)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // The taskbar names the program, not the window.
    setWindowIconText(windows1252::ToQString(Owner.Title()));
}

void TForm::SetCaption(const std::string& Caption)
{
    setWindowTitle(windows1252::ToQString(Caption));
}

void TForm::SetBounds(int Left, int Top, int Width, int Height)
{
    designedBounds_ = QRect(Left, Top, Width, Height);
    fittedMargins_ = QMargins();
    // A window's position is that of its frame; its size is that of its client area
    // until the frame is known.
    move(Left, Top);
    resize(Width, Height);
    FitFrame();
}

void TForm::SetFont(const std::string& Name, int Height)
{
    QFont font;
    font.setFamilies({windows1252::ToQString(Name), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // Pixels at 96 DPI are Qt's device-independent pixels, which high-DPI scaling enlarges.
    font.setPixelSize(std::abs(Height));
    QWidget::setFont(font);
}

void TForm::UseButtonFaceColor()
{
    QPalette colors = palette();
    colors.setColor(QPalette::Window, colors.color(QPalette::Button));
    setPalette(colors);
    setAutoFillBackground(true);
}

void TForm::SetTabOrderOf(QWidget& control, int TabOrder)
{
    std::erase(tabOrder_, &control);
    const auto position = std::min(std::size_t(std::max(TabOrder, 0)), tabOrder_.size());
    tabOrder_.insert(tabOrder_.begin() + std::ptrdiff_t(position), &control);
    for (std::size_t i = 1; i < tabOrder_.size(); ++i)
        setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
}

bool TForm::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WinIdChange:
        // The window manager frames the window after it is shown, and may reframe it later.
        FitFrame();
        break;
    default:
        break;
    }
    return handled;
}

void TForm::FitFrame()
{
    if (designedBounds_.isNull() || !windowHandle()) return;
    const QMargins margins = windowHandle()->frameMargins();
    if (margins == fittedMargins_ || windowState() != Qt::WindowNoState) return;
    // Keep the outer size as it stands (the designed one, or the one the user gave it)
    // while the frame around it changes.
    const QSize outer = size() + QSize(fittedMargins_.left() + fittedMargins_.right(),
                                       fittedMargins_.top() + fittedMargins_.bottom());
    fittedMargins_ = margins;
    resize(outer - QSize(margins.left() + margins.right(), margins.top() + margins.bottom()));
}
