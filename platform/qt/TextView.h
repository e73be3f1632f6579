#pragma once
// What the three views share: Tab walks the window's tab order, both scroll bars can
// be requested, and word wrap breaks a word too long for a line wherever it must, so
// that no length of line holds up the layout.

#include "Component.h"
#include "Form.h"

#include <QString>
#include <QTextOption>

#include <string_view>

template <class Edit> class TTextView : public Edit, public TControl
{
public:
    void SetScrollBars(TScrollStyle ScrollBars) { ApplyScrollBars(*this, ScrollBars); }
    void SetWordWrap(bool WordWrap)
    {
        this->setLineWrapMode(WordWrap ? Edit::WidgetWidth : Edit::NoWrap);
    }

protected:
    explicit TTextView(TForm* Owner) : Edit(Owner), TControl(*this, *Owner)
    {
        this->setTabChangesFocus(true);
        this->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    }
};

// Text as a plain-text view holds it: `shown` is already in the panes' form (every
// break CR LF, no zero byte), and each line becomes one of Qt's paragraphs.
QString PaneQString(std::string_view shown);
