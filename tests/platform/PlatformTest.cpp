// The platform layer's own rules, on Qt's offscreen platform.

#include "Application.h"
#include "Button.h"
#include "ErrorBox.h"
#include "Exceptions.h"
#include "FileReading.h"
#include "Form.h"
#include "LongLinePieces.h"
#include "Memo.h"
#include "ModalDriver.h"
#include "OpenDialog.h"
#include "PaneText.h"
#include "Windows1252.h"
#include "Windows1252Qt.h"
#include "WriteLockedByChild.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(std::string)

namespace {

TApplication* application = nullptr;

const char* const kOverCapacity = "Le texte d\xE9passe la capacit\xE9 du m\xE9mo";

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

class PlatformTest : public QObject
{
    Q_OBJECT

private slots:
    void paneText_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("shown");
        QTest::newRow("CR LF kept") << std::string("a\r\nb\r\n") << std::string("a\r\nb\r\n");
        QTest::newRow("lone LF") << std::string("a\nb\n") << std::string("a\r\nb\r\n");
        QTest::newRow("lone CR") << std::string("a\rb\r") << std::string("a\r\nb\r\n");
        QTest::newRow("CR before CR LF") << std::string("a\r\r\nb") << std::string("a\r\n\r\nb");
        QTest::newRow("LF CR is two breaks") << std::string("a\n\rb") << std::string("a\r\n\r\nb");
        QTest::newRow("up to the first zero") << std::string("ab\0c\0d", 6) << std::string("ab");
        QTest::newRow("zero first") << std::string("\0abc", 4) << std::string();
        QTest::newRow("break cut by a zero") << std::string("a\r\0\nb", 5) << std::string("a\r\n");
        QTest::newRow("lone CRs before a LF")
            << std::string("a\rb\r\rc\nd\r") << std::string("a\r\nb\r\n\r\nc\r\nd\r\n");
        QTest::newRow("CR LF at the very end") << std::string("\r\n") << std::string("\r\n");
    }
    void paneText()
    {
        QFETCH(std::string, text);
        QFETCH(std::string, shown);
        QCOMPARE(PaneText(text), shown);
        QCOMPARE(IsPaneText(text), shown == text);
        // What a pane weighs against its capacity before it takes the text in.
        const PaneShape shape = ShapeOfPaneText(text);
        QCOMPARE(shape.size, shown.size());
        QCOMPARE(shape.lines, std::size_t(std::count(shown.begin(), shown.end(), '\n')) + 1);
    }

    // A long line's first piece ends after the last space near the longest length, else at
    // that length, never inside a character beyond the BMP; bytes and UTF-16 are cut alike.
    void longLinePieces()
    {
        constexpr std::size_t longest = kLongestLinePiece;
        struct Case
        {
            const char* name;
            std::size_t space; // where the one space stands, or none
            bool surrogate;    // a character beyond the BMP at the longest length
            std::size_t length;
        };
        const Case cases[] = {
            {"no space", std::size_t(-1), false, longest},
            {"a space near the end", longest - 10, false, longest - 9},
            {"a space as the last character", longest - 1, false, longest},
            {"a space too far back to end at", longest - 600, false, longest},
            {"a space beyond the longest length", longest + 5, false, longest},
            {"a character beyond the BMP at the end", std::size_t(-1), true, longest - 1},
            {"a space before such a character", longest - 100, true, longest - 99},
        };
        for (const Case& row : cases) {
            std::u16string line(longest + 100, u'x');
            if (row.space < line.size()) line[row.space] = u' ';
            if (row.surrogate) {
                line[longest - 1] = u'\xD83D';
                line[longest] = u'\xDE00';
            }
            QVERIFY2(PieceLength(line) == row.length, row.name);
            if (row.surrogate) continue;
            const std::string bytes(line.begin(), line.end());
            QVERIFY2(PieceLength(bytes) == row.length, row.name);
        }
    }

