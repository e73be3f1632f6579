#include "PaneText.h"

#include "LineBreaks.h"

std::string_view UpToFirstZero(std::string_view text) noexcept
{
    return text.substr(0, text.find('\0'));
}

std::string PaneText(std::string_view text)
{
    text = UpToFirstZero(text);
    std::string shown;
    shown.reserve(text.size() + text.size() / 32);
    ForEachLine(
        text, [&shown](std::string_view line) { shown.append(line); },
        [&shown] { shown += kPaneLineBreak; });
    return shown;
}

PaneShape ShapeOfPaneText(std::string_view text) noexcept
{
    PaneShape shape{0, 1};
    ForEachLine(
        UpToFirstZero(text), [&shape](std::string_view line) { shape.size += line.size(); },
        [&shape] {
            shape.size += kPaneLineBreak.size();
            ++shape.lines;
        });
    return shape;
}

bool IsPaneText(std::string_view text) noexcept
{
    for (std::size_t i = 0; i < text.size(); ++i)
        switch (text[i]) {
        case '\0':
            return false;
        case '\r':
            if (i + 1 == text.size() || text[i + 1] != '\n') return false;
            ++i;
            break;
        case '\n':
            return false; // a LF after a CR is passed over above
        default:
            break;
        }
    return true;
}
