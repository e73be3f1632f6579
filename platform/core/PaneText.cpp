#include "PaneText.h"

#include "LineBreaks.h"

std::string PaneText(std::string_view text)
{
    if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos)
        text = text.substr(0, zero);
    std::string shown;
    shown.reserve(text.size() + text.size() / 32);
    ForEachLine(
        text, [&shown](std::string_view line) { shown.append(line); },
        [&shown] { shown += "\r\n"; });
    return shown;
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
