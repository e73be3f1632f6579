// The main window and its click, on Qt's offscreen platform: the real file dialog is
// answered as a person would (a path typed into its file-name box and Enter, or Escape),
// and the error boxes are read and closed.

#include "Application.h"
#include "Exceptions.h"
#include "FileReading.h"
#include "ModalDriver.h"
#include "Unit1.h"
#include "WriteLockedByChild.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QWindow>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <malloc.h>
#include <optional>
#include <string_view>
#include <unistd.h>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of the bytes in use (its header comes with clang, not gcc).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

Q_DECLARE_METATYPE(std::string)

namespace {

TApplication* application = nullptr;

// What went wrong inside a modal window's own event loop, where a test cannot fail
// at once; each test function fails in cleanup() when anything was noted.
QStringList faults;

void WriteFile(const QString& path, const std::string& bytes)
{
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

// What the dialog showed when it came up.
struct DialogSeen
{
    bool seen = false;
    QString title;
    QStringList nameFilters;
    QString shownFilter;
    QFileDialog::FileMode fileMode = QFileDialog::Directory;
    bool nonNative = false;
    QString defaultSuffix;
    bool sizeGrip = false;
    QString fileNameBox;
    QRect frame;
    QRect monitor;
    Qt::WindowModality modality = Qt::NonModal;
};

void Record(QFileDialog& dialog, DialogSeen* seen)
{
    if (seen == nullptr) return;
    seen->seen = true;
    seen->title = dialog.windowTitle();
    seen->nameFilters = dialog.nameFilters();
    if (auto* filters = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        seen->shownFilter = filters->currentText();
    seen->fileMode = dialog.fileMode();
    seen->nonNative = dialog.testOption(QFileDialog::DontUseNativeDialog);
    seen->defaultSuffix = dialog.defaultSuffix();
    seen->sizeGrip = dialog.isSizeGripEnabled();
    if (auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        seen->fileNameBox = box->text();
    seen->frame = dialog.frameGeometry();
    seen->monitor = application->MainForm()->screen()->availableGeometry();
    seen->modality = dialog.windowModality();
}

// Keys as the window system delivers them, so that they reach whatever has the
// keyboard (the completer's popup included), as a person's typing would.
void Type(QWidget& window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window.windowHandle(), c.toLatin1());
}

// Empties the dialog's file-name box, types a path into it and presses Enter.
ModalDriver::Action Choose(const QString& path, DialogSeen* seen = nullptr)
{
    return [path, seen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) return;
        Record(*dialog, seen);
        auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // A window manager makes a new dialog the active window; the offscreen platform
        // does not. While it is not active its file-name box has no focus, and the dialog
        // then writes the name of the file selected in its list over what is typed.
        dialog->activateWindow();
        if (!QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, 1000))
            faults.append(QStringLiteral("the dialog did not become the active window"));
        box->setFocus();
        box->clear();
        Type(*dialog, path);
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    };
}

ModalDriver::Action Cancel(DialogSeen* seen = nullptr)
{
    return [seen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) return;
        Record(*dialog, seen);
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
    };
}

// Bytes of the heap in use: the sanitizer's allocator has its own count.
long long HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long long>(mallinfo2().uordblks);
#endif
}

struct Views
{
    std::string rich;
    std::string memo1;
    std::string memo2;
    friend bool operator==(const Views&, const Views&) = default;
};

} // namespace

// The window shown once for all the test functions of a run, and the steps they share.
class Form1Fixture : public QObject
{
    Q_OBJECT

protected:
    TForm1* Form1 = nullptr;
    QTemporaryDir folder;

    QString Path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    Views Shown() const
    {
        return {Form1->RichEdit1->Text(), Form1->Memo1->Text(), Form1->Memo2->Text()};
    }

