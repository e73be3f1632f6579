#pragma once
// The converter's rules, one byte at a time: the state of one call and the step that every
// byte of the source goes through. The fast paths (RunPath.h, BlockPath.h) take many bytes at
// once and give exactly what these steps give; whatever they do not take goes through Step.

#include "FixedTexts.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace conversion {

constexpr int HexDigitValue(unsigned char c) noexcept
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The bytes of the finishing steps, as unsigned values, so that bytes from 0x80 up stay: the
// leading trim removes blanks (control bytes and the space) while they start the text, the
// trailing trim control bytes while they end it.
constexpr bool IsBlank(char c) noexcept
{
    return static_cast<unsigned char>(c) <= 0x20;
}

constexpr bool IsControl(char c) noexcept
{
    return static_cast<unsigned char>(c) < 0x20;
}

// Writes the break at `out`; returns the cursor past it.
inline char* WriteBreak(char* out, bool singleLine) noexcept
{
    static_assert(kSingleLineBreak.size() == 1 && kBreak.size() == 2);
    if (singleLine) {
        *out++ = kSingleLineBreak[0];
    } else {
        *out++ = kBreak[0];
        *out++ = kBreak[1];
    }
    return out;
}

// The state of one conversion, under the names the rules give it, created for the call and
// dropped at its end. `Output` is a cursor into a buffer that the caller sized for the source
// it scans: every source byte gives at most one output byte, and a keyword, of four bytes
// or more, at most two.
struct Converter
{
    Converter(bool singleLine, char* output) noexcept : SingleLine(singleLine), Output(output) {}

    // One byte by the rules:
    //  1. Suppress := false.
    //  2. CR, LF: end a control word (ProcessControlWord, not copied); dropped at depth > 0.
    //     Space: ends a control word, not copied.
    //     Backslash: literal after a backslash; otherwise ends the control word and starts one.
    //     Braces: literal after a backslash; otherwise change the depth, not copied.
    //  3. Inside a control word the byte joins it and ProcessControlWord runs; otherwise
    //     it is copied unless suppressed or nested deeper than depth 1.
    //  4. PrevChar := c.
    // False when a malformed escape stops the conversion.
    bool Step(unsigned char c) noexcept;

    // Examines ControlWord with the current byte: the break and tab keywords at a delimiter,
    // the escape at its fourth byte. False when the escape is malformed.
    bool ProcessControlWord(unsigned char c) noexcept;

    // Only the first bytes of a control word can decide anything (a keyword has five at the
    // most, an escape four); the length is still counted whole.
    static constexpr std::size_t StoredControlWordBytes = 8;
    static_assert(kLongestKeyword <= StoredControlWordBytes &&
                  kEscapeLength <= StoredControlWordBytes);

    bool ControlWordIs(std::string_view keyword) const noexcept
    {
        return ControlWordLength == keyword.size() &&
               std::memcmp(ControlWord, keyword.data(), keyword.size()) == 0;
    }

    bool ControlWordIsBreak() const noexcept
    {
        for (const std::string_view keyword : kBreakKeywords)
            if (ControlWordIs(keyword)) return true;
        return false;
    }

    void AppendToControlWord(unsigned char c) noexcept
    {
        if (ControlWordLength < StoredControlWordBytes) ControlWord[ControlWordLength] = char(c);
        ++ControlWordLength;
    }

    const bool SingleLine;
    char* Output;
    char ControlWord[StoredControlWordBytes] = {};
    std::size_t ControlWordLength = 0;
    bool InControlWord = false;
    bool Suppress = false;
    // Signed, and wide enough that no file can overflow it: closing braces may outnumber
    // opening ones.
    std::int64_t GroupDepth = 0;
    unsigned char PrevChar = 0;
};

inline bool Converter::ProcessControlWord(unsigned char c) noexcept
{
    if (c == LF || c == CR || c == ' ' || c == '\\') {
        if (ControlWordIsBreak()) {
            Output = WriteBreak(Output, SingleLine);
            InControlWord = false;
            Suppress = true;
        }
        if (ControlWordIs(kTabKeyword)) {
            *Output++ = kTab;
            InControlWord = false;
            Suppress = true;
        }
    }
    if (ControlWordLength == kEscapeLength &&
        std::string_view(ControlWord, kEscapePrefix.size()) == kEscapePrefix) {
        const int high = HexDigitValue(static_cast<unsigned char>(ControlWord[2]));
        const auto fourth = static_cast<unsigned char>(ControlWord[3]);
        const int low = fourth == 0 ? 0 : HexDigitValue(fourth);
        if (high < 0 || low < 0) return false;
        // A zero byte in the fourth place ends the number after its first digit.
        *Output++ = char(fourth == 0 ? high : high * 16 + low);
        InControlWord = false;
        Suppress = true;
    }
    return true;
}

inline bool Converter::Step(unsigned char c) noexcept
{
    Suppress = false;
    switch (c) {
    case LF:
    case CR:
        if (InControlWord) {
            if (!ProcessControlWord(c)) return false;
            InControlWord = false;
            Suppress = true;
        }
        if (GroupDepth > 0) Suppress = true;
        break;
    case ' ':
        if (InControlWord) {
            if (!ProcessControlWord(c)) return false;
            InControlWord = false;
            Suppress = true;
        }
        break;
    case '\\':
        if (PrevChar == '\\') {
            InControlWord = false;
        } else {
            if (InControlWord && !ProcessControlWord(c)) return false;
            ControlWordLength = 0;
            InControlWord = true;
        }
        break;
    case '{':
    case '}':
        if (PrevChar == '\\') {
            InControlWord = false;
        } else {
            GroupDepth += c == '{' ? 1 : -1;
            Suppress = true;
        }
        break;
    default:
        break;
    }
    if (InControlWord) {
        AppendToControlWord(c);
        if (!ProcessControlWord(c)) return false;
    } else if (!Suppress && GroupDepth <= 1) {
        *Output++ = char(c);
    }
    PrevChar = c;
    return true;
}

} // namespace conversion
