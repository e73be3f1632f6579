// The rich view's screens of one document, as a person scrolling it sees them: the main
// window shown (offscreen unless told otherwise), the file loaded into RichEdit1 as the
// click loads it, then the view's own painting grabbed screen after screen, its vertical
// scroll bar moved down a page each time until the end.
//
// Usage: view_screens [--screens N] [--view-size WxH] FILE PREFIX
//
// Writes PREFIX-01.png, PREFIX-02.png, ... and prints one line for each, "PATH X Y", X and Y
// being the scroll bars' values, in pixels, at which the screen was taken. A document wider
// than the view (a wide table or picture) is taken a row of screens at a time, left to right.
// The last screen of a row or of the document stops at the end and so shows again part of the
// one before it. After N rows (40 by default) it stops, and prints "more H", H being the
// document's height in pixels. A failed load is told on standard
// error and the screens show what the view holds, as the window would.
// --view-size gives the view other bounds than the window's own (for pages of a given
// width), the window grown to hold it where it must. Run by bench/compare_rendering.
#include "Application.h"
#include "Unit1.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

constexpr int DefaultScreens = 40;

struct Options
{
    int screens = DefaultScreens;
    int width = 0; // 0: the view's bounds in the window
    int height = 0;
    std::string file;
    std::string prefix;
};

[[noreturn]] void Usage()
{
    std::fprintf(stderr, "usage: view_screens [--screens N] [--view-size WxH] FILE PREFIX\n");
    std::exit(2);
}

Options ReadOptions(int argc, char** argv)
{
    Options options;
    int i = 1;
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (std::strcmp(argv[i], "--screens") == 0)
            options.screens = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--view-size") == 0 &&
                 std::sscanf(argv[i + 1], "%dx%d", &options.width, &options.height) == 2)
            continue;
        else
            Usage();
    }
    if (argc - i != 2 || options.screens < 1) Usage();
    options.file = argv[i];
    options.prefix = argv[i + 1];
    return options;
}

// The Qt view behind RichEdit1, found as assistive technology finds it: by its name.
QTextEdit& RichView(TForm1& form)
{
    for (QTextEdit* edit : form.findChildren<QTextEdit*>())
        if (edit->accessibleName() == "RichEdit1") return *edit;
    std::fprintf(stderr, "view_screens: the window has no view named RichEdit1\n");
    std::exit(1);
}

// Lets the view lay out the whole document, as it does while the event loop idles, so
// that the scroll bar's range is the document's.
void FinishLayout(QTextEdit& view)
{
    QApplication::processEvents();
    view.document()->documentLayout()->documentSize();
    QApplication::processEvents();
}

bool Save(QTextEdit& view, int screen, const Options& options)
{
    char name[24];
    std::snprintf(name, sizeof name, "-%02d.png", screen);
    const std::string path = options.prefix + name;
    if (!view.viewport()->grab().save(QString::fromStdString(path), "PNG")) {
        std::fprintf(stderr, "view_screens: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s %d %d\n", path.c_str(), view.horizontalScrollBar()->value(),
                view.verticalScrollBar()->value());
    return true;
}

// Moves a scroll bar a page on; false when it was at its end already.
bool NextPage(QScrollBar& bar)
{
    if (bar.value() >= bar.maximum()) return false;
    bar.setValue(bar.value() + bar.pageStep());
    return true;
}

int GrabScreens(QTextEdit& view, const Options& options)
{
    FinishLayout(view);
    QScrollBar& down = *view.verticalScrollBar();
    QScrollBar& across = *view.horizontalScrollBar();
    down.setValue(down.minimum());
    int screen = 0;
    for (int row = 1;; ++row) {
        across.setValue(across.minimum());
        do {
            QApplication::processEvents();
            if (!Save(view, ++screen, options)) return 1;
        } while (NextPage(across));
        if (down.value() >= down.maximum()) return 0;
        if (row == options.screens) break;
        NextPage(down);
    }
    std::printf("more %d\n", down.maximum() + down.pageStep());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = ReadOptions(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    TForm1* form = nullptr;
    application.CreateForm(form);
    if (options.width > 0) {
        // Where the window has the view, the window grown to hold it.
        const QPoint place = form->RichEdit1->pos();
        form->RichEdit1->SetBounds(place.x(), place.y(), options.width, options.height);
        form->resize(std::max(form->width(), place.x() + options.width),
                     std::max(form->height(), place.y() + options.height));
    }
    form->show();
    QApplication::processEvents();
    try {
        form->RichEdit1->Lines->LoadFromFile(options.file);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "view_screens: %s: %s\n", options.file.c_str(), error.what());
    }
    return GrabScreens(RichView(*form), options);
}
