#include "RichEdit.h"

#include "Application.h"
#include "BlockDecorations.h"
#include "BusyCursor.h"
#include "DocumentText.h"
#include "LinePieces.h"
#include "PaneText.h"
#include "QtFormats.h"
#include "RtfDocument.h"
#include "ViewFill.h"
#include "ViewPages.h"

#include <QAbstractTextDocumentLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace {

// Of a longer document, this much shows at once: some screens of it (a table's rows, the
// reader's events of their cells, take the most room on a screen for the fewest bytes).
constexpr FirstPart kFirstPart{.bytes = std::size_t(32) << 10, .events = 2048};
// The time that the view takes at once to build more of the rest, between two looks at what
// else the window has to do.
constexpr std::chrono::milliseconds kFillSlice(20);

// Whether a key would change the text of an editable view.
bool KeyEdits(const QKeyEvent& event)
{
    static const QKeySequence::StandardKey kEdits[] = {QKeySequence::Paste,
                                                       QKeySequence::Cut,
                                                       QKeySequence::Undo,
                                                       QKeySequence::Redo,
                                                       QKeySequence::Delete,
                                                       QKeySequence::DeleteEndOfWord,
                                                       QKeySequence::DeleteStartOfWord,
                                                       QKeySequence::DeleteEndOfLine,
                                                       QKeySequence::DeleteCompleteLine};
    for (const QKeySequence::StandardKey edit : kEdits)
        if (event.matches(edit)) return true;
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        return true;
    default:
        break;
    }
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint();
}

} // namespace

TRichEdit::TRichEdit(TForm* Owner) : TTextView(Owner)
{
    fillTimer_.setInterval(0);
    QObject::connect(&fillTimer_, &QTimer::timeout, this, [this] {
        this->Owner().Application().CallEventHandler([this] { FillSlice(); },
                                                     TApplication::FreedMemory::StaysUnlessItFails);
    });
}

TRichEdit::~TRichEdit() = default;

void TRichEdit::resizeEvent(QResizeEvent* event)
{
    // Qt's view sets its document's width, and no pages with it, whenever its own width
    // changes (and when it takes a document): the pages come back at once, before a layout
    // runs far.
    QTextEdit::resizeEvent(event);
    UseViewPages(*document());
}

void TRichEdit::paintEvent(QPaintEvent* event)
{
    const QPointF scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRectF area = QRectF(event->rect()).translated(scrolled);
    const QColor textColor = palette().color(QPalette::Text);
    const auto paint = [&](DecorationLayer layer) {
        QPainter painter(viewport());
        painter.translate(-scrolled);
        PaintBlockDecorations(painter, *document(), area, textColor, layer);
    };
    paint(DecorationLayer::UnderText);
    QTextEdit::paintEvent(event);
    paint(DecorationLayer::OverText);
}

std::string TRichEdit::Text() const
{
    if (fill_) return fill_->Text();
    return DocumentPlainText(*document());
}

void TRichEdit::StartFilling(std::unique_ptr<ViewFill> fill)
{
    fill_ = std::move(fill);
    readOnlyBeforeFill_ = isReadOnly();
    setReadOnly(true);
    fillTimer_.start();
}

void TRichEdit::StopFilling()
{
    if (!fill_) return;
    fillTimer_.stop();
    fill_.reset();
    setReadOnly(readOnlyBeforeFill_);
}

bool TRichEdit::BuildRest(std::chrono::steady_clock::time_point deadline)
{
    try {
        return fill_->BuildUntil(deadline);
    } catch (...) {
        // The view keeps the part that it shows; the failure is the load's.
        StopFilling();
        throw;
    }
}

void TRichEdit::FillSlice()
{
    if (fill_ && BuildRest(std::chrono::steady_clock::now() + kFillSlice)) ShowFilled();
}

void TRichEdit::FinishFilling()
{
    if (!fill_) return;
    const BusyCursor busy;
    BuildRest(std::chrono::steady_clock::time_point::max());
    ShowFilled();
}

