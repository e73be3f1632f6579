#pragma once
// The plain-text pane: 8-bit text with CR LF line breaks, shown up to its first zero byte.

#include "BytePane.h"
#include "Lines.h"
#include "TextView.h"

#include <cstddef>
#include <string>

class TMemo : public TTextView<BytePane>
{
public:
    // The most text a pane takes (2^30 bytes, a gigabyte); beyond it the pane refuses the
    // text. The pane holds its text as bytes, one a character, with an index of 8 bytes a
    // line and a row count of 12, and lays out only the lines in sight, so that a pane of this
    // much takes little more than its bytes (194 MB load in under a second) and a key typed
    // anywhere in it a fraction of a millisecond (the README gives the figures).
    static constexpr std::size_t DefaultCapacity = std::size_t(1) << 30;

    explicit TMemo(TForm* Owner) : TTextView(Owner) {}

    // Throws EOutOfResources when the text as shown exceeds the capacity; text equal
    // to what the pane holds leaves it untouched (its cursor, its undo history).
    void SetText(std::string_view Text) { ShowText(Text, nullptr); }
    std::string Text() const { return Content().Bytes(); }

    void SetCapacity(std::size_t bytes) { capacity_ = bytes; }
    std::size_t Capacity() const { return capacity_; }

private:
    // Shows the text as a pane does (PaneText). `storage`, when given, holds the text and
    // is the pane's to take: text already in the panes' form goes in without a copy.
    void ShowText(std::string_view Text, std::string* storage);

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

public:
    TLines* const Lines = &lines_;
};
