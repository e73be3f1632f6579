/*
 * Walks the source once and sends each byte to one of three ends: the output, the control word
 * being gathered, or nowhere. State carries the open control word, the group depth and the
 * previous byte from one step to the next. ProcessControlWord is tried when a delimiter arrives
 * and again after each byte added, and writes what a finished word stands for. The trims and the
 * cut come after the last byte, so a malformed escape, which returns from inside the loop, skips
 * them.
 */
#pragma once
// The converter's rules written out byte by byte, with nothing taken in bulk:
// the model that the fast converter is checked against. It reads the keywords and what
// they write from the converter's own list, so that the two can differ only in their rules.

#include "FixedTexts.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace literal {

inline std::string RtfToPlainText(std::string_view Source, bool SingleLine, std::int32_t MaxLen)
{
    using namespace conversion;

    struct State
    {
        std::string Output;
        // Keeps its leading backslash, so the two digits of \'41 sit at positions 2 and 3.
        std::string ControlWord;
        bool InControlWord = false;
        bool Suppress = false;
        // Surplus closing braces take this below zero; text is copied at any depth up to 1, so
        // "}}a{" gives "a".
        std::int64_t GroupDepth = 0;
        unsigned char PrevChar = 0;
        bool SingleLine = false;
    } s;
    s.SingleLine = SingleLine;

    const auto hex = [](unsigned char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    // False when the conversion stops.
    const auto ProcessControlWord = [&](unsigned char c) -> bool {
        if (c == '\n' || c == '\r' || c == ' ' || c == '\\') {
            if (IsBreakKeyword(s.ControlWord)) {
                s.Output += BreakFor(s.SingleLine);
                s.InControlWord = false;
                s.Suppress = true;
            }
            if (s.ControlWord == kTabKeyword) {
                s.Output += kTab;
                s.InControlWord = false;
                s.Suppress = true;
            }
        }
        if (s.ControlWord.size() == kEscapeLength && s.ControlWord.starts_with(kEscapePrefix)) {
            const int high = hex(static_cast<unsigned char>(s.ControlWord[2]));
            const auto fourth = static_cast<unsigned char>(s.ControlWord[3]);
            if (high < 0) return false;
            // A zero byte in fourth place ends the number after one digit: \'a and a zero byte
            // write 0x0A.
            if (fourth == 0) {
                s.Output += char(high);
            } else {
                const int low = hex(fourth);
                if (low < 0) return false;
                s.Output += char(high * 16 + low);
            }
            s.InControlWord = false;
            s.Suppress = true;
        }
        return true;
    };

    for (const char byte : Source) {
        const auto c = static_cast<unsigned char>(byte);
        s.Suppress = false;
        if (c == '\n' || c == '\r') {
            if (s.InControlWord) {
                if (!ProcessControlWord(c)) return s.Output;
                s.InControlWord = false;
                s.Suppress = true;
            }
            if (s.GroupDepth > 0) s.Suppress = true;
        } else if (c == ' ') {
            if (s.InControlWord) {
                if (!ProcessControlWord(c)) return s.Output;
                s.InControlWord = false;
                s.Suppress = true;
            }
        } else if (c == '\\') {
            // PrevChar is still a backslash after a literal one, so a third in a row is literal
            // too: four backslashes write three.
            if (s.PrevChar == '\\') {
                s.InControlWord = false;
            } else {
                // The open word must be handled before it is cleared, or \par\par would lose its
                // first break.
                if (s.InControlWord && !ProcessControlWord(c)) return s.Output;
                s.ControlWord.clear();
                s.InControlWord = true;
            }
        } else if (c == '{') {
            if (s.PrevChar == '\\') {
                s.InControlWord = false;
            } else {
                ++s.GroupDepth;
                s.Suppress = true;
            }
        } else if (c == '}') {
            if (s.PrevChar == '\\') {
                s.InControlWord = false;
            } else {
                --s.GroupDepth;
                s.Suppress = true;
            }
        }
        // A brace that changed the depth above still joins an open word, so \par} matches no
        // keyword and writes nothing.
        if (s.InControlWord) {
            s.ControlWord += char(c);
            if (!ProcessControlWord(c)) return s.Output;
        } else if (!s.Suppress && s.GroupDepth <= 1) {
            s.Output += char(c);
        }
        s.PrevChar = c;
    }

    std::string& out = s.Output;
    // This trim stops at a space, while the leading one below removes spaces too.
    while (!out.empty() && static_cast<unsigned char>(out.back()) < 0x20)
        out.pop_back();
    std::size_t start = 0;
    while (start < out.size() && static_cast<unsigned char>(out[start]) <= 0x20)
        ++start;
    out.erase(0, start);
    // The limit counts bytes without the ellipsis: "Hello world" cut at 5 becomes "Hello...",
    // eight bytes.
    if (MaxLen > 0 && out.size() > std::size_t(MaxLen))
        out = out.substr(0, std::size_t(MaxLen)) + std::string(kEllipsis);
    return out;
}

} // namespace literal
