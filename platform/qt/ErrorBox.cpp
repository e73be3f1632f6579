#include "ErrorBox.h"

#include "Windows1252Qt.h"

#include <QMessageBox>

std::string ErrorBoxText(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > 0x2E)
        message.push_back('.');
    return message;
}

void ShowErrorBox(const std::string& title, const std::string& message, QWidget* owner)
{
    QMessageBox box(QMessageBox::Critical, windows1252::ToQString(title),
                    windows1252::ToQString(ErrorBoxText(message)), QMessageBox::Ok, owner);
    // No window of the program takes input while the box is up.
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
