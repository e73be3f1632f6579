#pragma once
// The push button, whose click runs its handler behind the application's error barrier.

#include "Component.h"

#include <QPushButton>

class TButton : public QPushButton, public TControl
{
public:
    explicit TButton(TForm* Owner);

    // Windows-1252 text.
    void SetCaption(const std::string& Caption);

    TNotifyEvent OnClick;
};
