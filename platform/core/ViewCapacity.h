#pragma once
// What the rich-text view's document costs in characters, counted the same way by the Qt sink
// that builds the document and by the Qt-free text made straight from the reader.

#include "DocumentSink.h"

#include <cstddef>
#include <string>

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

// Qt's document costs each run of text in a format of its own a few look-ups in its trees,
// about two microseconds whatever the run's length, and a document of millions of them (a
// note's raised mark after each letter, a word in bold in every line) held the window for
// seconds. Past this many runs in a document, far more than a long book's, a run shows in the
// plain format of its paragraph: the face and size of the paragraph's first text, without
// emphasis, colour or raising. Its text stays whole and in order, and a paragraph past the
// bound is one run.
inline constexpr std::size_t kMostFormatRuns = 1'000'000;

// The format that each piece of text shows in, counted against kMostFormatRuns the same way
// by the Qt sink and by the Qt-free text: where the view's document parts its insertions
// depends on it (ViewInsertion.h).
class ViewFormatRuns
{
public:
    // The format for text in `format`, which stays valid until the next call.
    const rtf::CharacterFormat& Shown(const rtf::CharacterFormat& format)
    {
        if (!PastBound()) {
            if (runs_ > 0 && format == last_) return format;
            ++runs_;
            if (!PastBound()) {
                Keep(last_, lastFamily_, format);
                return format;
            }
        }
        if (!paragraphPlain_) {
            rtf::CharacterFormat plain;
            plain.fontFamily = format.fontFamily;
            plain.fontKind = format.fontKind;
            plain.fixedPitch = format.fixedPitch;
            plain.fontSizeHalfPoints = format.fontSizeHalfPoints;
            Keep(plain_, plainFamily_, plain);
            paragraphPlain_ = true;
        }
        return plain_;
    }
    // A paragraph (a cell's, a note's) starts: past the bound its first text gives its format.
    void ParagraphStarts() noexcept { paragraphPlain_ = false; }
    bool PastBound() const noexcept { return runs_ > kMostFormatRuns; }

private:
    // The reader's strings may not outlive its call: the face's name is kept with the format.
    static void Keep(rtf::CharacterFormat& kept, std::string& family,
                     const rtf::CharacterFormat& format)
    {
        kept = format;
        family.assign(format.fontFamily);
        kept.fontFamily = family;
    }

    rtf::CharacterFormat last_;
    std::string lastFamily_;
    std::size_t runs_ = 0;
    rtf::CharacterFormat plain_;
    std::string plainFamily_;
    bool paragraphPlain_ = false;
};
