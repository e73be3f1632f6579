// The byte pane: its index of lines and rows, and the widget as a user and assistive
// technology meet it, on Qt's offscreen platform.

#include "BytePane.h"
#include "BytePaneRows.h"
#include "BytePaneText.h"
#include "PaneText.h"
#include "Windows1252Qt.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <random>
#include <string>
#include <vector>

namespace {

// A pane's state written as its text with the cursor as '|' and, for a selection, the anchor
// as '['.
struct Marked
{
    std::string bytes;
    std::size_t cursor;
    std::size_t anchor;
};

Marked Parse(std::string marked)
{
    const std::size_t anchorMark = marked.find('[');
    if (anchorMark != std::string::npos) marked.erase(anchorMark, 1);
    const std::size_t cursor = marked.find('|');
    marked.erase(cursor, 1);
    std::size_t anchor = cursor;
    if (anchorMark != std::string::npos) anchor = anchorMark < cursor ? anchorMark : anchorMark - 1;
    return {marked, cursor, anchor};
}

std::string Show(const BytePane& pane)
{
    std::string shown = pane.Content().Bytes();
    const std::size_t cursor = pane.CursorPosition();
    const std::size_t anchor = pane.AnchorPosition();
    if (anchor != cursor && anchor > cursor) shown.insert(anchor, "[");
    shown.insert(cursor, "|");
    if (anchor != cursor && anchor < cursor) shown.insert(anchor, "[");
    return shown;
}

void Put(BytePane& pane, const std::string& marked)
{
    const Marked state = Parse(marked);
    pane.SetBytes(state.bytes);
    pane.SetCursorPosition(state.anchor);
    pane.SetCursorPosition(state.cursor, true);
}

// The pieces of a text as a model: each line, a line longer than the longest piece cut
// after its last space in the piece's last 512 bytes, else at the longest length.
std::vector<std::size_t> ModelStarts(const std::string& bytes)
{
    std::vector<std::size_t> starts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(bytes.find("\r\n", start), bytes.size());
        std::size_t piece = start;
        starts.push_back(piece);
        while (end - piece > BytePaneText::kLongestPiece) {
            const std::size_t space = bytes.rfind(' ', piece + BytePaneText::kLongestPiece - 1);
            piece = space != std::string::npos && space >= piece + BytePaneText::kLongestPiece - 512
                        ? space + 1
                        : piece + BytePaneText::kLongestPiece;
            starts.push_back(piece);
        }
        if (end == bytes.size()) return starts;
        start = end + 2;
    }
}

std::vector<std::size_t> Starts(const BytePaneText& text)
{
    std::vector<std::size_t> starts;
    for (std::size_t piece = 0; piece < text.Pieces(); ++piece)
        starts.push_back(text.PieceStart(piece));
    return starts;
}

struct Press
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

} // namespace

class BytePaneTest : public QObject
{
    Q_OBJECT

