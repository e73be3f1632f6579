/*
 * Lays out the window in the constructor and ties the button to Button1Click, which does the rest
 * of the work. A click loads one chosen file into both RichEdit1 and Memo1, then takes the text
 * back out of RichEdit1, converts it and shows the result in Memo2.
 */
#include "Unit1.h"

#include "RtfToPlainText.h"

#include <cstdint>

namespace {
// The converter's settings for Memo2: a break stays a line break, and the text is not cut.
constexpr bool SingleLine = false;
constexpr std::int32_t MaxLen = -1;
} // namespace

TForm1::TForm1(TApplication& Owner) : TForm(Owner)
{
    SetCaption("Form1");
    SetBounds(44, 52, 1090, 561);
    UseButtonFaceColor();
    SetFont("MS Sans Serif", -11);

    RichEdit1 = new TRichEdit(this);
    RichEdit1->SetName("RichEdit1");
    RichEdit1->SetBounds(8, 72, 393, 417);
    RichEdit1->Lines->SetText("RichEdit1");
    RichEdit1->SetScrollBars(ssBoth);
    RichEdit1->SetWordWrap(true);
    RichEdit1->SetTabOrder(0);

    Button1 = new TButton(this);
    Button1->SetName("Button1");
    Button1->SetBounds(8, 16, 75, 25);
    Button1->SetCaption("Button1");
    Button1->SetTabOrder(1);
    // The handler holds this form's pointer, so it must not be called once the form is gone.
    Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };

    Memo1 = new TMemo(this);
    Memo1->SetName("Memo1");
    Memo1->SetBounds(416, 80, 305, 425);
    Memo1->Lines->SetText("Memo1");
    Memo1->SetScrollBars(ssBoth);
    Memo1->SetWordWrap(true);
    Memo1->SetTabOrder(2);

    Memo2 = new TMemo(this);
    Memo2->SetName("Memo2");
    Memo2->SetBounds(736, 80, 281, 425);
    Memo2->Lines->SetText("Memo1");
    Memo2->SetScrollBars(ssBoth);
    Memo2->SetWordWrap(true);
    Memo2->SetTabOrder(3);

    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->SetName("OpenDialog1");
    OpenDialog1->Filter = "RTF|*.rtf";

    // The first control in tab order takes the keyboard when the window is first activated.
    RichEdit1->setFocus();
}

void TForm1::Button1Click(TObject*)
{
    // Without a chosen file all three panes keep what they show.
    if (!OpenDialog1->Execute()) return;
    RichEdit1->Lines->LoadFromFile(OpenDialog1->FileName);
    Memo1->Lines->LoadFromFile(OpenDialog1->FileName);
    // The converter gets the view's text, not the file's bytes, so RichEdit1 must be loaded before
    // this.
    const Text richText = RichEdit1->Text();
    const Text plainText = RtfToPlainText(richText, SingleLine, MaxLen);
    Memo2->Lines->SetText(plainText);
}
