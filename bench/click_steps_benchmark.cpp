// Where the click's time goes: the main window shown on the platform given to Qt
// (offscreen unless told otherwise), a file taken through each step of the click as
// Button1Click takes it, and then the event loop run until the window has painted,
// each timed on its own, with the process's peak memory.
//
// Usage: click_steps_benchmark FILE...
#include "Application.h"
#include "RtfToPlainText.h"
#include "Unit1.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A field of the process's status in megabytes: VmHWM its peak resident size, VmRSS its
// resident size now.
long StatusMegabytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string name = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name, 0) == 0) return std::stol(line.substr(name.size())) / 1024;
    return -1;
}

long PeakResidentMegabytes()
{
    return StatusMegabytes("VmHWM");
}

// Seconds since the last call.
class Lap
{
public:
    Lap() { timer_.start(); }
    double Next()
    {
        const double seconds = double(timer_.nsecsElapsed()) / 1e9;
        timer_.restart();
        return seconds;
    }

private:
    QElapsedTimer timer_;
};

void Measure(TForm1& form, const std::string& fileName)
{
    std::printf("%s\n", fileName.c_str());
    Lap lap;
    double total = 0;
    const auto step = [&](const char* name) {
        const double seconds = lap.Next();
        total += seconds;
        std::printf("  %-28s %7.3f s, peak so far %ld MB\n", name, seconds,
                    PeakResidentMegabytes());
    };
    try {
        form.RichEdit1->Lines->LoadFromFile(fileName);
        step("RichEdit1 load");
        form.Memo1->Lines->LoadFromFile(fileName);
        step("Memo1 load");
        const std::string richText = form.RichEdit1->Text();
        step("RichEdit1 text");
        const std::string plainText = RtfToPlainText(richText, false, -1);
        step("converter");
        form.Memo2->Lines->SetText(plainText);
        step("Memo2 text");
    } catch (const std::exception& error) {
        step("(failed)");
        std::printf("  error: %s\n", error.what());
    }
    // What the window does before it answers: layout and painting of what shows.
    QApplication::processEvents();
    form.repaint();
    step("event loop and painting");
    std::printf("  %-28s %7.3f s, peak memory %ld MB, resident now %ld MB\n", "total", total,
                PeakResidentMegabytes(), StatusMegabytes("VmRSS"));
    // The rest of a long document, built as the event loop idles, the window answering.
    if (!form.RichEdit1->Filling()) return;
    while (form.RichEdit1->Filling())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    form.repaint();
    std::printf("  %-28s %7.3f s, peak memory %ld MB\n", "RichEdit1 whole after", lap.Next(),
                PeakResidentMegabytes());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    TForm1* form = nullptr;
    application.CreateForm(form);
    form->show();
    QApplication::processEvents();
    for (int i = 1; i < argc; ++i)
        Measure(*form, argv[i]);
    return 0;
}