    BytePane* pane_ = nullptr;

private slots:
    void init()
    {
        pane_ = new BytePane;
        pane_->setGeometry(0, 0, 300, 200);
        pane_->show();
        pane_->setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(pane_));
    }
    void cleanup() { delete pane_; }

    // The index of pieces, after assignments and after edits anywhere, is the model's, and
    // positions step over a CR LF as one and count it as one character.
    void textIndex()
    {
        const std::string longWords = [] {
            std::string words;
            while (words.size() < 40'000)
                words += "word ";
            return words;
        }();
        const std::vector<std::string> texts{
            "",
            "\r\n",
            "a\r\n\r\nb\r\n",
            std::string(BytePaneText::kLongestPiece, 'x'),
            std::string(BytePaneText::kLongestPiece + 1, 'x'),
            "first\r\n" + std::string(50'000, 'u') + "\r\n" + longWords + "\r\nlast",
        };
        std::mt19937 random(7);
        for (const std::string& original : texts) {
            BytePaneText text;
            text.Assign(original);
            QCOMPARE(Starts(text), ModelStarts(original));
            std::string model = original;
            for (int edit = 0; edit < 40; ++edit) {
                const std::size_t from = text.Valid(random() % (model.size() + 1));
                const std::size_t to = text.Valid(from + random() % 3000);
                static const std::string kInserted[] = {"", "\r\n", "z", "a b\r\n\r\nc ",
                                                        std::string(20'000, 'q')};
                const std::string& inserted = kInserted[random() % 5];
                text.Replace(from, std::min(to, model.size()), inserted);
                model.replace(from, std::min(to, model.size()) - from, inserted);
                QCOMPARE(text.Bytes(), model);
                QCOMPARE(Starts(text), ModelStarts(model));
                // Each piece is whole, wherever the edits left room in the bytes.
                for (std::size_t piece = 0; piece < text.Pieces(); ++piece)
                    QCOMPARE(text.PieceBytes(piece),
                             std::string_view(model).substr(text.PieceStart(piece),
                                                            text.PieceEnd(piece) -
                                                                text.PieceStart(piece)));
            }
            // Characters: each CR LF is one, and every position comes back from its character.
            std::size_t characters = 0;
            for (std::size_t position = 0;; position = text.Next(position)) {
                QCOMPARE(text.CharacterOf(position), characters);
                QCOMPARE(text.PositionOfCharacter(characters), position);
                if (position == model.size()) break;
                QCOMPARE(text.Previous(text.Next(position)), position);
                ++characters;
                if (characters > 200 && position + 30'000 < model.size()) break;
            }
        }
    }

    // Rows as laid out replace estimates anywhere, and an edit's pieces replace others: the
    // row of each piece and the piece at each row stay those of plain sums.
    void rows()
    {
        std::mt19937 random(3);
        std::vector<int> counts(1000);
        for (int& count : counts)
            count = 1 + int(random() % 5);
        BytePaneRows rows;
        rows.Assign(counts);
        for (int change = 0; change < 300; ++change) {
            const std::size_t piece = random() % counts.size();
            counts[piece] = 1 + int(random() % 40);
            rows.SetRows(piece, counts[piece]);
            // An edit's pieces in place of others, as many or not.
            if (change % 10 == 0) {
                const std::size_t first = random() % (counts.size() - 5);
                const std::vector<int> added(random() % 4, 2 + change % 3);
                const std::size_t removed = random() % 4;
                counts.erase(counts.begin() + std::ptrdiff_t(first),
                             counts.begin() + std::ptrdiff_t(first + removed));
                counts.insert(counts.begin() + std::ptrdiff_t(first), added.begin(), added.end());
                rows.Splice(first, removed, added);
                QCOMPARE(rows.Pieces(), counts.size());
            }
            long long sum = 0;
            const std::size_t probe = random() % counts.size();
            for (std::size_t i = 0; i < probe; ++i)
                sum += counts[i];
            QCOMPARE(rows.RowOf(probe), sum);
            QCOMPARE(rows.PieceAtRow(sum), probe);
            QCOMPARE(rows.PieceAtRow(sum + counts[probe] - 1), probe);
        }
        QCOMPARE(rows.PieceAtRow(rows.Total() + 5), counts.size() - 1);
    }

    // Every byte of the code page shows as its character and comes back as it was.
    void everyByte()
    {
        std::string bytes;
        for (int byte = 1; byte < 256; ++byte)
            if (byte != '\r' && byte != '\n') bytes.push_back(char(byte));
        bytes += "\r\nlast";
        pane_->SetBytes(bytes);
        QCOMPARE(pane_->Content().Bytes(), bytes);
        const QString shown = pane_->toPlainText();
        QVERIFY(shown.contains(QChar(0x20AC)));
        QVERIFY(shown.contains(QChar(0x00E9)));
        QVERIFY(shown.endsWith(QStringLiteral("\nlast")));
        QCOMPARE(shown.size(), qsizetype(bytes.size() - 1));
    }

    // Keys from a state of the pane to the state they leave it in.
    void keys()
    {
        const struct
        {
            const char* name;
            std::string before;
            std::vector<Press> presses;
            QString typed;
            std::string after;
        } cases[] = {
            // moving
            {"right steps over a CR LF", "ab|\r\ncd", {{Qt::Key_Right}}, {}, "ab\r\n|cd"},
            {"left steps over a CR LF", "ab\r\n|cd", {{Qt::Key_Left}}, {}, "ab|\r\ncd"},
            {"left stops at the start", "|ab", {{Qt::Key_Left}}, {}, "|ab"},
            {"end of the row", "a|bc\r\nd", {{Qt::Key_End}}, {}, "abc|\r\nd"},
            {"home of the row", "ab\r\ncd|e", {{Qt::Key_Home}}, {}, "ab\r\n|cde"},
            {"end of the text", "a|b\r\ncd", {{Qt::Key_End, Qt::ControlModifier}}, {}, "ab\r\ncd|"},
            {"start of the text",
             "ab\r\nc|d",
             {{Qt::Key_Home, Qt::ControlModifier}},
             {},
             "|ab\r\ncd"},
            {"down keeps the column across a short line",
             "aaa|aaa\r\naa\r\naaaaaa",
             {{Qt::Key_Down}, {Qt::Key_Down}},
             {},
             "aaaaaa\r\naa\r\naaa|aaa"},
            {"a move across leaves the column that down kept",
             "aaa|aaa\r\naa\r\naaaaaa",
             {{Qt::Key_Down}, {Qt::Key_Left}, {Qt::Key_Down}},
             {},
             "aaaaaa\r\naa\r\na|aaaaa"},
            {"down on the last row goes to the end",
             "aa\r\nb|bb",
             {{Qt::Key_Down}},
             {},
             "aa\r\nbbb|"},
            {"up on the first row goes to the start", "a|a\r\nbb", {{Qt::Key_Up}}, {}, "|aa\r\nbb"},
            {"up into an empty line", "a\r\n\r\nb|b", {{Qt::Key_Up}}, {}, "a\r\n|\r\nbb"},
            {"next word", "|one two", {{Qt::Key_Right, Qt::ControlModifier}}, {}, "one |two"},
            // selecting
            {"shift right selects", "a|bc", {{Qt::Key_Right, Qt::ShiftModifier}}, {}, "a[b|c"},
            {"shift end selects to the row's end",
             "a|bc\r\nd",
             {{Qt::Key_End, Qt::ShiftModifier}},
             {},
             "a[bc|\r\nd"},
            {"shift ctrl home selects to the start",
             "ab\r\nc|d",
             {{Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier}},
             {},
             "|ab\r\nc[d"},
            {"left leaves a selection at its start", "a[bc|d", {{Qt::Key_Left}}, {}, "a|bcd"},
            {"right leaves a selection at its end", "a|bc[d", {{Qt::Key_Right}}, {}, "abc|d"},
            {"ctrl a selects all",
             "ab|\r\ncd",
             {{Qt::Key_A, Qt::ControlModifier}},
             {},
             "[ab\r\ncd|"},
            // editing
            {"backspace takes a CR LF whole", "ab\r\n|cd", {{Qt::Key_Backspace}}, {}, "ab|cd"},
            {"delete takes a CR LF whole", "ab|\r\ncd", {{Qt::Key_Delete}}, {}, "ab|cd"},
            {"backspace at the start", "|ab", {{Qt::Key_Backspace}}, {}, "|ab"},
            {"delete at the end", "ab|", {{Qt::Key_Delete}}, {}, "ab|"},
            {"enter makes a CR LF", "a|b", {{Qt::Key_Return}}, {}, "a\r\n|b"},
            {"keypad enter too", "a|b", {{Qt::Key_Enter}}, {}, "a\r\n|b"},
            {"backspace takes the selection", "a[bc|d", {{Qt::Key_Backspace}}, {}, "a|d"},
            {"alt with a letter types nothing", "a|b", {{Qt::Key_B, Qt::AltModifier}}, {}, "a|b"},
            {"typing replaces the selection", "a|bc[d", {}, QStringLiteral("xy"), "axy|d"},
            {"typed characters in the code page's bytes",
             "|",
             {},
             QStringLiteral("\u00E9\u20AC\u65E5"),
             "\xE9\x80?|"},
            {"undo takes the last edit back",
             "ab|",
             {{Qt::Key_Backspace}, {Qt::Key_Z, Qt::ControlModifier}},
             {},
             "ab|"},
            {"redo does it again",
             "ab|",
             {{Qt::Key_Backspace},
              {Qt::Key_Z, Qt::ControlModifier},
              {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}},
             {},
             "a|"},
        };
        for (const auto& row : cases) {
            Put(*pane_, row.before);
            QCOMPARE(Show(*pane_), row.before);
            for (const Press& press : row.presses)
                QTest::keyClick(pane_, press.key, press.modifiers);
            // Typed as an input method gives it: text that no key of the keyboard names.
            if (!row.typed.isEmpty()) {
                QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, row.typed);
                QApplication::sendEvent(pane_, &typed);
            }
            QVERIFY2(Show(*pane_) == row.after,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(row.name),
                                                             QString::fromLatin1(Show(*pane_)))));
        }
    }

    // An undo takes back a run of typed characters at once, and the edit before it next;
    // a redo puts them back in turn.
    void undoTyping()
    {
        Put(*pane_, "ab|cd");
        QTest::keyClick(pane_, Qt::Key_Backspace);
        QTest::keyClicks(pane_, QStringLiteral("xyz"));
        QCOMPARE(Show(*pane_), std::string("axyz|cd"));
        QTest::keyClick(pane_, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Show(*pane_), std::string("a|cd"));
        QTest::keyClick(pane_, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Show(*pane_), std::string("ab|cd"));
        QTest::keyClick(pane_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(pane_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Show(*pane_), std::string("axyz|cd"));
        // A new text starts a new history.
        pane_->SetBytes("new");
        QTest::keyClick(pane_, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(pane_->Content().Bytes(), std::string("new"));
    }

    // Tab is the window's: it leaves the pane, which takes no tab character.
    void tabLeavesThePane()
    {
        QWidget window;
        auto* pane = new BytePane(&window);
        auto* next = new BytePane(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        pane->setFocus();
        pane->SetBytes("ab");
        QTest::keyClick(pane, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        QCOMPARE(pane->Content().Bytes(), std::string("ab"));
    }

    // A copy gives the selection with each line break a '\n'; a paste and a cut go back
    // into the text in the panes' form.
    void copyCutPaste()
    {
        Put(*pane_, "a[b\r\n\r\nc|d");
        pane_->copy();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("b\n\nc"));
        QTest::keyClick(pane_, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(Show(*pane_), std::string("a|d"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("b\n\nc"));
        QApplication::clipboard()->setText(QStringLiteral("x\ny\rz\r\n\u20AC"));
        QTest::keyClick(pane_, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Show(*pane_), std::string("ax\r\ny\r\nz\r\n\x80|d"));
        pane_->appendPlainText(QStringLiteral("end"));
        QCOMPARE(pane_->Content().Bytes(), std::string("ax\r\ny\r\nz\r\n\x80"
                                                       "d\r\nend"));
    }

    // Lines of hundreds of kilobytes, with spaces and without, are laid out only where they
    // show: they come back whole, wrap into rows, and take an Enter and a Backspace deep
    // inside.
    void longLines()
    {
        std::string words;
        while (words.size() < 200'000)
            words += "word ";
        const std::string text =
            "first\r\n" + std::string(300'000, 'f') + "\r\n" + words + "\r\nlast";
        pane_->SetBytes(text);
        pane_->repaint();
        QCOMPARE(pane_->toPlainText(),
                 QString::fromLatin1(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // The first rows of the long line are laid out: the vertical bar reaches far.
        QVERIFY(pane_->verticalScrollBar()->maximum() > 1000);
        // End on a wrapped row stays on that row.
        pane_->SetCursorPosition(7);
        QTest::keyClick(pane_, Qt::Key_End);
        const std::size_t rowEnd = pane_->CursorPosition();
        QVERIFY(rowEnd > 8 && rowEnd < 1000);
        // Down goes to a later row of the same line, rows of equal letters as long as the first.
        QTest::keyClick(pane_, Qt::Key_Down);
        QVERIFY(pane_->CursorPosition() > rowEnd);
        QVERIFY(pane_->CursorPosition() <= 7 + 3 * (rowEnd - 7));

        pane_->SetCursorPosition(100'007);
        QTest::keyClick(pane_, Qt::Key_Return);
        std::string expected = text;
        expected.insert(100'007, "\r\n");
        QCOMPARE(pane_->Content().Bytes(), expected);
        pane_->SetCursorPosition(expected.size() - 60'000);
        QTest::keyClick(pane_, Qt::Key_Backspace);
        expected.erase(expected.size() - 60'001, 1);
        QCOMPARE(pane_->Content().Bytes(), expected);
        // The end shows, the cursor in sight.
        QTest::keyClick(pane_, Qt::Key_End, Qt::ControlModifier);
        const QRect caret = pane_->CursorRect(pane_->CursorPosition());
        QVERIFY(pane_->viewport()->rect().contains(caret.center()));
        pane_->selectAll();
        pane_->copy();
        QCOMPARE(QApplication::clipboard()->text().size(),
                 qsizetype(expected.size()) - 4 /* the four breaks, one character each */);
    }

    // A selected line break shows, on an empty line too; one not selected does not.
    void selectedBreaksShow()
    {
        pane_->SetBytes("a\r\n\r\n\r\nb");
        pane_->SetCursorPosition(0);
        pane_->SetCursorPosition(5, true); // the second break, the third not
        const QImage shown = pane_->viewport()->grab().toImage();
        const QColor highlight = pane_->palette().color(QPalette::Highlight);
        const int row = pane_->fontMetrics().lineSpacing();
        const auto colourAt = [&](int line) {
            return shown.pixelColor(4 + 1, 4 + row * line + row / 2);
        };
        QCOMPARE(colourAt(1), highlight);
        QVERIFY(colourAt(2) != highlight);
    }

    // An edit keeps the layouts of the lines that it did not touch, and each line in sight
    // still shows its own text: the end of each row is the end of its line.
    void editsKeepOtherLinesLayouts()
    {
        struct Case
        {
            const char* name;
            std::size_t from;
            std::size_t to;
            QString typed;
        };
        // Lines of different lengths, so that a line shown by another's layout ends elsewhere.
        std::string text;
        for (int line = 0; line < 12; ++line)
            text += std::string(std::size_t(line % 5 + 1), char('a' + line)) + "\r\n";
        const Case cases[] = {
            {"a break splits the first line", 1, 1, QStringLiteral("\n")},
            {"a line and its break go", 0, 3, {}},
            {"a character in the third line", 7, 7, QStringLiteral("z")},
            {"lines pasted over two lines", 4, 11, QStringLiteral("p\nq\nr")},
        };
        for (const Case& row : cases) {
            pane_->SetBytes(text);
            (void)pane_->viewport()->grab(); // lays the lines in sight out
            pane_->SetCursorPosition(row.from);
            pane_->SetCursorPosition(row.to, true);
            if (row.typed.isEmpty())
                QTest::keyClick(pane_, Qt::Key_Delete);
            else
                pane_->InsertText(row.typed);
            (void)pane_->viewport()->grab();
            const std::string bytes = pane_->Content().Bytes();
            const int height = pane_->fontMetrics().lineSpacing();
            std::size_t lineEnd = bytes.find('\r');
            for (int line = 0; line < 6; ++line, lineEnd = bytes.find('\r', lineEnd + 2)) {
                const QPointF rowEnd(pane_->viewport()->width() - 1,
                                     4 + line * height + height / 2);
                QVERIFY2(pane_->PositionAt(rowEnd) == lineEnd,
                         qPrintable(QStringLiteral("%1: line %2").arg(row.name).arg(line)));
            }
        }
    }

    // Without word wrap a line stays one row, and the horizontal bar reaches its end.
    void noWrap()
    {
        pane_->setLineWrapMode(BytePane::NoWrap);
        pane_->SetBytes(std::string(5000, 'n') + "\r\nshort");
        QCOMPARE(pane_->verticalScrollBar()->maximum(), 0);
        QVERIFY(pane_->horizontalScrollBar()->maximum() > 5000);
        QTest::keyClick(pane_, Qt::Key_End);
        QVERIFY(pane_->horizontalScrollBar()->value() > 5000);
        QVERIFY(pane_->viewport()->rect().contains(pane_->CursorRect(5000).center()));
    }

    // Lines of letters wider than the font's average wrap into more rows than their length
    // says; once the first ones show, the rest are estimated as they are, and the range of
    // the vertical bar stays as the view goes down the text.
    void steadyScrollBar()
    {
        std::string text;
        for (int line = 0; line < 400; ++line)
            text += std::string(100, 'W') + "\r\n";
        pane_->SetBytes(text);
        pane_->repaint();
        QScrollBar& bar = *pane_->verticalScrollBar();
        const int range = bar.maximum();
        for (const int value : {range / 2, range - 10, range}) {
            bar.setValue(value);
            pane_->repaint();
            QCOMPARE(bar.maximum(), range);
        }
    }

    // Page Down moves the cursor a page of rows down, and the view with it.
    void pages()
    {
        std::string text;
        for (int line = 0; line < 200; ++line)
            text += "line " + std::to_string(line) + "\r\n";
        pane_->SetBytes(text);
        QTest::keyClick(pane_, Qt::Key_PageDown);
        const int page = pane_->verticalScrollBar()->pageStep();
        QVERIFY(page > 3);
        QCOMPARE(pane_->Content().CharacterOf(pane_->CursorPosition()),
                 pane_->Content().CharacterOf(text.find("line " + std::to_string(page) + "\r\n")));
        QCOMPARE(pane_->verticalScrollBar()->value(), page);
        // The row at the top is the one the bar is at.
        QCOMPARE(pane_->PositionAt(QPointF(1, 6)),
                 text.find("line " + std::to_string(page) + "\r\n"));
        QTest::keyClick(pane_, Qt::Key_PageUp);
        QCOMPARE(pane_->CursorPosition(), std::size_t(0));
        QCOMPARE(pane_->verticalScrollBar()->value(), 0);
    }

    // A click puts the cursor where it points, Shift with it and a drag select, and a
    // double click takes a word.
    void mouse()
    {
        pane_->SetBytes("alpha beta\r\ngamma delta\r\nepsilon");
        const QRect second = pane_->CursorRect(12);
        QTest::mouseClick(pane_->viewport(), Qt::LeftButton, {}, second.center() + QPoint(1, 0));
        QCOMPARE(pane_->CursorPosition(), std::size_t(12));
        const QRect third =
            pane_->CursorRect(std::string("alpha beta\r\ngamma delta\r\neps").size());
        QTest::mouseClick(pane_->viewport(), Qt::LeftButton, Qt::ShiftModifier, third.center());
        QCOMPARE(Show(*pane_), std::string("alpha beta\r\n[gamma delta\r\neps|ilon"));
        QTest::mouseDClick(pane_->viewport(), Qt::LeftButton, {},
                           pane_->CursorRect(14).center() + QPoint(1, 0));
        QCOMPARE(Show(*pane_), std::string("alpha beta\r\n[gamma| delta\r\nepsilon"));
        // A third click takes the line, as far as its break; on the last line, to the end.
        QTest::mouseClick(pane_->viewport(), Qt::LeftButton, {},
                          pane_->CursorRect(14).center() + QPoint(1, 0));
        QCOMPARE(Show(*pane_), std::string("alpha beta\r\n[gamma delta|\r\nepsilon"));
        const QPoint last = pane_->CursorRect(28).center() + QPoint(1, 0);
        QTest::mouseDClick(pane_->viewport(), Qt::LeftButton, {}, last);
        QTest::mouseClick(pane_->viewport(), Qt::LeftButton, {}, last);
        QCOMPARE(Show(*pane_), std::string("alpha beta\r\ngamma delta\r\n[epsilon|"));
        // A click long after a double click is one click.
        QTest::mouseDClick(pane_->viewport(), Qt::LeftButton, {}, last);
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QTest::mouseClick(pane_->viewport(), Qt::LeftButton, {}, last);
        QCOMPARE(pane_->CursorPosition(), pane_->AnchorPosition());
    }

    // Ctrl with an arrow steps, and a double click selects, by the words of Qt's own text
    // views: at every position of texts of punctuation, white space and line breaks, the
    // pane goes where a cursor of Qt's goes in the same text.
    void wordsAsQtsViews()
    {
        const std::string texts[] = {
            "foo.bar  baz,,qux\t(x) a-b",
            "it's \x80uro 12.5 a\xA0"
            "b x ... y",
            "l1 w\r\nl2  \r\n\r\nz",
            " \\path\\to\\file_name.rtf ",
        };
        for (const std::string& text : texts) {
            pane_->SetBytes(text);
            const BytePaneText& content = pane_->Content();
            QTextDocument qt;
            qt.setPlainText(pane_->toPlainText());
            const auto qtCursor = [&](std::size_t position) {
                QTextCursor cursor(&qt);
                cursor.setPosition(int(content.CharacterOf(position)));
                return cursor;
            };
            std::vector<std::size_t> positions{0}; // every place a cursor stands, the end too
            while (positions.back() < text.size())
                positions.push_back(content.Next(positions.back()));
            for (const std::size_t at : positions) {
                const QString where =
                    QString::fromLatin1(text).replace(QLatin1String("\r\n"), QLatin1String("|"));
                // What differs from Qt's cursor, or nothing.
                const auto differs = [&](const char* what, std::size_t from, std::size_t to,
                                         const QTextCursor& expected) {
                    if (int(content.CharacterOf(from)) == expected.selectionStart() &&
                        int(content.CharacterOf(to)) == expected.selectionEnd())
                        return QString();
                    return QStringLiteral("%1 at %2 of \"%3\"")
                        .arg(QLatin1String(what))
                        .arg(at)
                        .arg(where);
                };
                for (const bool right : {true, false}) {
                    pane_->SetCursorPosition(at);
                    QTest::keyClick(pane_, right ? Qt::Key_Right : Qt::Key_Left,
                                    Qt::ControlModifier);
                    QTextCursor expected = qtCursor(at);
                    expected.movePosition(right ? QTextCursor::WordRight : QTextCursor::WordLeft);
                    const std::size_t moved = pane_->CursorPosition();
                    const QString wrong =
                        differs(right ? "ctrl right" : "ctrl left", moved, moved, expected);
                    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
                }
                // A double click alone, as a third click would take the line.
                const QPointF point = pane_->CursorRect(at).center() + QPoint(1, 0);
                QMouseEvent click(QEvent::MouseButtonDblClick, point,
                                  pane_->viewport()->mapToGlobal(point), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(pane_->viewport(), &click);
                QTextCursor word = qtCursor(pane_->PositionAt(point));
                word.select(QTextCursor::WordUnderCursor);
                const QString wrong =
                    differs("double click", pane_->SelectionStart(), pane_->SelectionEnd(), word);
                QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            }
        }
    }

    // Text dropped in goes in at the drop point as a paste puts it, an undo taking it out;
    // what holds no text is refused.
    void drops()
    {
        Put(*pane_, "ab\r\ncd|");
        QWidget* viewport = pane_->viewport();
        const QPoint point = pane_->CursorRect(1).center() + QPoint(1, 0);
        const auto drop = [&](const QMimeData& data) {
            QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &enter);
            if (!enter.isAccepted()) return false;
            QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
            QDropEvent dropped(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &dropped);
            return dropped.isAccepted();
        };
        QMimeData text;
        text.setText(QStringLiteral("x\ny\u20AC"));
        QVERIFY(drop(text));
        QCOMPARE(Show(*pane_), std::string("ax\r\ny\x80|b\r\ncd"));
        QTest::keyClick(pane_, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Show(*pane_), std::string("a|b\r\ncd"));
        QMimeData picture;
        picture.setImageData(QImage(2, 2, QImage::Format_RGB32));
        QVERIFY(!drop(picture));
        QCOMPARE(pane_->Content().Bytes(), std::string("ab\r\ncd"));
    }

    // A press in the selection and a move drag the selection, which stays as it was (no
    // place offscreen takes it); a press in it without a move is a click.
    void dragOut()
    {
        Put(*pane_, "one [two| three");
        QWidget* viewport = pane_->viewport();
        const QPoint inside = pane_->CursorRect(5).center() + QPoint(1, 0);
        QTest::mousePress(viewport, Qt::LeftButton, {}, inside);
        QMouseEvent move(QEvent::MouseMove, inside + QPoint(0, 30),
                         viewport->mapToGlobal(inside + QPoint(0, 30)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, inside + QPoint(0, 30));
        QCOMPARE(Show(*pane_), std::string("one [two| three"));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, inside);
        QCOMPARE(Show(*pane_), std::string("one t|wo three"));
    }

    // A drag held past the bottom edge goes on selecting and scrolling without moving the
    // mouse; back inside the viewport it stops.
    void dragPastTheEdge()
    {
        std::string text;
        for (int line = 0; line < 300; ++line)
            text += "line " + std::to_string(line) + "\r\n";
        pane_->SetBytes(text);
        QWidget* viewport = pane_->viewport();
        const auto drag = [viewport](QEvent::Type type, QPoint point, Qt::MouseButtons held) {
            QMouseEvent event(type, point, viewport->mapToGlobal(point), Qt::LeftButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        };
        const std::size_t pressed = pane_->PositionAt(QPointF(10, 10));
        drag(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
        drag(QEvent::MouseMove, QPoint(10, viewport->height() + 10), Qt::LeftButton);
        const int first = pane_->verticalScrollBar()->value();
        QTRY_VERIFY(pane_->verticalScrollBar()->value() > first + 5);
        QCOMPARE(pane_->AnchorPosition(), pressed);
        QVERIFY(pane_->viewport()->rect().contains(
            pane_->CursorRect(pane_->CursorPosition()).center()));
        QVERIFY(pane_->CursorPosition() > std::size_t(first + 5) * 5);
        drag(QEvent::MouseMove, QPoint(10, viewport->height() / 2), Qt::LeftButton);
        const int inside = pane_->verticalScrollBar()->value();
        QTest::qWait(400);
        QCOMPARE(pane_->verticalScrollBar()->value(), inside);
        // Past the top edge it goes back up, and a release ends it.
        drag(QEvent::MouseMove, QPoint(10, -10), Qt::LeftButton);
        QTRY_COMPARE(pane_->CursorPosition(), std::size_t(0));
        QCOMPARE(pane_->verticalScrollBar()->value(), 0);
        drag(QEvent::MouseMove, QPoint(10, viewport->height() + 10), Qt::LeftButton);
        drag(QEvent::MouseButtonRelease, QPoint(10, viewport->height() + 10), Qt::NoButton);
        const int released = pane_->verticalScrollBar()->value();
        QTest::qWait(400);
        QCOMPARE(pane_->verticalScrollBar()->value(), released);
    }

    // An input method's preedit shows at the cursor, underlined, and goes into the text
    // only as it is committed.
    void preedit()
    {
        pane_->clearFocus(); // no caret to blink in the pictures
        const auto topHalf = [this] {
            const int row = pane_->fontMetrics().lineSpacing();
            return pane_->viewport()->grab(QRect(0, 0, 200, 4 + row / 2)).toImage();
        };
        Put(*pane_, "|ab\r\nlast");
        const QImage plain = topHalf();
        Put(*pane_, "|ab\xE9\r\nlast");
        const QImage composed = topHalf();
        Put(*pane_, "ab|\r\nlast");
        QInputMethodEvent compose(QStringLiteral("\u00E9"), {});
        QApplication::sendEvent(pane_, &compose);
        QCOMPARE(Show(*pane_), std::string("ab|\r\nlast"));
        QCOMPARE(topHalf(), composed);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("\u00E9"));
        QApplication::sendEvent(pane_, &commit);
        QCOMPARE(Show(*pane_), std::string("ab\xE9|\r\nlast"));
        QCOMPARE(topHalf(), composed);
        // A preedit given up leaves the text as it was.
        Put(*pane_, "ab|\r\nlast");
        QApplication::sendEvent(pane_, &compose);
        QInputMethodEvent cancel;
        QApplication::sendEvent(pane_, &cancel);
        QCOMPARE(topHalf(), plain);
        QCOMPARE(Show(*pane_), std::string("ab|\r\nlast"));
    }

    // Ctrl with the wheel makes the font a point larger a step, and smaller back; without
    // Ctrl the wheel scrolls.
    void wheelZoom()
    {
        std::string text;
        for (int line = 0; line < 100; ++line)
            text += "line\r\n";
        pane_->SetBytes(text);
        const qreal size = pane_->font().pointSizeF();
        const auto wheel = [this](int steps, Qt::KeyboardModifiers modifiers) {
            const QPointF at(20, 20);
            QWheelEvent event(at, pane_->viewport()->mapToGlobal(at), {}, QPoint(0, 120 * steps),
                              Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
            QApplication::sendEvent(pane_->viewport(), &event);
        };
        const int page = pane_->verticalScrollBar()->pageStep();
        wheel(2, Qt::ControlModifier);
        QCOMPARE(pane_->font().pointSizeF(), size + 2);
        QCOMPARE(pane_->verticalScrollBar()->value(), 0);
        // The rows are taller: fewer make a page.
        QVERIFY(pane_->verticalScrollBar()->pageStep() < page);
        wheel(-2, Qt::ControlModifier);
        QCOMPARE(pane_->font().pointSizeF(), size);
        QCOMPARE(pane_->verticalScrollBar()->pageStep(), page);
        wheel(-1, Qt::NoModifier);
        QVERIFY(pane_->verticalScrollBar()->value() > 0);
        QCOMPARE(pane_->font().pointSizeF(), size);
    }

    // Assistive technology reads the pane as editable text: its text, cursor and selection
    // in characters, each line break one, and sets them.
    void accessibleText()
    {
        pane_->setAccessibleName(QStringLiteral("Memo1"));
        pane_->SetBytes("ab\r\n\xE9\x80\r\nlast");
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(pane_);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Memo1"));
        QVERIFY(accessible->state().editable);
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("ab\n\u00E9\u20AC\nlast"));
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text != nullptr);
        QCOMPARE(text->characterCount(), 10);
        QCOMPARE(text->text(2, 6), QStringLiteral("\n\u00E9\u20AC\n"));
        pane_->SetCursorPosition(6);
        QCOMPARE(text->cursorPosition(), 5);
        text->setSelection(0, 1, 6);
        QCOMPARE(Show(*pane_), std::string("a[b\r\n\xE9\x80\r\n|last"));
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(start, 1);
        QCOMPARE(end, 6);
        QCOMPARE(text->selectionCount(), 1);
        const QRect rect = text->characterRect(6);
        QCOMPARE(text->offsetAtPoint(rect.center() + QPoint(1, 0)), 6);

        // Edits in characters, a line break typed as '\n' one CR LF.
        QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
        QVERIFY(editable != nullptr);
        editable->replaceText(1, 6, QStringLiteral("\u20AC\n"));
        QCOMPARE(pane_->Content().Bytes(), std::string("a\x80\r\nlast"));
        editable->deleteText(2, 3);
        editable->insertText(0, QStringLiteral(">"));
        QCOMPARE(pane_->Content().Bytes(), std::string(">a\x80last"));
        QCOMPARE(text->characterCount(), 7);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BytePaneTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "BytePaneTest.moc"
