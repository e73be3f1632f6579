#include "Memo.h"

#include "Exceptions.h"
#include "Form.h"
#include "PaneText.h"
#include "Windows1252Qt.h"

#include <QTextDocument>

TMemo::TMemo(TForm* Owner) : QPlainTextEdit(Owner), TControl(*this, *Owner) {}

void TMemo::SetText(std::string_view Text)
{
    std::string shown = PaneText(Text);
    if (shown.size() > capacity_) throw EOutOfResources("Le texte d\xE9passe la capacit\xE9 du m\xE9mo");
    if (shown == this->Text()) return;
    // The document keeps a paragraph for each line; CR LF is only how the system spells the break.
    QString text = windows1252::ToQString(shown);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(text);
}

std::string TMemo::Text() const
{
    // The raw text, because the plain text would turn no-break spaces into spaces.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return windows1252::FromQString(text);
}

void TMemo::SetScrollBars(TScrollStyle ScrollBars)
{
    ApplyScrollBars(*this, ScrollBars);
}

void TMemo::SetWordWrap(bool WordWrap)
{
    setLineWrapMode(WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::MemoLines::LoadFromFile(const std::string& FileName) { memo_.SetText(ReadFile(FileName)); }
