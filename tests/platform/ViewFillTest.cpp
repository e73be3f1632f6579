// A long document in the rich-text view: its start shown at once, the rest built as the event
// loop idles and then shown in its place, the view's text that of the whole document all along.

#include "Application.h"
#include "DocumentText.h"
#include "Form.h"
#include "RichEdit.h"
#include "ViewText.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <fstream>
#include <string>

namespace {

TApplication* application = nullptr;

// Paragraphs of a few formats, a table and a note among them: far more than the first part.
std::string LongDocument(int paragraphs)
{
    std::string rtf = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1 Courier New;}})";
    for (int i = 0; i < paragraphs; ++i) {
        rtf += "\\pard Paragraph " + std::to_string(i) + " {\\b bold} {\\f1 fixed} plain\\par\n";
        if (i == paragraphs / 2)
            rtf += R"(\trowd\cellx2000\cellx4000\intbl one\cell two\cell\row\pard )"
                   R"(A note{\footnote \pard The note.}\par)";
    }
    return rtf + "}";
}

std::string Write(const QTemporaryDir& folder, const char* name, const std::string& bytes)
{
    const std::string path = folder.filePath(name).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

bool Filled(TRichEdit& view)
{
    return QTest::qWaitFor([&view] { return !view.Filling(); }, 60000);
}

} // namespace

class ViewFillTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        form_ = std::make_unique<TForm>(*application);
        view_ = new TRichEdit(form_.get());
        view_->setGeometry(0, 0, 393, 417);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        path_ = Write(folder_, "long.rtf", bytes_);
    }
    void cleanup() { form_.reset(); }

    void theStartShowsAtOnceAndTheWholeOnceBuilt()
    {
        const std::string whole = ViewText(bytes_, false);
        view_->Lines->LoadFromFile(path_);
        QVERIFY(view_->Filling());
        QVERIFY(view_->isReadOnly());
        QVERIFY(view_->document()->characterCount() < int(whole.size()) / 2);
        QVERIFY(view_->document()->toPlainText().startsWith(QStringLiteral("Paragraph 0 bold")));
        // What the click reads of the view is the whole document's text from the start.
        QCOMPARE(view_->Text(), whole);

        QVERIFY(Filled(*view_));
        QVERIFY(!view_->isReadOnly());
        QCOMPARE(DocumentPlainText(*view_->document()), whole);
        QCOMPARE(view_->Text(), whole);
    }

    void scrollAndSelectionStayWhereTheyWere()
    {
        view_->Lines->LoadFromFile(path_);
        QVERIFY(view_->Filling());
        QTextCursor selection(view_->document());
        selection.setPosition(40);
        selection.setPosition(75, QTextCursor::KeepAnchor);
        view_->setTextCursor(selection);
        QScrollBar& bar = *view_->verticalScrollBar();
        bar.setValue(bar.maximum() / 2);
        const int scrolled = bar.value();
        QVERIFY(scrolled > 0);
        const QString selected = view_->textCursor().selectedText();

        QVERIFY(Filled(*view_));
        QCOMPARE(bar.value(), scrolled);
        QCOMPARE(view_->textCursor().selectedText(), selected);
        QCOMPARE(view_->textCursor().anchor(), 40);
    }

    void aZoomWhileBuildingStays()
    {
        view_->Lines->LoadFromFile(path_);
        QVERIFY(view_->Filling());
        const qreal before = view_->document()->defaultFont().pointSizeF();
        view_->zoomIn(3);
        const qreal zoomed = view_->document()->defaultFont().pointSizeF();
        QVERIFY(zoomed > before);
        QVERIFY(Filled(*view_));
        QCOMPARE(view_->document()->defaultFont().pointSizeF(), zoomed);
    }

    // The view is read only while it builds; a key that edits builds the rest at once and
    // then edits, a key that moves or scrolls leaves the building to the event loop.
    void anEditingKeyBuildsTheRestFirst()
    {
        view_->Lines->LoadFromFile(path_);
        QTest::keyClick(view_, Qt::Key_PageDown);
        QVERIFY(view_->Filling());
        QTest::keyClick(view_, Qt::Key_X);
        QVERIFY(!view_->Filling());
        QVERIFY(!view_->isReadOnly());
        QCOMPARE(view_->Text(), "x" + ViewText(bytes_, false));
    }

    void aNewLoadOrTextGivesTheBuildingUp()
    {
        const std::string shortPath = Write(folder_, "short.rtf", R"({\rtf1 Short.})");
        view_->Lines->LoadFromFile(path_);
        QVERIFY(view_->Filling());
        view_->Lines->LoadFromFile(shortPath);
        QVERIFY(!view_->Filling());
        QCOMPARE(view_->Text(), std::string("Short."));

        view_->Lines->LoadFromFile(path_);
        view_->Lines->SetText("Set.");
        QVERIFY(!view_->Filling());
        QVERIFY(!view_->isReadOnly());
        QTest::qWait(50);
        QCOMPARE(view_->Text(), std::string("Set."));

        // A file that cannot be opened leaves the building to go on.
        view_->Lines->LoadFromFile(path_);
        QVERIFY_THROWS_EXCEPTION(
            std::exception, view_->Lines->LoadFromFile(folder_.filePath("none.rtf").toStdString()));
        QVERIFY(view_->Filling());
        QVERIFY(Filled(*view_));
        QCOMPARE(view_->Text(), ViewText(bytes_, false));
    }

private:
    const std::string bytes_ = LongDocument(6000);
    QTemporaryDir folder_;
    std::string path_;
    std::unique_ptr<TForm> form_;
    TRichEdit* view_ = nullptr;
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    application = &app;
    ViewFillTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ViewFillTest.moc"
