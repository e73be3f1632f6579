#pragma once
// The rich-text view: a formatted document, loaded as RTF or else as plain text.

#include "Lines.h"
#include "TextView.h"

#include <QTextEdit>
#include <QTimer>

#include <chrono>
#include <memory>

class ViewFill;

// A long document shows its first part as soon as it is loaded; the rest is built as the
// event loop idles, and shown in its place once it is whole. Until then the view is read
// only, and its text is that of the whole document; a key that edits builds the rest first.
class TRichEdit : public TTextView<QTextEdit>
{
public:
    explicit TRichEdit(TForm* Owner);
    ~TRichEdit() override;

    // The plain text that the view holds, without formatting, as 8-bit text.
    std::string Text() const;

    // Whether the rest of a long document is still being built.
    bool Filling() const noexcept { return fill_ != nullptr; }
    // Builds the rest of the document at once and shows it.
    void FinishFilling();

protected:
    // Paragraph borders, shading and page ends under the text, which Qt's layout leaves out.
    void paintEvent(QPaintEvent* event) override;
    // A copy of a document with long lines in pieces gives each line whole as its text.
    QMimeData* createMimeDataFromSelection() const override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Puts a document built apart in place of the one shown: the view lays out only
    // what it shows first, and the rest as the event loop idles.
    void ShowDocument(std::unique_ptr<QTextDocument> document);

    // The rest of the document shown, being built.
    void StartFilling(std::unique_ptr<ViewFill> fill);
    // Builds the rest until `deadline`; true once it is whole.
    bool BuildRest(std::chrono::steady_clock::time_point deadline);
    void FillSlice();
    void StopFilling();
    // Puts the whole document in place of its first part, where the view was scrolled to and
    // with what was selected.
    void ShowFilled();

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
    std::unique_ptr<ViewFill> fill_;
    QTimer fillTimer_;
    bool readOnlyBeforeFill_ = false;

public:
    TLines* const Lines = &lines_;
};