void TRichEdit::ShowFilled()
{
    std::unique_ptr<QTextDocument> document = fill_->TakeDocument();
    StopFilling();
    // As the view was zoomed while the rest was built.
    document->setDefaultFont(QTextEdit::document()->defaultFont());
    const bool undo = document->isUndoRedoEnabled();
    const bool pieced = PieceLongBlocks(*document);
    document->setUndoRedoEnabled(undo);
    const int anchor = textCursor().anchor();
    const int position = textCursor().position();
    const int horizontal = horizontalScrollBar()->value();
    const int vertical = verticalScrollBar()->value();
    const int topPosition = cursorForPosition(QPoint(0, 0)).position();
    piecedLines_ = pieced;
    ShowDocument(std::move(document));
    // The first part is the whole document's start: its places are the same in both.
    QTextDocument& whole = *QTextEdit::document();
    const int last = whole.characterCount() - 1;
    QTextCursor cursor(&whole);
    cursor.setPosition(std::min(anchor, last));
    cursor.setPosition(std::min(position, last), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    // Laid out down to where the view was scrolled to, so that it scrolls there again.
    whole.documentLayout()->blockBoundingRect(whole.findBlock(std::min(topPosition, last)));
    horizontalScrollBar()->setValue(horizontal);
    verticalScrollBar()->setValue(vertical);
    // The events kept for the fill and the first part are gone.
    TApplication::ReturnFreedMemory();
}

void TRichEdit::keyPressEvent(QKeyEvent* event)
{
    if (fill_ && KeyEdits(*event)) {
        Owner().Application().CallEventHandler([this] { FinishFilling(); });
        if (fill_) return;
    }
    QTextEdit::keyPressEvent(event);
}

void TRichEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (fill_ && !event->commitString().isEmpty()) {
        Owner().Application().CallEventHandler([this] { FinishFilling(); });
        if (fill_) return;
    }
    QTextEdit::inputMethodEvent(event);
}

void TRichEdit::ShowDocument(std::unique_ptr<QTextDocument> document)
{
    // The view's first document belongs to Qt, which deletes it as it lets it go; the
    // later ones are the view's own.
    const QPointer<QTextDocument> replaced = QTextEdit::document();
    document->setParent(this);
    setDocument(document.release());
    UseViewPages(*QTextEdit::document());
    if (replaced && replaced->parent() == this) delete replaced;
    QObject::connect(QTextEdit::document(), &QTextDocument::contentsChange, this,
                     [this](int position, int, int added) {
                         if (piecedLines_)
                             KeepEditedBreaks(*QTextEdit::document(), position, added);
                     });
}

void TRichEdit::RichEditLines::LoadFromFile(const std::string& FileName)
{
    const BusyCursor busy;
    const std::string bytes = ReadFile(FileName);
    view_.StopFilling();
    std::unique_ptr<QTextDocument> document = DocumentLike(*view_.document());
    std::unique_ptr<ViewFill> fill;
    view_.piecedLines_ = false;
    try {
        fill = LoadViewDocumentFirstPart(bytes, *document, kFirstPart);
        const bool undo = document->isUndoRedoEnabled();
        view_.piecedLines_ = PieceLongBlocks(*document);
        document->setUndoRedoEnabled(undo);
    } catch (...) {
        // A load that failed leaves the view with what it took in before the failure.
        view_.ShowDocument(std::move(document));
        throw;
    }
    view_.ShowDocument(std::move(document));
    if (fill) view_.StartFilling(std::move(fill));
}

void TRichEdit::RichEditLines::SetText(std::string_view Text)
{
    view_.StopFilling();
    view_.piecedLines_ = false;
    view_.setPlainText(PaneQString(PaneText(Text)));
}

QMimeData* TRichEdit::createMimeDataFromSelection() const
{
    QMimeData* data = QTextEdit::createMimeDataFromSelection();
    if (piecedLines_) {
        const QTextCursor selection = textCursor();
        data->setText(
            LinesBetween(*document(), selection.selectionStart(), selection.selectionEnd(), u"\n"));
    }
    return data;
}
