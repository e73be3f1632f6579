#include "PaneText.h"

std::string_view UpToFirstZero(std::string_view text) noexcept
{
    return text.substr(0, text.find('\0'));
}

std::string PaneText(std::string_view text)
{
    text = UpToFirstZero(text);
    // Room for a break of one byte in every 32 to grow to two, without a pass to count them.
    return PaneTextOfLines(text, text.size() + text.size() / 32, [](std::size_t) {});
}

PaneShape ShapeOfPaneText(std::string_view text) noexcept
{
    return ShapeOfLines(UpToFirstZero(text));
}

PaneShape ShapeOfLines(std::string_view lines) noexcept
{
    PaneShape shape{0, 1};
    ForEachLine(
        lines, [&shape](std::string_view line) { shape.size += line.size(); },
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