    // Every byte of the code page goes into a pane and comes back as it was, and shows
    // as its character (0x80 is the euro sign, not a C1 control).
    void memoKeepsEveryByte()
    {
        TForm form(*application);
        TMemo memo(&form);
        std::string bytes;
        for (int byte = 1; byte < 256; ++byte)
            if (byte != '\r' && byte != '\n') bytes.push_back(char(byte));
        bytes += "\r\nlast";
        memo.SetText(bytes);
        QCOMPARE(memo.Text(), bytes);
        QVERIFY(memo.toPlainText().contains(QChar(0x20AC)));
        QVERIFY(memo.toPlainText().contains(QChar(0x00E9)));
    }

    void memoLeavesEqualTextAlone()
    {
        TForm form(*application);
        TMemo memo(&form);
        memo.SetText("abc\r\ndef");
        memo.SetCursorPosition(6);
        memo.SetCursorPosition(5, true);
        // An edit taken back leaves an undo history for a redo.
        QTest::keyClick(&memo, Qt::Key_X);
        memo.undo();
        memo.SetCursorPosition(6);
        memo.SetCursorPosition(5, true);
        memo.SetText("abc\ndef");
        QCOMPARE(memo.CursorPosition(), std::size_t(5));
        QCOMPARE(memo.AnchorPosition(), std::size_t(6));
        memo.redo();
        QCOMPARE(memo.Text(), std::string("abc\r\nxef"));
        memo.SetText("abc");
        QCOMPARE(memo.Text(), std::string("abc"));

        // What the user types is the pane's text: setting the earlier text again restores it.
        memo.SetCursorPosition(0);
        QTest::keyClicks(&memo, QStringLiteral("zx"));
        QCOMPARE(memo.Text(), std::string("zxabc"));
        memo.SetText("abc");
        QCOMPARE(memo.Text(), std::string("abc"));
        QCOMPARE(memo.toPlainText(), QStringLiteral("abc"));
    }

