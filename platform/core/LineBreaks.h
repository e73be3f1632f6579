#pragma once
// A lone CR, a lone LF and a CR LF are each one line break: the rule of the plain-text panes
// and of the rich-text view's plain-text load, in one place.

#include <cstddef>
#include <string_view>

// Calls `line(std::string_view)` with the text of each line of `text`, and `lineBreak()`
// between two lines; nothing follows the last line.
template <class Line, class LineBreak>
void ForEachLine(std::string_view text, Line&& line, LineBreak&& lineBreak)
{
    std::size_t i = 0;
    while (i < text.size()) {
        // Whole stretches without a break go at once: a pane's text runs to hundreds of
        // megabytes.
        std::size_t end = i;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        line(text.substr(i, end - i));
        if (end == text.size()) break;
        lineBreak();
        i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}
