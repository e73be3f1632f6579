// A link in the rich-text view opens nothing: no browser, no file, no program, whatever the
// click, on Qt's offscreen platform.

#include "Application.h"
#include "Form.h"
#include "RichEdit.h"

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <fstream>

namespace {

// main sets this before QTest::qExec runs the test; it stays valid because app outlives that call.
TApplication* application = nullptr;

// Stands in for every program that QDesktopServices would start for these schemes.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // QDesktopServices finds this method by the name "open" through the meta-object, so it must
    // stay a slot that takes one QUrl.
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace

class LinkClickTest : public QObject
{
    Q_OBJECT

private slots:
    void clickOnALinkOpensNothing()
    {
        UrlRecorder recorder;
        const QStringList schemes{"http", "https", "file", "mailto", "ftp"};
        for (const QString& scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");

        QTemporaryDir folder;
        const std::string path = folder.filePath("link.rtf").toStdString();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadFromFile reads it.
        std::ofstream(path, std::ios::binary)
            << R"({\rtf1 See {\field{\*\fldinst HYPERLINK "https://example.org/"}{\fldrslt the site}}, )"
               R"({\field{\*\fldinst HYPERLINK "file:///bin/sh"}{\fldrslt a program}}.})";
        TForm form(*application);
        // Declared after its parent, so it is destroyed first and leaves the form's children
        // before the form would delete them.
        TRichEdit view(&form);
        view.setGeometry(0, 0, 400, 200);
        view.Lines->LoadFromFile(path);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        for (const char* text : {"the site", "a program"}) {
            QTextCursor link = view.document()->find(QString::fromLatin1(text));
            QVERIFY(!link.isNull());
            // Without this check, text loaded with no link at all would pass the test too.
            QVERIFY(link.charFormat().isAnchor());
            // Drops the selection and puts the caret inside the link: in "the site" it lands
            // between "h" and "e", clear of the text before it.
            link.setPosition(link.selectionStart() + 2);
            // cursorRect gives viewport coordinates, so the mouse events go to the viewport and
            // not to the view.
            const QPoint at = view.cursorRect(link).center();
            QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, at);
            QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseClick(view.viewport(), Qt::MiddleButton, Qt::NoModifier, at);
            // The clicks may have moved the caret; the key press needs it back inside the link.
            view.setTextCursor(link);
            QTest::keyClick(&view, Qt::Key_Return, Qt::ControlModifier);
        }
        // Whatever the clicks posted (a link opened later, from the event loop) is delivered
        // before a call posted after them.
        bool posted = false;
        QMetaObject::invokeMethod(
            &recorder, [&posted] { posted = true; }, Qt::QueuedConnection);
        // Runs the event loop until the queued call has arrived; a timeout returns false and fails
        // the test.
        QVERIFY(QTest::qWaitFor([&posted] { return posted; }));
        QVERIFY(recorder.opened.isEmpty());
        QVERIFY(!(view.textInteractionFlags() &
                  (Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard)));
        for (const QString& scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    application = &app;
    LinkClickTest test;
    // The number of failed tests becomes the exit code, so zero means success.
    return QTest::qExec(&test, argc, argv);
}

#include "LinkClickTest.moc"
