#pragma once
// The rich-text view: a formatted document, loaded as RTF or else as plain text.

#include "Lines.h"
#include "TextView.h"

#include <QTextEdit>

#include <memory>

class TRichEdit : public TTextView<QTextEdit>
{
public:
    explicit TRichEdit(TForm* Owner);

    // The plain text that the view holds, without formatting, as 8-bit text.
    std::string Text() const;

protected:
    // Paragraph borders, shading and page ends under the text, which Qt's layout leaves out.
    void paintEvent(QPaintEvent* event) override;
    // A copy of a document with long lines in pieces gives each line whole as its text.
    QMimeData* createMimeDataFromSelection() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Puts a document built apart in place of the one shown: the view lays out only
    // what it shows first, and the rest as the event loop idles.
    void ShowDocument(std::unique_ptr<QTextDocument> document);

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
    // Whether the document holds some paragraph in pieces (LinePieces.h).
    bool piecedLines_ = false;

public:
    TLines* const Lines = &lines_;
};
