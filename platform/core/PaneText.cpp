#include "PaneText.h"

std::string PaneText(std::string_view text)
{
    if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos)
        text = text.substr(0, zero);
    std::string shown;
    shown.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char byte = text[i];
        if (byte == '\r') {
            shown += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (byte == '\n') {
            shown += "\r\n";
        } else {
            shown.push_back(byte);
        }
    }
    return shown;
}
