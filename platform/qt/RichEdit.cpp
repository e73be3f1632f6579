#include "RichEdit.h"

#include "BlockDecorations.h"
#include "Form.h"
#include "PaneText.h"
#include "RtfDocument.h"
#include "Windows1252Qt.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

TRichEdit::TRichEdit(TForm* Owner) : QTextEdit(Owner), TControl(*this, *Owner)
{
    // Tab walks the window's tab order rather than typing a tab, as the view's defaults have it.
    setTabChangesFocus(true);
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

void TRichEdit::SetScrollBars(TScrollStyle ScrollBars)
{
    ApplyScrollBars(*this, ScrollBars);
}

void TRichEdit::SetWordWrap(bool WordWrap)
{
    setLineWrapMode(WordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TRichEdit::RichEditLines::LoadFromFile(const std::string& FileName)
{
    const std::string bytes = ReadFile(FileName);
    LoadViewDocument(bytes, *view_.document());
    view_.moveCursor(QTextCursor::Start);
}

void TRichEdit::RichEditLines::SetText(std::string_view Text)
{
    QString text = windows1252::ToQString(PaneText(Text));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    view_.setPlainText(text);
}
