#pragma once
// The string literals of the project's test sources, as the bytes they stand for, so that
// every document written into a test is an input of the differential test too. A literal
// that this reads a little wrong is still an input; only its coverage suffers.

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace source_literals {

inline void AppendUtf8(std::string& out, unsigned long c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
        out += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    } else {
        out += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)),
                char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    }
}

inline bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// One escape after its backslash, `at` on the character after the backslash. C++ takes as
// many hex digits as follow \x, Python two.
inline void AppendEscape(std::string_view text, std::size_t& at, bool python, std::string& out)
{
    if (at >= text.size()) return;
    const char c = text[at++];
    // The escapes of one letter each, paired with what they stand for.
    constexpr std::string_view kLetters = "n\nr\rt\ta\ab\bf\fv\v";
    for (std::size_t k = 0; k < kLetters.size(); k += 2)
        if (c == kLetters[k]) {
            out.push_back(kLetters[k + 1]);
            return;
        }
    switch (c) {
    case 'x': {
        unsigned long value = 0;
        std::size_t digits = 0;
        while (at < text.size() && IsHexDigit(text[at]) && (!python || digits < 2)) {
            value = value * 16 + std::stoul(std::string(1, text[at++]), nullptr, 16);
            ++digits;
        }
        out.push_back(char(value & 0xFF));
        return;
    }
    case 'u':
    case 'U': {
        const std::size_t length = c == 'u' ? 4 : 8;
        if (at + length > text.size()) return;
        AppendUtf8(out, std::stoul(std::string(text.substr(at, length)), nullptr, 16));
        at += length;
        return;
    }
    default:
        break;
    }
    if (c >= '0' && c <= '7') {
        unsigned long value = c - '0';
        for (int k = 0; k < 2 && at < text.size() && text[at] >= '0' && text[at] <= '7'; ++k)
            value = value * 8 + (text[at++] - '0');
        out.push_back(char(value & 0xFF));
        return;
    }
    if (python && c == '\n') return; // a continued line
    if (python && c != '\\' && c != '\'' && c != '"') out.push_back('\\');
    out.push_back(c);
}

// Every literal of a C++ (or, when `python`, a Python) source; literals that only white
// space separates are one, as the compiler joins them.
inline std::vector<std::string> Extract(std::string_view text, bool python)
{
    std::vector<std::string> literals;
    std::string current;
    bool joining = false; // the last thing seen was a literal, with only white space since
    auto finish = [&] {
        if (joining) literals.push_back(current);
        current.clear();
        joining = false;
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++at;
            continue;
        }
        if (!python && text.substr(at, 2) == "//") {
            at = text.find('\n', at);
            if (at == std::string_view::npos) at = text.size();
            continue;
        }
        if (!python && text.substr(at, 2) == "/*") {
            at = text.find("*/", at + 2);
            at = at == std::string_view::npos ? text.size() : at + 2;
            continue;
        }
        if (python && c == '#') {
            at = text.find('\n', at);
            if (at == std::string_view::npos) at = text.size();
            continue;
        }
        if (!python && text.substr(at, 2) == "R\"") {
            const std::size_t open = text.find('(', at + 2);
            if (open == std::string_view::npos) break;
            const std::string close = ")" + std::string(text.substr(at + 2, open - at - 2)) + "\"";
            const std::size_t end = text.find(close, open + 1);
            if (end == std::string_view::npos) break;
            current.append(text.substr(open + 1, end - open - 1));
            joining = true;
            at = end + close.size();
            continue;
        }
        const bool pythonBytes = python && (c == 'b' || c == 'B') && at + 1 < text.size() &&
                                 (text[at + 1] == '"' || text[at + 1] == '\'') &&
                                 (at == 0 || !std::isalnum(text[at - 1]));
        if (c == '"' || pythonBytes || (python && c == '\'')) {
            if (pythonBytes) ++at;
            const char quote = text[at++];
            while (at < text.size() && text[at] != quote && text[at] != '\n') {
                if (text[at] == '\\') {
                    ++at;
                    AppendEscape(text, at, python, current);
                } else {
                    current.push_back(text[at++]);
                }
            }
            ++at;
            joining = true;
            continue;
        }
        if (!python && c == '\'' && at > 0 && !IsHexDigit(text[at - 1])) {
            // A character literal, which may hold a quote.
            at += text.substr(at + 1, 1) == "\\" ? 3 : 2;
            at = text.find('\'', at);
            at = at == std::string_view::npos ? text.size() : at + 1;
            continue;
        }
        finish();
        ++at;
    }
    finish();
    return literals;
}

} // namespace source_literals
