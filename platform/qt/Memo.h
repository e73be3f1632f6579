#pragma once
// The plain-text pane: 8-bit text with CR LF line breaks, shown up to its first zero byte.

#include "Lines.h"
#include "TextView.h"

#include <QPlainTextEdit>

#include <cstddef>

class TMemo : public TTextView<QPlainTextEdit>
{
public:
    // What the pane shows within 20 seconds of the click and ten times its size in
    // memory (a 200 MB document loads through the window in about 13 seconds); beyond
    // it the pane refuses the text.
    static constexpr std::size_t DefaultCapacity = std::size_t(256) << 20;

    explicit TMemo(TForm* Owner);

    // Throws EOutOfResources when the text as shown exceeds the capacity; text equal
    // to what the pane holds leaves it untouched (its cursor, its undo history).
    void SetText(std::string_view Text);
    std::string Text() const;

    void SetCapacity(std::size_t bytes) { capacity_ = bytes; }
    std::size_t Capacity() const { return capacity_; }

protected:
    // What a copy or a drag takes: the selected text with its lines as the pane holds them.
    QMimeData* createMimeDataFromSelection() const override;

private:
    // The pane's text, read again only when the document has changed since.
    const std::string& KnownText() const;

    class MemoLines : public TLines
    {
    public:
        explicit MemoLines(TMemo& memo) : memo_(memo) {}
        void LoadFromFile(const std::string& FileName) override;
        void SetText(std::string_view Text) override { memo_.SetText(Text); }
        std::string Text() const override { return memo_.Text(); }

    private:
        TMemo& memo_;
    };

    MemoLines lines_{*this};
    std::size_t capacity_ = DefaultCapacity;
    // Whether some line is held in several blocks (see Memo.cpp).
    bool piecedLines_ = false;
    bool settingText_ = false;
    // The text as last set or read, and the document's revision then: reading a large
    // pane back costs far more than keeping its text, and a click compares with it.
    mutable std::string knownText_;
    mutable int knownRevision_ = -1;

public:
    TLines* const Lines = &lines_;
};
