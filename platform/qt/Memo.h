#pragma once
// The plain-text pane: 8-bit text with CR LF line breaks, shown up to its first zero byte.

#include "Lines.h"
#include "TextView.h"

#include <QPlainTextEdit>

#include <cstddef>
#include <functional>

class TMemo : public TTextView<QPlainTextEdit>
{
public:
    // The most text a pane takes (2^30 bytes, a gigabyte); beyond it the pane refuses the
    // text. The document holds it in Qt's form, two bytes a character, and a file's bytes
    // go as they go in, so that a pane of this much fits the machines it runs on (the README
    // gives its time and memory).
    static constexpr std::size_t DefaultCapacity = std::size_t(1) << 30;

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
    // Shows the text as a pane does (PaneText), going through it once; `consumed`, when
    // given, is told how far the text has gone in, which no later step reads again.
    void ShowText(std::string_view Text, const std::function<void(std::size_t)>& consumed);
    // Whether the pane holds this text (up to its first zero) already; `shownSize` is the
    // size of its pane form.
    bool Shows(std::string_view text, std::size_t shownSize) const;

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
    // Whether the short lines of the text last set are held in groups (see Memo.cpp).
    bool groupedLines_ = false;
    bool settingText_ = false;
    // The size of the text as last set or read, and the document's revision then: a
    // click that sets text of another size needs no reading back of a large pane's text
    // (the pane keeps no copy of it, which would cost as much memory again).
    mutable std::size_t knownSize_ = 0;
    mutable int knownRevision_ = -1;

public:
    TLines* const Lines = &lines_;
};
