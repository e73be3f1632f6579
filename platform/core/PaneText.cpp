#include "PaneText.h"

std::string PaneText(std::string_view text)
{
    if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos)
        text = text.substr(0, zero);
    std::string shown;
    shown.reserve(text.size() + text.size() / 32);
    std::size_t i = 0;
    while (i < text.size()) {
        // Whole stretches without a break are copied at once: a pane's text runs to
        // hundreds of megabytes.
        std::size_t end = i;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        shown.append(text, i, end - i);
        if (end == text.size()) break;
        shown += "\r\n";
        i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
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
