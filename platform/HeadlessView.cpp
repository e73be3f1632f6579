#include "HeadlessView.h"

#include "RtfDocument.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextDocument>

#include <optional>

std::string ViewTextOfBytes(std::string_view bytes, bool utf8)
{
    // The platform is named on the application's own command line, which Qt takes
    // before anything the environment says, so a display never comes into it.
    char program[] = "rtfprism";
    char platformOption[] = "-platform";
    char platform[] = "offscreen";
    char* argv[] = {program, platformOption, platform, nullptr};
    int argc = 3;
    std::optional<QGuiApplication> application;
    if (QCoreApplication::instance() == nullptr) application.emplace(argc, argv);

    QTextDocument document;
    LoadViewDocument(bytes, document);
    return utf8 ? DocumentPlainTextUtf8(document) : DocumentPlainText(document);
}
