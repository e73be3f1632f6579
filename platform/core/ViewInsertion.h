#pragma once
// Where the rich-text view's document begins and ends an insertion of the reader's text.
//
// The line-end rule that the view's text depends on: Qt's cursor makes a paragraph end of
// each CR, LF, paragraph separator and frame mark in the text it inserts, but of a CR that a
// LF follows inside the same insertion one paragraph end for both. So where the insertions
// part decides how many line ends a CR and a LF make, and the two makers of the view's text
// part them by this one rule: the Qt sink gathers text while it joins the insertion (Joins)
// and inserts it at anything else that the reader reports (a paragraph's end, a table, a
// cell, a picture, a link's edge, a note); the Qt-free text ends its insertion at the same
// events. A paragraph's end that the Qt sink adds to its gathered text as Qt's paragraph
// separator ends the insertion all the same, since no CR before it joins a LF after it.

#include "DocumentSink.h"

#include <string>

class ViewInsertion
{
public:
    // Whether text in `format` joins the insertion being gathered; when it does not, an
    // insertion in `format` begins.
    bool Joins(const rtf::CharacterFormat& format)
    {
        if (haveFormat_ && format == format_) return true;
        format_ = format;
        // The reader's string may not outlive this call: keep a copy of the face's name.
        fontFamily_.assign(format.fontFamily);
        format_.fontFamily = fontFamily_;
        haveFormat_ = true;
        return false;
    }
    // Under word underlining the words and the spaces between them go in apart, each run an
    // insertion of its own: nothing before or after such text joins it.
    static bool GoesInApart(const rtf::CharacterFormat& format) noexcept
    {
        return format.underline == rtf::Underline::Words;
    }
    // At a link's edge the text that follows begins an insertion, whatever its format.
    void EndAtLink() noexcept { haveFormat_ = false; }
    // Whether text has begun an insertion since the start or the last link's edge.
    bool HasBegun() const noexcept { return haveFormat_; }

private:
    rtf::CharacterFormat format_;
    std::string fontFamily_;
    bool haveFormat_ = false;
};
