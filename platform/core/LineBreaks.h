#pragma once
// A lone CR, a lone LF and a CR LF are each one line break: the rule of the plain-text panes
// and of the rich-text view's plain-text load, in one place.

#include <cstddef>
#include <cstring>
#include <string_view>

// Calls `line(std::string_view)` with the text of each line of `text`, and `lineBreak()`
// between two lines; nothing follows the last line.
//
// The literal rule, which the search below keeps: a line runs to the first CR or LF; a CR
// followed by a LF is one break.
template <class Line, class LineBreak>
void ForEachLine(std::string_view text, Line&& line, LineBreak&& lineBreak)
{
    // A pane's text runs to a gigabyte: the search for breaks is the C library's, and the next
    // LF is looked for once, however many lone CRs come before it.
    std::size_t nextLineFeed = text.find('\n');
    std::size_t i = 0;
    while (i < text.size()) {
        if (nextLineFeed != std::string_view::npos && nextLineFeed < i)
            nextLineFeed = text.find('\n', i);
        const std::size_t searched =
            (nextLineFeed == std::string_view::npos ? text.size() : nextLineFeed) - i;
        const void* carriageReturn = std::memchr(text.data() + i, '\r', searched);
        const std::size_t end =
            carriageReturn ? std::size_t(static_cast<const char*>(carriageReturn) - text.data())
                           : i + searched;
        line(text.substr(i, end - i));
        if (end == text.size()) break;
        lineBreak();
        i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}
