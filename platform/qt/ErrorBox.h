#pragma once
// The platform's display of an error: a message box with the error icon and one OK button.

#include <string>

class QWidget;

// The box's text for an error's message: a full stop appended when the message is not
// empty and its last byte is above 0x2E (so none after ".", " ", ",", "-", ")" or a quote).
std::string ErrorBoxText(std::string message);

// Shows the box, modal for the whole application, until OK. Texts are Windows-1252.
void ShowErrorBox(const std::string& title, const std::string& message, QWidget* owner);