    // Lines of hundreds of kilobytes (no space in one, spaces in the other) go in,
    // show, and come back whole, through Text and through a copy; an Enter typed
    // anywhere in such a line, and a character deleted, are the user's edits.
    void memoLongLines()
    {
        TForm form(*application);
        form.resize(400, 300);
        TMemo memo(&form);
        memo.setGeometry(0, 0, 300, 200);
        memo.SetWordWrap(true);
        form.show();
        const std::string unbroken(300'000, 'f');
        std::string words;
        while (words.size() < 200'000)
            words += "word ";
        const std::string text = "first\r\n" + unbroken + "\r\n" + words + "\r\nlast";
        memo.SetText(text);
        QCoreApplication::processEvents();
        memo.repaint();
        QCOMPARE(memo.Text(), text);
        memo.selectAll();
        memo.copy();
        QCOMPARE(QApplication::clipboard()->text(),
                 QString::fromLatin1(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

        // An Enter deep inside the long line breaks it there, and only there.
        memo.SetCursorPosition(memo.Content().PositionOfCharacter(100'000));
        QTest::keyClick(&memo, Qt::Key_Return);
        const std::string edited = memo.Text();
        const std::size_t lineStart = std::string("first\r\n").size();
        const std::size_t typed = edited.find("\r\n", lineStart);
        QVERIFY(typed > lineStart + 90'000 && typed < lineStart + unbroken.size());
        std::string expected = text;
        expected.insert(typed, "\r\n");
        QCOMPARE(edited, expected);
        // A letter deleted from the line with spaces.
        memo.SetCursorPosition(
            memo.Content().PositionOfCharacter(memo.Content().Characters() + 1 - 60'000));
        QTest::keyClick(&memo, Qt::Key_Backspace);
        QCOMPARE(memo.Text().size(), expected.size() - 1);
        QCOMPARE(memo.Text().rfind("\r\n"), expected.rfind("\r\n") - 1);
    }

    // Megabytes of text go into the pane a stretch at a time: lines on both sides of a
    // stretch's end, and a long line in pieces across one, come back whole.
    void memoTextOfManyStretches()
    {
        TForm form(*application);
        TMemo memo(&form);
        std::string text;
        while (text.size() < 1'500'000)
            text += "a line of the pane's text, one of many\r\n";
        text += std::string(1'200'000, 'x') + "\r\n";
        while (text.size() < 3'500'000)
            text += "more lines after it\r\n";
        text += "last";
        memo.SetText(text);
        QCOMPARE(memo.Text(), text);
        // The long line is held in pieces.
        QVERIFY(memo.Content().Pieces() >
                std::size_t(std::count(text.begin(), text.end(), '\n')) + 1);
        memo.selectAll();
        memo.copy();
        QCOMPARE(QApplication::clipboard()->text(),
                 QString::fromLatin1(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // The same text again leaves the pane as it is, its cursor included.
        memo.SetCursorPosition(10);
        memo.SetText(text);
        QCOMPARE(memo.CursorPosition(), std::size_t(10));
    }

    // A file of megabytes whose breaks are lone LFs and lone CRs, and that ends in a zero byte
    // and more text, goes in a stretch at a time as the pane gives back the bytes it has
    // taken in: the pane holds the text as it shows it, up to the zero.
    void memoLoadsFileOfLoneBreaks()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        std::string bytes;
        for (int line = 0; bytes.size() < 5'000'000; ++line)
            bytes += "line " + std::to_string(line) + " \x80\x9F\xE9" + (line % 3 ? "\n" : "\r");
        bytes += std::string(40'000, 'L') + "\n";
        bytes += std::string("end\0after the zero\r\n", 20);
        const std::string path = folder.filePath(QStringLiteral("breaks.txt")).toStdString();
        WriteFile(path, bytes);
        TForm form(*application);
        TMemo memo(&form);
        memo.Lines->LoadFromFile(path);
        QCOMPARE(memo.Text(), PaneText(bytes));
        QVERIFY(memo.toPlainText().contains(QChar(0x20AC)));
    }

    // A pane of very many short lines, with and without a long line among them: the text,
    // a copy of all of it and of a part, and an Enter among the lines come back as lines.
    void memoManyShortLines_data()
    {
        QTest::addColumn<bool>("withLongLine");
        QTest::newRow("short lines only") << false;
        QTest::newRow("and a long line") << true;
    }

    void memoManyShortLines()
    {
        QFETCH(bool, withLongLine);
        TForm form(*application);
        TMemo memo(&form);
        std::string text;
        for (int line = 0; line < 120'000; ++line) {
            text += std::string(std::size_t(line % 7), char('a' + line % 26)) + "\r\n";
            if (withLongLine && line == 60'000) text += std::string(40'000, 'L') + "\r\n";
        }
        text += "last";
        memo.SetText(text);
        QCOMPARE(memo.Text(), text);
        const QString copied =
            QString::fromLatin1(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        memo.selectAll();
        memo.copy();
        QCOMPARE(QApplication::clipboard()->text(), copied);
        memo.SetCursorPosition(memo.Content().PositionOfCharacter(1000));
        memo.SetCursorPosition(memo.Content().PositionOfCharacter(200'000), true);
        memo.copy();
        QCOMPARE(QApplication::clipboard()->text(), copied.mid(1000, 200'000 - 1000));

        memo.SetCursorPosition(memo.Content().PositionOfCharacter(5000));
        QTest::keyClick(&memo, Qt::Key_Return);
        const std::size_t at = std::size_t(copied.left(5000).count(QLatin1Char('\n'))) + 5000;
        std::string expected = text;
        expected.insert(at, "\r\n");
        QCOMPARE(memo.Text(), expected);
    }

    void memoCapacity_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<bool>("fits");
        QTest::newRow("exactly full") << 5 << std::string("abcde") << true;
        QTest::newRow("one byte over") << 5 << std::string("abcdef") << false;
        QTest::newRow("a lone LF counts as CR LF") << 4 << std::string("ab\nc") << false;
        QTest::newRow("what follows a zero byte is not held")
            << 3 << std::string("abc\0defgh", 9) << true;
    }
    void memoCapacity()
    {
        QFETCH(int, capacity);
        QFETCH(std::string, text);
        QFETCH(bool, fits);
        TForm form(*application);
        TMemo memo(&form);
        memo.SetText("Memo1");
        memo.SetCapacity(std::size_t(capacity));
        try {
            memo.SetText(text);
            QVERIFY(fits);
            QCOMPARE(memo.Text(), PaneText(text));
        } catch (const EOutOfResources& error) {
            QVERIFY(!fits);
            QCOMPARE(error.Message(), std::string(kOverCapacity));
            QCOMPARE(memo.Text(), std::string("Memo1"));
        }
    }

    void title_data()
    {
        QTest::addColumn<std::string>("executable");
        QTest::addColumn<std::string>("title");
        QTest::newRow("installed name")
            << std::string("/usr/bin/rtfprism") << std::string("Rtfprism");
        QTest::newRow("cut at the first full stop")
            << std::string("/opt/My.Viewer") << std::string("My");
        QTest::newRow("later letters lowered")
            << std::string("RTFPRISM") << std::string("Rtfprism");
        QTest::newRow("several full stops") << std::string("a.b.c") << std::string("A");
        QTest::newRow("only an extension") << std::string("/tmp/.hidden") << std::string();
        QTest::newRow("letters beyond ASCII")
            << std::string("\xC3\xA9LAN.bin") << std::string("\xC9lan");
        QTest::newRow("folder with a full stop")
            << std::string("/home/x.y/viewer") << std::string("Viewer");
    }
    void title()
    {
        QFETCH(std::string, executable);
        QFETCH(std::string, title);
        QCOMPARE(ApplicationTitleFor(executable), title);
    }

    void errorBoxText_data()
    {
        QTest::addColumn<std::string>("message");
        QTest::addColumn<std::string>("text");
        QTest::newRow("word") << std::string("Erreur au chargement du flux")
                              << std::string("Erreur au chargement du flux.");
        QTest::newRow("empty") << std::string() << std::string();
        QTest::newRow("full stop") << std::string("Fini.") << std::string("Fini.");
        QTest::newRow("space") << std::string("a ") << std::string("a ");
        QTest::newRow("comma") << std::string("a,") << std::string("a,");
        QTest::newRow("hyphen") << std::string("a-") << std::string("a-");
        QTest::newRow("closing parenthesis") << std::string("(a)") << std::string("(a)");
        QTest::newRow("quotation mark") << std::string("\"a\"") << std::string("\"a\"");
        QTest::newRow("slash, just above") << std::string("a/") << std::string("a/.");
        QTest::newRow("digit") << std::string("a 1") << std::string("a 1.");
        QTest::newRow("byte above 0x7F")
            << std::string("m\xE9mo \xE9") << std::string("m\xE9mo \xE9.");
    }
    void errorBoxText()
    {
        QFETCH(std::string, message);
        QFETCH(std::string, text);
        QCOMPARE(ErrorBoxText(message), text);
    }

    // An exception that leaves a click handler is shown in the error box, and the
    // window goes on taking clicks.
    void exceptionBarrier_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("platform error")
            << 0 << QStringLiteral("Impossible d'ouvrir le fichier \"\u00E9\". Cause.");
        QTest::newRow("out of memory") << 1 << QStringLiteral("M\u00E9moire insuffisante.");
    }
    void exceptionBarrier()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        TForm form(*application);
        TButton button(&form);
        int clicks = 0;
        button.OnClick = [&](TObject* sender) {
            QCOMPARE(sender, static_cast<TObject*>(&button));
            ++clicks;
            if (kind == 0) throw EFOpenError("Impossible d'ouvrir le fichier \"\xE9\". Cause");
            throw std::bad_alloc();
        };
        form.show();
        BoxSeen first;
        BoxSeen second;
        ModalDriver driver;
        driver.Then(CloseBox(first)).Then(CloseBox(second));
        button.click();
        button.click();
        QCOMPARE(clicks, 2);
        QVERIFY(first.seen && second.seen);
        QCOMPARE(first.text, text);
        QCOMPARE(first.title, windows1252::ToQString(application->Title()));
        QCOMPARE(first.icon, QMessageBox::Critical);
        QCOMPARE(first.buttonCount, 1);
        QVERIFY(first.hasOk);
        QCOMPARE(first.modality, Qt::ApplicationModal);
        QCOMPARE(driver.Unexpected(), 0);
    }

    // Every way a file fails to open gives the same message with the system's reason (as
    // the C locale of the tests words it), and leaves the pane as it was; none of them blocks.
    void openFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<std::string>("reason");
        QTest::newRow("missing") << QStringLiteral("missing")
                                 << std::string("No such file or directory");
        QTest::newRow("directory") << QStringLiteral("directory") << std::string("Is a directory");
        QTest::newRow("FIFO without a writer")
            << QStringLiteral("fifo") << std::string("Invalid argument");
        QTest::newRow("write-locked by another process")
            << QStringLiteral("locked") << std::string("Resource temporarily unavailable");
    }
    void openFailures()
    {
        QFETCH(QString, kind);
        QFETCH(std::string, reason);
        QTemporaryDir folder;
        const std::string path = folder.filePath(QStringLiteral("f\u00E9.rtf")).toStdString();
        if (kind == QLatin1String("directory")) QVERIFY(::mkdir(path.c_str(), 0700) == 0);
        if (kind == QLatin1String("fifo")) QVERIFY(::mkfifo(path.c_str(), 0600) == 0);
        if (kind == QLatin1String("locked")) WriteFile(path, "{\\rtf1 x}");
        const WriteLockedByChild lock(kind == QLatin1String("locked")
                                          ? path
                                          : folder.filePath(QStringLiteral("none")).toStdString());
        if (kind == QLatin1String("locked")) QVERIFY(lock.Locked());

        TForm form(*application);
        TMemo memo(&form);
        memo.SetText("Memo1");
        try {
            memo.Lines->LoadFromFile(path);
            QFAIL("the load succeeded");
        } catch (const EFOpenError& error) {
            // The message spells the path as Windows-1252 text.
            QCOMPARE(error.Message(), "Impossible d'ouvrir le fichier \"" +
                                          folder.path().toStdString() + "/f\xE9.rtf\". " + reason);
        }
        QCOMPARE(memo.Text(), std::string("Memo1"));
    }

    // Tests run as root, where no file can be made unreadable: the message for the
    // system's "no access" is checked through the same code the open failure uses.
    void noReadAccessMessage()
    {
        QCOMPARE(FileOpenError("/d/f.rtf", EACCES).Message(),
                 std::string("Impossible d'ouvrir le fichier \"/d/f.rtf\". Permission denied"));
    }

    // A read that fails part-way is reported, never shown as the whole file, and the
    // pane keeps what it held.
    void readErrorReported()
    {
        QTemporaryDir folder;
        const int directory =
            ::open(folder.path().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(directory >= 0);
        try {
            // The name as the file system spells it, in the message as Windows-1252 text.
            ReadWholeDescriptor(directory, "entr\xC3\xA9"
                                           "e");
            QFAIL("reading a directory succeeded");
        } catch (const EReadError& error) {
            QCOMPARE(error.Message(), std::string("Erreur de lecture du fichier \"entr\xE9"
                                                  "e\". Is a directory"));
        }
        ::close(directory);

        TForm form(*application);
        TMemo memo(&form);
        memo.SetText("Memo1");
        memo.Lines->SetFileReader(
            [](const std::string& name) -> std::string { throw FileReadError(name, EIO); });
        QVERIFY_THROWS_EXCEPTION(EReadError, memo.Lines->LoadFromFile("/x"));
        QCOMPARE(memo.Text(), std::string("Memo1"));
    }

    void nameFilters_data()
    {
        QTest::addColumn<std::string>("filter");
        QTest::addColumn<QStringList>("filters");
        QTest::newRow("the window's")
            << std::string("RTF|*.rtf") << QStringList{QStringLiteral("RTF (*.rtf)")};
        QTest::newRow("two entries, two patterns")
            << std::string("Texte|*.txt;*.text|Tout|*.*")
            << QStringList{QStringLiteral("Texte (*.txt *.text)"), QStringLiteral("Tout (*.*)")};
        QTest::newRow("description without patterns") << std::string("RTF") << QStringList{};
        QTest::newRow("empty") << std::string() << QStringList{};
    }
    void nameFilters()
    {
        QFETCH(std::string, filter);
        QFETCH(QStringList, filters);
        QCOMPARE(NameFiltersFromFilter(filter), filters);
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    application = &app;
    PlatformTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PlatformTest.moc"
