#include "RichEdit.h"

#include "Form.h"
#include "PaneText.h"
#include "RtfDocument.h"
#include "Windows1252Qt.h"

#include <QTextCursor>
#include <QTextDocument>

TRichEdit::TRichEdit(TForm* Owner) : QTextEdit(Owner), TControl(*this, *Owner)
{
    // Tab walks the window's tab order rather than typing a tab, as the view's defaults have it.
    setTabChangesFocus(true);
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