    // A click on the button, as the window system delivers it.
    void ClickButton1()
    {
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {},
                          Form1->Button1->geometry().center());
    }

    // Clicks, answers the dialog and then any error box; returns the box (seen or not).
    BoxSeen ClickAndAnswer(ModalDriver::Action answer)
    {
        BoxSeen box;
        ModalDriver driver;
        driver.Then(std::move(answer)).Then(CloseBox(box));
        ClickButton1();
        if (driver.Unexpected() != 0)
            faults.append(QStringLiteral("%1 modal window(s) left open or not expected")
                              .arg(driver.Unexpected()));
        return box;
    }

    // The text that the rich view shows in bold, to tell a document shown formatted
    // from its source shown as plain text.
    QString BoldText() const
    {
        QString bold;
        for (QTextBlock block = Form1->RichEdit1->document()->begin(); block.isValid();
             block = block.next())
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                if (fragment.fragment().charFormat().fontWeight() >= QFont::Bold)
                    bold += fragment.fragment().text();
        return bold;
    }

    QString OpenDialogFileName() const
    {
        return QFile::decodeName(QByteArray::fromStdString(Form1->OpenDialog1->FileName));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        application->CreateForm(Form1);
        Form1->show();
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    void cleanup()
    {
        const QStringList seen = std::exchange(faults, {});
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join(QLatin1String("; "))));
    }

    void init()
    {
        Form1->Memo1->SetCapacity(TMemo::DefaultCapacity);
        Form1->Memo2->SetCapacity(TMemo::DefaultCapacity);
        Form1->Memo1->Lines->SetFileReader(ReadWholeFile);
    }
};

class Form1Test : public Form1Fixture
{
    Q_OBJECT

private slots:

