#pragma once
// The main window: a rich-text view, a button and two plain-text panes.

#include "Button.h"
#include "Form.h"
#include "Memo.h"
#include "OpenDialog.h"
#include "RichEdit.h"

class TForm1 : public TForm
{
public:
    explicit TForm1(TApplication& Owner);

    // Components, owned by the form.
    TRichEdit* RichEdit1;
    TButton* Button1;
    TMemo* Memo1;
    TMemo* Memo2;
    TOpenDialog* OpenDialog1;

    // Shows a chosen file formatted, as its source, and as the converter's plain text.
    void Button1Click(TObject* Sender);
};
