#pragma once
// What the rich-text view's document costs in characters, counted the same way by the Qt sink
// that builds the document and by the Qt-free text made straight from the reader.

#include "DocumentSink.h"

#include <cstddef>

// The most characters the view's document holds (a paragraph end counts as one, and a
// character beyond the Basic Multilingual Plane two, as in the document's own positions).
// Far above any ordinary document, and well inside the int positions of Qt's documents.
inline constexpr std::size_t kViewCapacityCharacters = std::size_t(1) << 28;

// The characters of the view's document so far, against its capacity. Text costs its UTF-16
// code units; a paragraph end, a tab, a line break and a picture one each; a table a
// paragraph for each place of its grid and one for its end; a note after another a paragraph
// of its own. Once something does not fit, nothing more is counted.
class ViewCharacterCount
{
public:
    explicit ViewCharacterCount(std::size_t capacityCharacters) noexcept
        : capacity_(capacityCharacters)
    {
    }

    // Counts `characters` more; false, and over the capacity from then on, when they do not fit.
    bool Reserve(std::size_t characters) noexcept
    {
        if (overCapacity_ || capacity_ - characters_ < characters) {
            overCapacity_ = true;
            return false;
        }
        characters_ += characters;
        return true;
    }
    bool ReserveTable(const rtf::TableGrid& grid) noexcept { return Reserve(GridPlaces(grid) + 1); }
    // The places of a table's grid, a paragraph each in the view's document however few
    // bytes made them.
    static std::size_t GridPlaces(const rtf::TableGrid& grid) noexcept
    {
        return std::size_t(grid.rows) * grid.columnWidthsTwips.size();
    }

    // A note begins: true when it follows another and so starts a paragraph of its own, which
    // is counted (false too when that paragraph does not fit).
    bool NoteBegin() noexcept
    {
        if (overCapacity_) return false;
        const bool ownParagraph = afterNote_ && Reserve(1);
        afterNote_ = false;
        return ownParagraph;
    }
    void NoteEnd() noexcept
    {
        if (!overCapacity_) afterNote_ = true;
    }
    // A note's last paragraph is the paragraph under the view's cursor.
    bool AfterNote() const noexcept { return afterNote_; }

    bool OverCapacity() const noexcept { return overCapacity_; }
    std::size_t Characters() const noexcept { return characters_; }

private:
    std::size_t capacity_;
    std::size_t characters_ = 0;
    bool overCapacity_ = false;
    bool afterNote_ = false;
};
