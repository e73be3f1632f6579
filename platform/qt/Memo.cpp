#include "Memo.h"

#include "Exceptions.h"
#include "Form.h"
#include "Messages.h"
#include "PaneText.h"
#include "Windows1252Qt.h"

#include <QTextDocument>

TMemo::TMemo(TForm* Owner) : QPlainTextEdit(Owner), TControl(*this, *Owner)
{
    // Tab walks the window's tab order rather than typing a tab, as the panes' defaults have it.
    setTabChangesFocus(true);
}

void TMemo::SetText(std::string_view Text)
{
    std::string shown = PaneText(Text);
    if (shown.size() > capacity_) throw EOutOfResources(messages::kBeyondMemoCapacity);
    if (shown == this->Text()) return;
    // The document keeps a paragraph for each line; CR LF is only how the system spells the break.
    QString text = windows1252::ToQString(shown);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(text);
    knownText_ = std::move(shown);
    knownRevision_ = document()->revision();
}

std::string TMemo::Text() const
{
    // Every edit, the user's included, moves the document to a new revision.
    if (knownRevision_ == document()->revision()) return knownText_;
    // The raw text, because the plain text would turn no-break spaces into spaces.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    knownText_ = windows1252::FromQString(text);
    knownRevision_ = document()->revision();
    return knownText_;
}

void TMemo::SetScrollBars(TScrollStyle ScrollBars)
{
    ApplyScrollBars(*this, ScrollBars);
}

void TMemo::SetWordWrap(bool WordWrap)
{
    setLineWrapMode(WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::MemoLines::LoadFromFile(const std::string& FileName)
{
    memo_.SetText(ReadFile(FileName));
}