    // Runs first: the focus and the contents of a window that nothing has touched yet.
    void startsWithFocusInTheRichView()
    {
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->RichEdit1));
        QCOMPARE(Shown(), (Views{"RichEdit1", "Memo1", "Memo1"}));
    }

    // Tab walks the controls in tab order and types nothing into the views.
    void tabMovesTheFocus()
    {
        const QList<QWidget*> order{Form1->RichEdit1, Form1->Button1, Form1->Memo1, Form1->Memo2,
                                    Form1->RichEdit1};
        Form1->RichEdit1->setFocus();
        for (int k = 0; k + 1 < order.size(); ++k) {
            QCOMPARE(QApplication::focusWidget(), order[k]);
            QTest::keyClick(order[k], Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), order.last());
        QCOMPARE(Shown(), (Views{"RichEdit1", "Memo1", "Memo1"}));
    }

    void window()
    {
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Form1"));
        // Outer bounds, frame included (the offscreen platform reports a frame of its own).
        QCOMPARE(Form1->frameGeometry(), QRect(44, 52, 1090, 561));
        QVERIFY(Form1->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(Form1->windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(Form1->maximumSize().width() > 1090);
        QCOMPARE(Form1->windowIconText(), QStringLiteral("Ui_tests"));
        QCOMPARE(Form1->palette().color(QPalette::Window),
                 Form1->palette().color(QPalette::Button));
        QCOMPARE(Form1->font().pixelSize(), 11);
        QCOMPARE(Form1->font().styleHint(), QFont::SansSerif);
        QCOMPARE(QGuiApplication::windowIcon().actualSize(QSize(64, 64)), QSize(32, 32));
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.0.0.0"));
    }

    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tabOrder");
        QTest::newRow("RichEdit1") << "RichEdit1"
                                   << "QTextEdit" << QRect(8, 72, 393, 417) << "RichEdit1" << 0;
        QTest::newRow("Button1") << "Button1"
                                 << "QPushButton" << QRect(8, 16, 75, 25) << "Button1" << 1;
        QTest::newRow("Memo1") << "Memo1"
                               << "BytePane" << QRect(416, 80, 305, 425) << "Memo1" << 2;
        QTest::newRow("Memo2") << "Memo2"
                               << "BytePane" << QRect(736, 80, 281, 425) << "Memo1" << 3;
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QRect, bounds);
        QFETCH(QString, text);
        QFETCH(int, tabOrder);
        auto* control = Form1->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->parentWidget(), static_cast<QWidget*>(Form1));
        QVERIFY(control->inherits(kind.toLatin1().constData()));
        QCOMPARE(control->geometry(), bounds);
        QCOMPARE(control->accessibleName(), name);
        QCOMPARE(control->font(), Form1->font());

        // The place among the four controls in the chain that Tab walks from RichEdit1.
        QList<QWidget*> walked;
        const QList<QWidget*> controls{Form1->RichEdit1, Form1->Button1, Form1->Memo1,
                                       Form1->Memo2};
        QWidget* step = Form1->RichEdit1;
        do {
            if (controls.contains(step)) walked.append(step);
            step = step->nextInFocusChain();
        } while (step != Form1->RichEdit1);
        QCOMPARE(walked.indexOf(control), tabOrder);

        if (auto* button = qobject_cast<QPushButton*>(control)) {
            QCOMPARE(button->text(), text);
            return;
        }
        auto* view = qobject_cast<QAbstractScrollArea*>(control);
        QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        if (auto* memo = qobject_cast<BytePane*>(control)) {
            QCOMPARE(memo->toPlainText(), text);
            QCOMPARE(memo->lineWrapMode(), BytePane::WidgetWidth);
            QCOMPARE(memo->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
            QVERIFY(!memo->isReadOnly());
        } else {
            auto* rich = qobject_cast<QTextEdit*>(control);
            QCOMPARE(rich->toPlainText(), text);
            QCOMPARE(rich->lineWrapMode(), QTextEdit::WidgetWidth);
            QCOMPARE(rich->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
            QVERIFY(!rich->isReadOnly());
        }
    }

    // The dialog's settings, where it opens, and a name typed without an extension
    // that names no file: the path comes back as typed, and the error box says why.
    void missingFileWithoutExtension()
    {
        const Views before = Shown();
        DialogSeen dialog;
        const QString path = Path("nothing-here");
        const BoxSeen box = ClickAndAnswer(Choose(path, &dialog));

        QVERIFY(dialog.seen);
        QCOMPARE(dialog.title, QStringLiteral("Ouvrir"));
        QCOMPARE(dialog.nameFilters, QStringList{QStringLiteral("RTF (*.rtf)")});
        QCOMPARE(dialog.shownFilter, QStringLiteral("RTF"));
        QCOMPARE(dialog.fileMode, QFileDialog::AnyFile);
        QVERIFY(dialog.nonNative);
        QVERIFY(dialog.defaultSuffix.isEmpty());
        QVERIFY(dialog.sizeGrip);
        QCOMPARE(dialog.fileNameBox, QString());
        QCOMPARE(dialog.modality, Qt::ApplicationModal);
        QCOMPARE(dialog.frame.center().x(), dialog.monitor.center().x());
        QCOMPARE(dialog.frame.top(),
                 dialog.monitor.top() + (dialog.monitor.height() - dialog.frame.height()) / 3);

        QVERIFY(box.seen);
        // The system's reason as the C locale of the tests words it.
        QCOMPARE(box.text,
                 QStringLiteral("Impossible d'ouvrir le fichier \"%1\". No such file or directory.")
                     .arg(path));
        QCOMPARE(box.title, QStringLiteral("Ui_tests"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QCOMPARE(Shown(), before);
        QCOMPARE(OpenDialogFileName(), path);
    }

    // Files that load: all three views replaced, the converter run on the rich view's text
    // with breaks as CR LF and no cut.
    void loads_data()
    {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<std::string>("rich");
        QTest::addColumn<QString>("bold");
        QTest::addColumn<std::string>("memo1");
        QTest::addColumn<std::string>("memo2");
        QTest::newRow("RTF") << std::string("{\\rtf1\\ansi Bonjour {\\b le} monde\\par}")
                             << std::string("Bonjour le monde") << QStringLiteral("le")
                             << std::string("{\\rtf1\\ansi Bonjour {\\b le} monde\\par}")
                             << std::string("Bonjour le monde");
        // The view holds the source, whose markup the converter strips: the group's braces,
        // the control word and the CR that ends it.
        QTest::newRow("not RTF, shown as plain text")
            << std::string("{texte} \\brut\r\nfin") << std::string("{texte} \\brut\r\nfin")
            << QString() << std::string("{texte} \\brut\r\nfin") << std::string("texte \r\nfin");
        QTest::newRow("zero byte")
            << std::string("avant\0apr\xE8s", 11) << std::string("avant\0apr\xE8s", 11) << QString()
            << std::string("avant") << std::string("avant");
        QTest::newRow("lone LF") << std::string("un\ndeux\ntrois")
                                 << std::string("un\r\ndeux\r\ntrois") << QString()
                                 << std::string("un\r\ndeux\r\ntrois")
                                 << std::string("un\r\ndeux\r\ntrois");
        QTest::newRow("lone CR") << std::string("un\rdeux\rtrois")
                                 << std::string("un\r\ndeux\r\ntrois") << QString()
                                 << std::string("un\r\ndeux\r\ntrois")
                                 << std::string("un\r\ndeux\r\ntrois");
        // A break word in the view's text is a line break in Memo2, not a space, and a long
        // text is not cut.
        QTest::newRow("break word in the view's text")
            << std::string("Une ligne assez longue pour passer toute limite\\par la suivante")
            << std::string("Une ligne assez longue pour passer toute limite\\par la suivante")
            << QString()
            << std::string("Une ligne assez longue pour passer toute limite\\par la suivante")
            << std::string("Une ligne assez longue pour passer toute limite\r\nla suivante");
    }
    void loads()
    {
        QFETCH(std::string, bytes);
        QFETCH(std::string, rich);
        QFETCH(QString, bold);
        QFETCH(std::string, memo1);
        QFETCH(std::string, memo2);
        const QString path = Path("document.rtf");
        WriteFile(path, bytes);
        const BoxSeen box = ClickAndAnswer(Choose(path));
        QVERIFY2(!box.seen, qPrintable(box.text));
        const Views shown = Shown();
        QCOMPARE(shown.rich, rich);
        QCOMPARE(BoldText(), bold);
        QCOMPARE(shown.memo1, memo1);
        QCOMPARE(shown.memo2, memo2);
        QCOMPARE(OpenDialogFileName(), path);
    }

    // Cancelling changes nothing, edits included; the next dialog starts with the last
    // confirmed path.
    void cancel()
    {
        const QString path = Path("kept.rtf");
        WriteFile(path, "{\\rtf1 gard\\'e9}");
        QVERIFY(!ClickAndAnswer(Choose(path)).seen);
        Form1->RichEdit1->setPlainText(QStringLiteral("modifi\u00E9"));
        Form1->Memo1->appendPlainText(QStringLiteral("ajout"));
        const Views edited = Shown();

        DialogSeen first;
        DialogSeen second;
        QVERIFY(!ClickAndAnswer(Cancel(&first)).seen);
        QCOMPARE(Shown(), edited);
        QVERIFY(!ClickAndAnswer(Cancel(&second)).seen);
        QCOMPARE(first.fileNameBox, path);
        QCOMPARE(second.fileNameBox, path);
        QCOMPARE(OpenDialogFileName(), path);
    }

    // Errors after the dialog: what each view keeps, and the box's text ("%1" stands for the
    // file's path; the system's reasons are worded as in the C locale of the tests).
    void failures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<std::string>("rich");
        QTest::addColumn<std::string>("memo1");
        const QString overCapacity =
            QStringLiteral("Le texte d\u00E9passe la capacit\u00E9 du m\u00E9mo.");
        const std::string loaded = "nouveau texte assez long";
        const std::string source = "{\\rtf1 nouveau texte assez long}";
        QTest::newRow("write-locked by another process")
            << "locked"
            << QStringLiteral(
                   "Impossible d'ouvrir le fichier \"%1\". Resource temporarily unavailable.")
            << std::string("avant") << std::string("avant 1");
        QTest::newRow("vanished between the two loads")
            << "vanished"
            << QStringLiteral("Impossible d'ouvrir le fichier \"%1\". No such file or directory.")
            << loaded << std::string("avant 1");
        QTest::newRow("Memo1 over capacity")
            << "memo1" << overCapacity << loaded << std::string("avant 1");
        QTest::newRow("Memo2 over capacity") << "memo2" << overCapacity << loaded << source;
    }
    void failures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(std::string, rich);
        QFETCH(std::string, memo1);
        const QString path = Path("failing.rtf");
        const std::string bytes = "{\\rtf1 nouveau texte assez long}";
        WriteFile(path, bytes);
        Form1->RichEdit1->Lines->SetText("avant");
        Form1->Memo1->SetText("avant 1");
        Form1->Memo2->SetText("avant 2");

        std::optional<WriteLockedByChild> lock;
        if (kind == QLatin1String("locked")) {
            lock.emplace(path.toStdString());
            QVERIFY(lock->Locked());
        }
        if (kind == QLatin1String("vanished")) {
            Form1->Memo1->Lines->SetFileReader([](const std::string& name) {
                ::unlink(name.c_str());
                return ReadWholeFile(name);
            });
        }
        if (kind == QLatin1String("memo1")) Form1->Memo1->SetCapacity(bytes.size() - 1);
        if (kind == QLatin1String("memo2")) Form1->Memo2->SetCapacity(3);

        const BoxSeen box = ClickAndAnswer(Choose(path));
        lock.reset();
        QVERIFY(box.seen);
        QCOMPARE(box.text, message.replace(QLatin1String("%1"), path));
        QCOMPARE(box.title, QStringLiteral("Ui_tests"));
        QCOMPARE(Shown(), (Views{rich, memo1, "avant 2"}));
    }

    // A second click with another file replaces every view; the window keeps working
    // after an error box.
    void secondFileReplacesAll()
    {
        const QString first = Path("first.rtf");
        const QString second = Path("second.txt");
        WriteFile(first, "{\\rtf1 premier}");
        WriteFile(second, "second {fichier}");
        QVERIFY(!ClickAndAnswer(Choose(first)).seen);
        QVERIFY(ClickAndAnswer(Choose(Path("absent"))).seen);
        QVERIFY(!ClickAndAnswer(Choose(second)).seen);
        QCOMPARE(Shown(), (Views{"second {fichier}", "second {fichier}", "second fichier"}));
    }

    // The busy cursor shows while each view loads, and goes once the click is over,
    // also when a load fails.
    void busyCursorWhileLoading()
    {
        const QString path = Path("busy.rtf");
        WriteFile(path, "{\\rtf1 occup\\'e9}");
        std::vector<bool> busy;
        const auto reader = [&busy](bool fails) {
            return [&busy, fails](const std::string& name) {
                busy.push_back(QApplication::overrideCursor() != nullptr &&
                               QApplication::overrideCursor()->shape() == Qt::WaitCursor);
                if (fails) throw FileReadError(name, EIO);
                return ReadWholeFile(name);
            };
        };
        Form1->RichEdit1->Lines->SetFileReader(reader(false));
        Form1->Memo1->Lines->SetFileReader(reader(false));
        QVERIFY(!ClickAndAnswer(Choose(path)).seen);
        QCOMPARE(busy, (std::vector<bool>{true, true}));
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        Form1->Memo1->Lines->SetFileReader(reader(true));
        QVERIFY(ClickAndAnswer(Choose(path)).seen);
        QCOMPARE(busy, (std::vector<bool>{true, true, true, true}));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        Form1->RichEdit1->Lines->SetFileReader(ReadWholeFile);
    }

    // After a path typed into the file-name box and Enter, the very next click on the
    // button opens the dialog again: no completer popup is left to swallow it. The popup
    // would come back when the dialog's folder listing arrives, whenever that is; the click
    // leaves no dialog, and so no completer, for a listing to arrive to.
    void nextClickAfterTypedPathOpensTheDialog()
    {
        const QString path = Path("typed.rtf");
        WriteFile(path, "{\\rtf1 tap\\'e9}");
        QVERIFY(!ClickAndAnswer(Choose(path)).seen);
        const QWidgetList widgets = QApplication::allWidgets();
        QVERIFY(std::none_of(widgets.begin(), widgets.end(), [](QWidget* widget) {
            return qobject_cast<QFileDialog*>(widget) != nullptr;
        }));
        QVERIFY(Form1->findChildren<QCompleter*>().isEmpty());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        DialogSeen again;
        QVERIFY(!ClickAndAnswer(Cancel(&again)).seen);
        QVERIFY(again.seen);
    }

    // Qt lays out a document without pages as one page of 2^23 pixels and never finishes
    // the text past its foot: the shown view, resized too, lays such a document out to its end.
    void documentTallerThanQtsOnePageLaysOutToItsEnd()
    {
        // Each paragraph 2,184 pixels below the one before: 4,000 of them, 8.7 million.
        std::string bytes = "{\\rtf1\\pard\\sb32767 ";
        for (int paragraph = 0; paragraph < 4000; ++paragraph)
            bytes += "\\par ";
        const QString path = Path("tall.rtf");
        WriteFile(path, bytes + "end}");
        QVERIFY(!ClickAndAnswer(Choose(path)).seen);
        TRichEdit& view = *Form1->RichEdit1;
        const QSize size = view.size();
        view.resize(size - QSize(40, 0));
        view.resize(size);
        view.moveCursor(QTextCursor::End);
        QCOMPARE(view.document()->lastBlock().text(), QStringLiteral("end"));
        QCOMPARE_GT(view.document()->documentLayout()->documentSize().height(), 1 << 23);
    }

    // Clicks leave nothing in use behind them once the caches hold what they keep: each
    // file dialog, made for one click, used to leave its icons here (drawn under new names
    // into Qt's pixmap cache, whose index keeps every name), more for these 50 clicks than
    // the bound below; now a small part of it in all.
    void clicksLeaveNothingInUse()
    {
        const QString path = Path("again.rtf");
        WriteFile(path, "{\\rtf1 encore}");
        long long before = 0;
        for (int click = 0; click < 60; ++click) {
            if (click == 10) before = HeapInUse();
            QVERIFY(!ClickAndAnswer(click % 2 ? Cancel() : Choose(path)).seen);
        }
        QCOMPARE_LT(HeapInUse() - before, 128 * 1024);
    }
};

