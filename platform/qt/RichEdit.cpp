#include "RichEdit.h"

#include "BlockDecorations.h"
#include "BusyCursor.h"
#include "DocumentText.h"
#include "LinePieces.h"
#include "PaneText.h"
#include "QtFormats.h"
#include "RtfDocument.h"
#include "ViewPages.h"

#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// A document with no view yet, and so no layout that would follow each change while
// it is built, in the settings of the one it replaces.
std::unique_ptr<QTextDocument> DocumentLike(const QTextDocument& shown)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(shown.defaultFont());
    document->setDefaultTextOption(shown.defaultTextOption());
    document->setDocumentMargin(shown.documentMargin());
    document->setUndoRedoEnabled(shown.isUndoRedoEnabled());
    // No page yet: the layout that the view makes for the document lays nothing out
    // until the view gives it its width, so that no part of it is laid out twice.
    document->setPageSize(QSizeF(0, 0));
    KeepParagraphWidth(*document, ParagraphWidth(shown));
    return document;
}

} // namespace

TRichEdit::TRichEdit(TForm* Owner) : TTextView(Owner) {}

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
    return DocumentPlainText(*document());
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
    std::unique_ptr<QTextDocument> document = DocumentLike(*view_.document());
    view_.piecedLines_ = false;
    try {
        LoadViewDocument(bytes, *document);
        const bool undo = document->isUndoRedoEnabled();
        view_.piecedLines_ = PieceLongBlocks(*document);
        document->setUndoRedoEnabled(undo);
    } catch (...) {
        // A load that failed leaves the view with what it took in before the failure.
        view_.ShowDocument(std::move(document));
        throw;
    }
    view_.ShowDocument(std::move(document));
}

void TRichEdit::RichEditLines::SetText(std::string_view Text)
{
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
