// What a key costs in a large byte pane: text of lines like an RTF file's, of the size given
// in megabytes (194 by default), a character typed in its middle, then many, Backspaces and
// Enters, each key followed by the pane's repaint, offscreen.
//
// Usage: pane_typing_benchmark [MEGABYTES]
#include "BytePane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Milliseconds a key, over `keys` presses of `key` with `text`, each painted.
double MillisecondsAKey(BytePane& pane, Qt::Key key, const QString& text, int keys)
{
    QElapsedTimer timer;
    timer.start();
    for (int press = 0; press < keys; ++press) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&pane, &event);
        pane.repaint();
    }
    return double(timer.nsecsElapsed()) / 1e6 / keys;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 194;
    const std::string line = "{\\pard\\plain\\f0\\fs24 A line of an RTF file as a word processor "
                             "writes it, with a few words in it.\\par}\r\n";
    std::string text;
    const auto size = std::size_t(megabytes * 1e6);
    text.reserve(size + line.size());
    while (text.size() < size)
        text += line;
    BytePane pane;
    pane.resize(800, 600);
    pane.show();
    pane.SetBytes(std::move(text));
    pane.SetCursorPosition(size / 2 / line.size() * line.size() + 20);
    pane.repaint();
    // The first edit of a text may make room for the ones after it.
    const double first = MillisecondsAKey(pane, Qt::Key_X, QStringLiteral("x"), 1);
    const double typed = MillisecondsAKey(pane, Qt::Key_X, QStringLiteral("x"), 200);
    const double erased = MillisecondsAKey(pane, Qt::Key_Backspace, {}, 100);
    const double broken = MillisecondsAKey(pane, Qt::Key_Return, QStringLiteral("\r"), 20);
    std::printf("%.0f MB: first key %.3f ms, then typing %.3f ms a key, Backspace %.3f ms, "
                "Enter %.3f ms\n",
                megabytes, first, typed, erased, broken);
    return 0;
}
