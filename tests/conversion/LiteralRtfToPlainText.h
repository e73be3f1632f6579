#pragma once
// The converter's rules written out byte by byte, with nothing taken in bulk:
// the model that the fast converter is checked against. It reads the keywords and what
// they write from the converter's own list, so that the two can differ only in their rules.

#include "FixedTexts.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace literal {

// The state of one conversion under the rules' names, and their two steps.
struct Conversion
{
    std::string Output;
    std::string ControlWord;
    bool InControlWord = false;
    bool Suppress = false;
    std::int64_t GroupDepth = 0;
    unsigned char PrevChar = 0;
    bool SingleLine = false;

    static int Hex(unsigned char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    }

    // False when the conversion stops.
    bool ProcessControlWord(unsigned char c)
    {
        using namespace conversion;
        if (c == '\n' || c == '\r' || c == ' ' || c == '\\') {
            if (IsBreakKeyword(ControlWord)) {
                Output += BreakFor(SingleLine);
                InControlWord = false;
                Suppress = true;
            }
            if (ControlWord == kTabKeyword) {
                Output += kTab;
                InControlWord = false;
                Suppress = true;
            }
        }
        if (ControlWord.size() == kEscapeLength && ControlWord.starts_with(kEscapePrefix)) {
            const int high = Hex(static_cast<unsigned char>(ControlWord[2]));
            const auto fourth = static_cast<unsigned char>(ControlWord[3]);
            if (high < 0) return false;
            if (fourth == 0) {
                Output += char(high);
            } else {
                const int low = Hex(fourth);
                if (low < 0) return false;
                Output += char(high * 16 + low);
            }
            InControlWord = false;
            Suppress = true;
        }
        return true;
    }

    // One byte of the source; false when the conversion stops.
    bool Step(unsigned char c)
    {
        Suppress = false;
        if (c == '\n' || c == '\r') {
            if (InControlWord) {
                if (!ProcessControlWord(c)) return false;
                InControlWord = false;
                Suppress = true;
            }
            if (GroupDepth > 0) Suppress = true;
        } else if (c == ' ') {
            if (InControlWord) {
                if (!ProcessControlWord(c)) return false;
                InControlWord = false;
                Suppress = true;
            }
        } else if (c == '\\') {
            if (PrevChar == '\\') {
                InControlWord = false;
            } else {
                if (InControlWord && !ProcessControlWord(c)) return false;
                ControlWord.clear();
                InControlWord = true;
            }
        } else if (c == '{') {
            if (PrevChar == '\\') {
                InControlWord = false;
            } else {
                ++GroupDepth;
                Suppress = true;
            }
        } else if (c == '}') {
            if (PrevChar == '\\') {
                InControlWord = false;
            } else {
                --GroupDepth;
                Suppress = true;
            }
        }
        if (InControlWord) {
            ControlWord += char(c);
            if (!ProcessControlWord(c)) return false;
        } else if (!Suppress && GroupDepth <= 1) {
            Output += char(c);
        }
        PrevChar = c;
        return true;
    }
};

// The finishing steps, in their order.
inline std::string Finish(std::string out, std::int32_t MaxLen)
{
    while (!out.empty() && static_cast<unsigned char>(out.back()) < 0x20)
        out.pop_back();
    std::size_t start = 0;
    while (start < out.size() && static_cast<unsigned char>(out[start]) <= 0x20)
        ++start;
    out.erase(0, start);
    if (MaxLen > 0 && out.size() > std::size_t(MaxLen))
        out = out.substr(0, std::size_t(MaxLen)) + std::string(conversion::kEllipsis);
    return out;
}

inline std::string RtfToPlainText(std::string_view Source, bool SingleLine, std::int32_t MaxLen)
{
    Conversion s;
    s.SingleLine = SingleLine;
    for (const char byte : Source)
        if (!s.Step(static_cast<unsigned char>(byte))) return s.Output;
    return Finish(std::move(s.Output), MaxLen);
}

} // namespace literal
