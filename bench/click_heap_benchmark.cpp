// The heap in use over many clicks of the main window on the platform given to Qt (offscreen
// unless told otherwise), to find what a click leaves behind: after each click, the bytes
// that glibc counts in use and in blocks of their own, and the resident size, once the memory
// freed has gone back to the system.
//
// Usage: click_heap_benchmark CLICKS MODE FILE...
//   MODE "click": the real click, its file dialog answered with each FILE in turn, typed
//   into the file-name box; "cancel": the click, its dialog cancelled; "views": each FILE
//   loaded into the views as the click loads it, without the dialog.
// Environment: CLICK_HEAP_SETTLE_MS=N waits after each click, N ms at a time, until the
// resident size stops growing (the rich view lays out the rest of a big document as the
// event loop idles); CLICK_HEAP_EXIT_AT_ONCE ends the program without freeing anything, so
// that a heap profiler lists what was in use at the end.
#include "Application.h"
#include "ModalDriver.h"
#include "RtfToPlainText.h"
#include "Unit1.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>

namespace {

long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Types path into the dialog's file-name box and presses Enter; or presses Escape.
ModalDriver::Action Answer(const QString& path, bool cancel)
{
    return [path, cancel](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) return;
        if (!cancel) {
            // The offscreen platform makes no window active by itself.
            dialog->activateWindow();
            if (!QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }))
                std::fprintf(stderr, "the dialog did not become active\n");
            auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            box->setFocus();
            box->clear();
            for (const QChar c : path)
                QTest::keyClick(dialog->windowHandle(), c.toLatin1());
        }
        QTest::keyClick(dialog->windowHandle(), cancel ? Qt::Key_Escape : Qt::Key_Return);
    };
}

void Settle(int milliseconds)
{
    for (long before = -1; before != ResidentKilobytes();) {
        before = ResidentKilobytes();
        QTest::qWait(milliseconds);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: click_heap_benchmark CLICKS click|cancel|views FILE...\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    TForm1* form = nullptr;
    application.CreateForm(form);
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form)) std::fprintf(stderr, "the window is not active\n");
    const int clicks = std::atoi(argv[1]);
    const std::string mode = argv[2];
    const int settle = qEnvironmentVariableIntValue("CLICK_HEAP_SETTLE_MS");
    for (int click = 1; click <= clicks; ++click) {
        const char* file = argv[3 + (click - 1) % (argc - 3)];
        if (mode == "views") {
            application.CallEventHandler([&] {
                form->RichEdit1->Lines->LoadFromFile(file);
                form->Memo1->Lines->LoadFromFile(file);
                form->Memo2->Lines->SetText(RtfToPlainText(form->RichEdit1->Text(), false, -1));
            });
        } else {
            ModalDriver driver;
            driver.Then(Answer(QString::fromLocal8Bit(file), mode == "cancel"));
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                              form->Button1->geometry().center());
        }
        QApplication::processEvents();
        if (settle > 0) Settle(settle);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TApplication::ReturnFreedMemory();
        const struct mallinfo2 info = mallinfo2();
        std::printf("%5d  in use %8.0f KB  in blocks of their own %8.0f KB  resident %8ld KB\n",
                    click, double(info.uordblks) / 1024, double(info.hblkhd) / 1024,
                    ResidentKilobytes());
        std::fflush(stdout);
    }
    if (qEnvironmentVariableIsSet("CLICK_HEAP_EXIT_AT_ONCE")) std::_Exit(0);
    return 0;
}