// Files of one long line each: pathological inputs, a run of their own (ui_tests
// --pathological, the ctest label "pathological"), apart from the window's other tests.
class Form1LongLinesTest : public Form1Fixture
{
    Q_OBJECT

private slots:
    // Files of one long line each, as writers and hostile senders make them: each loads
    // into all three views, which then lay out and paint what they show. (A stall here
    // once took minutes; CTest's time bound catches one.)
    void longLines_data()
    {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<std::string>("rich");
        QTest::addColumn<std::string>("memo2");
        std::string hex;
        for (int k = 0; k < 1'000'000; ++k)
            hex += "3f";
        QTest::newRow("picture of 2 MB of hex digits on one line")
            << "{\\rtf1\\ansi Before.\\par{\\pict\\pngblip\\picw100\\pich100 " + hex +
                   "}\\par After.}"
            << std::string("Before.\r\n \r\nAfter.") << std::string("Before.\r\n \r\nAfter.");
        QTest::newRow("1,000,000 opening braces")
            << "{\\rtf1 " + std::string(1'000'000, '{') << std::string() << std::string();
        QTest::newRow("control word of 10,000,000 letters")
            << "{\\rtf1 \\" + std::string(10'000'000, 'a') + " text}" << std::string("text")
            << std::string("text");
        std::string cells;
        for (int k = 0; k < 100'000; ++k)
            cells += "\\intbl a\\cell ";
        QTest::newRow("100,000 table words")
            << "{\\rtf1 \\trowd\\cellx1000" + cells + "\\row}" << std::string() << std::string();
        QTest::newRow("200,000 balanced nested groups")
            << "{\\rtf1 " + std::string(200'000, '{') + "x" + std::string(200'000, '}') + "}"
            << std::string("x") << std::string("x");
        // A piece of a long paragraph ends between the two halves of no character.
        std::string faces;
        for (int k = 0; k < 20'000; ++k)
            faces += "\\u-10179?\\u-8704?";
        QTest::newRow("20,000 characters beyond the BMP after one letter")
            << "{\\rtf1 a" + faces + "}"
            << "a" + std::string(20'000, '?') << std::string();
        std::string digits;
        while (digits.size() < 12'000'000)
            digits += "0123456789abcdef";
        QTest::newRow("12 MB of hex digits as the text")
            << "{\\rtf1 " + digits + "}" << digits << digits;
    }
    void longLines()
    {
        QFETCH(std::string, bytes);
        QFETCH(std::string, rich);
        QFETCH(std::string, memo2);
        const QString path = Path("long-line.rtf");
        WriteFile(path, bytes);
        const BoxSeen box = ClickAndAnswer(Choose(path));
        QVERIFY2(!box.seen, qPrintable(box.text));
        QApplication::processEvents();
        Form1->repaint();
        const Views shown = Shown();
        if (!rich.empty()) QCOMPARE(shown.rich, rich);
        QCOMPARE(shown.memo1, bytes);
        if (!memo2.empty()) QCOMPARE(shown.memo2, memo2);
        // The whole line comes back from a copy too.
        Form1->Memo1->selectAll();
        Form1->Memo1->copy();
        QCOMPARE(QApplication::clipboard()->text().size(), qsizetype(bytes.size()));
    }
};

int main(int argc, char** argv)
{
    // Nothing of the user's may be read or written: an empty home and configuration,
    // checked to be still empty at the end.
    QTemporaryDir home;
    for (const char* variable :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, home.path().toLocal8Bit());
    int status = 0;
    {
        // "--pathological" first runs the long lines alone; the rest of the arguments are Qt's.
        const bool pathological = argc > 1 && std::string_view(argv[1]) == "--pathological";
        if (pathological) {
            std::copy(argv + 2, argv + argc + 1, argv + 1);
            --argc;
        }
        TApplication app(argc, argv);
        application = &app;
        Form1Test test;
        Form1LongLinesTest longLines;
        status = QTest::qExec(pathological ? static_cast<QObject*>(&longLines) : &test, argc, argv);
    }
    const QStringList written =
        QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (!written.isEmpty()) {
        qWarning("written to the home folder: %s", qPrintable(written.join(QLatin1String(", "))));
        return 1;
    }
    return status;
}

#include "Form1Test.moc"
