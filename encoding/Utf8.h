#pragma once
// UTF-8, the form of Unicode text inside the reader and on a terminal: the one place that
// knows its bit patterns, in both directions.

#include <cstddef>
#include <string>
#include <string_view>

// What stands for a character that cannot be shown: a malformed sequence, a lone surrogate.
inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Appends `c` to `out` as UTF-8; surrogates and values past U+10FFFF become U+FFFD.
inline void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return;
    }
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementCharacter;
    if (c < 0x800) {
        const char bytes[] = {static_cast<char>(0xC0 | (c >> 6)),
                              static_cast<char>(0x80 | (c & 0x3F))};
        out.append(bytes, 2);
    } else if (c < 0x10000) {
        const char bytes[] = {static_cast<char>(0xE0 | (c >> 12)),
                              static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                              static_cast<char>(0x80 | (c & 0x3F))};
        out.append(bytes, 3);
    } else {
        const char bytes[] = {
            static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        out.append(bytes, 4);
    }
}

// Reads UTF-8 a byte at a time, holding the first bytes of a sequence until the rest arrives.
// A malformed sequence (a stray continuation byte, a lead byte that starts none, a sequence
// cut short, an overlong form, a surrogate, a value past U+10FFFF) is one U+FFFD.
class Utf8Decoder
{
public:
    bool HasPending() const noexcept { return pendingLength_ != 0; }
    // Drops a sequence left unfinished; true when there was one.
    bool DropPending() noexcept
    {
        const bool had = pendingLength_ != 0;
        pendingLength_ = 0;
        return had;
    }
    // Feeds one byte, calling `deliver(char32_t)` for each character it completes (a byte that
    // breaks a sequence completes two: U+FFFD for the broken one, then its own).
    template <class Deliver> void Feed(unsigned char byte, Deliver&& deliver)
    {
        if (pendingLength_ != 0) {
            if ((byte & 0xC0) == 0x80) {
                pending_[pendingLength_++] = byte;
                if (pendingLength_ == expectedLength_) deliver(Finish());
                return;
            }
            pendingLength_ = 0;
            deliver(kReplacementCharacter);
        }
        if (byte < 0x80) {
            deliver(static_cast<char32_t>(byte));
            return;
        }
        const int length = SequenceLength(byte);
        if (length == 0) {
            deliver(kReplacementCharacter);
            return;
        }
        pending_[0] = byte;
        pendingLength_ = 1;
        expectedLength_ = length;
    }

private:
    // The length of the sequence that a byte of 0x80 or above begins, or 0 when it begins none
    // (a continuation byte, the overlong leads 0xC0 and 0xC1, and 0xF5 up, past U+10FFFF).
    static int SequenceLength(unsigned char lead) noexcept
    {
        if (lead >= 0xF5) return 0;
        if (lead >= 0xF0) return 4;
        if (lead >= 0xE0) return 3;
        if (lead >= 0xC2) return 2;
        return 0;
    }
    char32_t Finish() noexcept;

    unsigned char pending_[4] = {};
    int pendingLength_ = 0;
    int expectedLength_ = 0;
};

// Calls `deliver(char32_t)` for each character of `bytes`, a sequence cut short by the end too.
template <class Deliver> void DecodeUtf8(std::string_view bytes, Deliver&& deliver)
{
    Utf8Decoder decoder;
    for (const unsigned char byte : bytes)
        decoder.Feed(byte, deliver);
    if (decoder.DropPending()) deliver(kReplacementCharacter);
}

// The length of well-formed UTF-8 text in UTF-16 code units: one for each sequence, two for a
// sequence of four bytes (a character beyond the Basic Multilingual Plane).
inline std::size_t Utf16Length(std::string_view utf8) noexcept
{
    std::size_t units = 0;
    for (const unsigned char byte : utf8)
        units += ((byte & 0xC0) != 0x80) + (byte >= 0xF0);
    return units;
}
