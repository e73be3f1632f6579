/*
 * Hands a Qt click to OnClick through the application's CallEventHandler.
 */
#include "Button.h"

#include "Application.h"
#include "Form.h"
#include "Windows1252Qt.h"

TButton::TButton(TForm* Owner) : QPushButton(Owner), TControl(*this, *Owner)
{
    connect(this, &QPushButton::clicked, this, [this] {
        // OnClick is tested at each click, so an unset handler does nothing.
        if (OnClick) this->Owner().Application().CallEventHandler([this] { OnClick(this); });
    });
}

void TButton::SetCaption(const std::string& Caption)
{
    setText(windows1252::ToQString(Caption));
}
