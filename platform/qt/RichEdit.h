#pragma once
// The rich-text view: a formatted document, loaded as RTF or else as plain text.

#include "Component.h"
#include "Lines.h"

#include <QTextEdit>

class TRichEdit : public QTextEdit, public TControl
{
public:
    explicit TRichEdit(TForm* Owner);

    // The plain text that the view holds, without formatting, as 8-bit text.
    std::string Text() const;
    void SetScrollBars(TScrollStyle ScrollBars);
    void SetWordWrap(bool WordWrap);

protected:
    // Paragraph borders, shading and page ends under the text, which Qt's layout leaves out.
    void paintEvent(QPaintEvent* event) override;

private:
    class RichEditLines : public TLines
    {
    public:
        explicit RichEditLines(TRichEdit& view) : view_(view) {}
        // Throws EStreamError when the bytes are neither RTF nor plain text.
        void LoadFromFile(const std::string& FileName) override;
        void SetText(std::string_view Text) override;
        std::string Text() const override { return view_.Text(); }

    private:
        TRichEdit& view_;
    };

    RichEditLines lines_{*this};

public:
    TLines* const Lines = &lines_;
};
