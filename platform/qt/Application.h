#pragma once
// The application object: start-up, the message loop, the title, and the display of
// errors that leave an event handler.

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QApplication;
class QTranslator;
class TForm;

class TApplication
{
public:
    // argc and argv go to Qt unchanged, so that its standard options keep working;
    // nothing of them is read here.
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Creates the main form; the application owns it until the end of the program.
    template <class Form> void CreateForm(Form*& Reference)
    {
        auto form = std::make_unique<Form>(*this);
        Reference = form.get();
        mainForm_ = std::move(form);
    }

    // Shows the main form and runs the message loop until it is closed.
    void Run();

    // The executable's name, as the platform titles the program (Windows-1252).
    const std::string& Title() const { return title_; }
    TForm* MainForm() const { return mainForm_.get(); }

    // Runs an event handler; an exception that leaves it stops there and is shown in
    // the error box, and the program goes on.
    // The memory that the handler freed goes back to the system before the program waits
    // again, the error box included.
    // A handler that the event loop calls again and again (a slice of work on a timer) gives
    // freed memory back only where it fails: the rest of its work frees the memory once.
    enum class FreedMemory
    {
        GoesBack,
        StaysUnlessItFails
    };
    template <class Handler>
    void CallEventHandler(Handler&& handler, FreedMemory freed = FreedMemory::GoesBack) noexcept
    {
        try {
            std::forward<Handler>(handler)();
        } catch (...) {
            ReturnFreedMemory();
            HandleException();
            return;
        }
        if (freed == FreedMemory::GoesBack) ReturnFreedMemory();
    }

    // Shows the exception being handled; call it only inside a catch block.
    void HandleException() noexcept;

    // Gives the system back the memory that the process has freed and still holds.
    static void ReturnFreedMemory() noexcept;

private:
    std::unique_ptr<QApplication> qt_;
    std::vector<std::unique_ptr<QTranslator>> translations_;
    std::string title_;
    std::unique_ptr<TForm> mainForm_;
};

// The platform's title for an executable: its file name without the folder, cut at the
// first full stop, its first letter upper case and every later one lower case.
std::string ApplicationTitleFor(const std::string& executablePath);
