#include "RichEdit.h"

#include "BlockDecorations.h"
#include "PaneText.h"
#include "RtfDocument.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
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
    return document;
}

} // namespace

TRichEdit::TRichEdit(TForm* Owner) : TTextView(Owner) {}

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
    if (replaced && replaced->parent() == this) delete replaced;
}

void TRichEdit::RichEditLines::LoadFromFile(const std::string& FileName)
{
    const std::string bytes = ReadFile(FileName);
    std::unique_ptr<QTextDocument> document = DocumentLike(*view_.document());
    try {
        LoadViewDocument(bytes, *document);
    } catch (...) {
        // A load that failed leaves the view with what it took in before the failure.
        view_.ShowDocument(std::move(document));
        throw;
    }
    view_.ShowDocument(std::move(document));
}

void TRichEdit::RichEditLines::SetText(std::string_view Text)
{
    view_.setPlainText(PaneQString(PaneText(Text)));
}
