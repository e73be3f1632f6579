#include "HeadlessView.h"

#include "DocumentText.h"
#include "RtfDocument.h"
#include "ViewFill.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextDocument>

#include <QtGlobal>

#include <chrono>
#include <memory>
#include <optional>

namespace {

// Qt's own notes about the machine it starts on (no runtime folder, no session...) are
// not the tool's output: only its critical and fatal messages reach the error stream, through
// the handler that was there before. Qt's message handler is the process's: it is put back
// when the call ends.
class QuietStart
{
public:
    QuietStart() { previous_ = qInstallMessageHandler(KeepCriticalMessages); }
    ~QuietStart() { qInstallMessageHandler(previous_); }
    QuietStart(const QuietStart&) = delete;
    QuietStart& operator=(const QuietStart&) = delete;

private:
    static void KeepCriticalMessages(QtMsgType type, const QMessageLogContext& context,
                                     const QString& message)
    {
        if ((type == QtCriticalMsg || type == QtFatalMsg) && previous_ != nullptr)
            previous_(type, context, message);
    }

    // Static because Qt calls its handler with no object: the one quiet start of the process
    // (there is at most one, as there is one handler) keeps the handler it replaced here.
    static inline QtMessageHandler previous_ = nullptr;
};

} // namespace

std::string ViewTextOfBytes(std::string_view bytes, bool utf8, std::size_t capacityCharacters)
{
    // The platform is named on the application's own command line, which Qt takes
    // before anything the environment says, so a display never comes into it.
    char program[] = "rtfprism";
    char platformOption[] = "-platform";
    char platform[] = "offscreen";
    char* argv[] = {program, platformOption, platform, nullptr};
    int argc = 3;
    std::optional<QuietStart> quiet;
    std::optional<QGuiApplication> application;
    if (QCoreApplication::instance() == nullptr) {
        quiet.emplace();
        application.emplace(argc, argv);
    }

    // As the view loads a long document: its first paragraph, then the rest built whole.
    QTextDocument first;
    std::unique_ptr<ViewFill> fill =
        LoadViewDocumentFirstPart(bytes, first, FirstPart{}, capacityCharacters);
    if (!fill) return utf8 ? DocumentPlainTextUtf8(first) : DocumentPlainText(first);
    fill->BuildUntil(std::chrono::steady_clock::time_point::max());
    const std::unique_ptr<QTextDocument> document = fill->TakeDocument();
    return utf8 ? DocumentPlainTextUtf8(*document) : DocumentPlainText(*document);
}
