#pragma once
// Splits RTF bytes into tokens: braces, control words with their parameter, control
// symbols, "\'hh" bytes, runs of plain text and "\bin" blocks. It never fails: whatever
// it cannot read as markup it passes on as text or drops, and it stops at the last byte.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rtf {

struct Token
{
    enum class Kind : std::uint8_t
    {
        End,
        GroupStart,
        GroupEnd,
        ControlWord,   // name, hasParameter, parameter
        ControlSymbol, // symbol: the character after the backslash ('\n' for a backslash before CR
                       // or LF)
        HexByte,       // byte
        Text,          // bytes: plain text with no backslash, brace, CR or LF
        Binary, // bytes: the data of a \bin block (possibly cut short by the end of the file)
    };
    Kind kind = Kind::End;
    bool hasParameter = false;
    bool printableAscii = false; // Text: every byte is between 0x20 and 0x7F
    unsigned char symbol = 0;
    int parameter = 0;
    std::string_view name;
    std::uint64_t nameKey =
        0; // ControlWord: the name's first eight letters, packed as ControlWordKey does
    std::string_view bytes;

    // The parameter, or `absent` for a word written without one.
    constexpr int ParameterOr(int absent) const noexcept
    {
        return hasParameter ? parameter : absent;
    }
};

// The value of a hex digit, -1 for any other byte.
constexpr int HexDigitValue(unsigned char c) noexcept
{
    if (static_cast<unsigned char>(c - '0') < 10) return c - '0';
    const unsigned char lower = c | 0x20;
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

inline constexpr std::size_t kMaxControlWordLetters = 32;
inline constexpr int kMaxParameterDigits = 10;

class Tokenizer
{
public:
    explicit Tokenizer(std::string_view bytes) noexcept
        : end_(bytes.data() + bytes.size()), at_(bytes.data())
    {
    }

    // Reads the next token into `token`; Kind::End once the bytes are used up.
    [[gnu::always_inline]] void Next(Token& token) noexcept
    {
        for (;;) {
            if (at_ == end_) {
                token.kind = Token::Kind::End;
                return;
            }
            const unsigned char c = static_cast<unsigned char>(*at_);
            switch (c) {
            case '{':
                ++at_;
                token.kind = Token::Kind::GroupStart;
                return;
            case '}':
                ++at_;
                token.kind = Token::Kind::GroupEnd;
                return;
            case '\r':
            case '\n':
                ++at_; // bare line ends are not part of the text
                continue;
            case '\\':
                if (ReadEscape(token)) return;
                continue;
            default:
                ReadText(token);
                return;
            }
        }
    }

    // Takes the next byte raw, whatever it is (the trail byte of a double-byte character
    // written unescaped); false at the end.
    bool TakeRawByte(unsigned char& byte) noexcept
    {
        if (at_ == end_) return false;
        byte = static_cast<unsigned char>(*at_++);
        return true;
    }
    // The next byte without taking it; -1 at the end.
    int PeekByte() const noexcept { return at_ == end_ ? -1 : static_cast<unsigned char>(*at_); }
    // The bytes not read yet.
    std::string_view Rest() const noexcept { return {at_, static_cast<std::size_t>(end_ - at_)}; }
    // True when "\'" follows, so that the next character is written as an escape.
    bool AtHexEscape() const noexcept
    {
        return end_ - at_ >= 2 && at_[0] == '\\' && at_[1] == '\'';
    }

private:
    static bool IsLetter(unsigned char c) noexcept
    {
        return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
    }
    static bool IsDigit(unsigned char c) noexcept
    {
        return static_cast<unsigned char>(c - '0') < 10;
    }

    static constexpr std::array<bool, 256> kEndsText = [] {
        std::array<bool, 256> ends{};
        ends['\\'] = ends['{'] = ends['}'] = ends['\r'] = ends['\n'] = true;
        return ends;
    }();

    // The literal rule: text runs to the next backslash, brace, CR or LF. The fast path
    // below finds the same end 16 bytes at a time, and notes on the way whether the text is
    // all printable ASCII, which the reader then copies without decoding.
    void ReadText(Token& token) noexcept
    {
        const char* start = at_;
        bool printableAscii = true;
#if defined(__SSE2__)
        const __m128i backslash = _mm_set1_epi8('\\'), open = _mm_set1_epi8('{'),
                      close = _mm_set1_epi8('}');
        const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'),
                      space = _mm_set1_epi8(' ');
        while (end_ - at_ >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at_));
            const __m128i ends = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, backslash), _mm_cmpeq_epi8(bytes, open)),
                _mm_or_si128(_mm_cmpeq_epi8(bytes, close),
                             _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
            // As signed bytes, control characters and bytes from 0x80 up are all below the space.
            const auto unusual =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, space)));
            const auto endMask = static_cast<unsigned>(_mm_movemask_epi8(ends));
            if (endMask != 0) {
                const unsigned length = static_cast<unsigned>(__builtin_ctz(endMask));
                if ((unusual & ((1u << length) - 1)) != 0) printableAscii = false;
                at_ += length;
                FinishText(token, start, printableAscii);
                return;
            }
            if (unusual != 0) printableAscii = false;
            at_ += 16;
        }
#endif
        while (at_ != end_ && !kEndsText[static_cast<unsigned char>(*at_)]) {
            if (static_cast<signed char>(*at_) < ' ') printableAscii = false;
            ++at_;
        }
        FinishText(token, start, printableAscii);
    }

    void FinishText(Token& token, const char* start, bool printableAscii) noexcept
    {
        token.kind = Token::Kind::Text;
        token.printableAscii = printableAscii;
        token.bytes = std::string_view(start, static_cast<std::size_t>(at_ - start));
    }

    // Reads what follows a backslash; false when it yields no token (a backslash at the end).
    bool ReadEscape(Token& token) noexcept
    {
        ++at_;
        if (at_ == end_) return false;
        const unsigned char c = static_cast<unsigned char>(*at_);
        if (IsLetter(c)) {
            ReadControlWord(token);
            return true;
        }
        ++at_;
        if (c == '\'') {
            const int high = at_ != end_ ? HexDigitValue(static_cast<unsigned char>(at_[0])) : -1;
            const int low = high >= 0 && end_ - at_ >= 2
                                ? HexDigitValue(static_cast<unsigned char>(at_[1]))
                                : -1;
            if (low < 0) {
                // A broken escape is dropped; the characters after it read as they stand.
                token.kind = Token::Kind::ControlSymbol;
                token.symbol = '\'';
                return true;
            }
            at_ += 2;
            token.kind = Token::Kind::HexByte;
            token.symbol = static_cast<unsigned char>(high << 4 | low);
            return true;
        }
        token.kind = Token::Kind::ControlSymbol;
        token.symbol = c == '\r' || c == '\n' ? '\n' : c;
        if (c == '\r' && at_ != end_ && *at_ == '\n') ++at_; // CR LF after a backslash is one break
        return true;
    }

    void ReadControlWord(Token& token) noexcept
    {
        const char* start = at_;
        std::uint64_t key = 0; // as ControlWordKey makes it
        unsigned shift = 0;
        while (at_ != end_ && IsLetter(static_cast<unsigned char>(*at_))) {
            if (shift < 64) {
                key |= static_cast<std::uint64_t>(static_cast<unsigned char>(*at_)) << shift;
                shift += 8;
            }
            ++at_;
        }
        token.nameKey = key;
        // Letters past the limit are read and dropped, so they never leak into the text.
        const auto length = static_cast<std::size_t>(at_ - start);
        token.name = std::string_view(start, std::min(length, kMaxControlWordLetters));
        token.hasParameter = false;
        token.parameter = 0;
        bool negative = false;
        if (at_ != end_ && *at_ == '-' && end_ - at_ >= 2 &&
            IsDigit(static_cast<unsigned char>(at_[1]))) {
            negative = true;
            ++at_;
        }
        if (at_ != end_ && IsDigit(static_cast<unsigned char>(*at_))) {
            // Digits past the limit are read and dropped; the value is clamped to int's range.
            std::int64_t value = 0;
            int digits = 0;
            while (at_ != end_ && IsDigit(static_cast<unsigned char>(*at_))) {
                if (digits < kMaxParameterDigits) value = value * 10 + (*at_ - '0');
                ++digits;
                ++at_;
            }
            if (negative) value = -value;
            token.parameter = static_cast<int>(std::clamp<std::int64_t>(
                value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
            token.hasParameter = true;
        }
        if (at_ != end_ && *at_ == ' ') ++at_;
        token.kind = Token::Kind::ControlWord;
        if (token.name.size() == 3 && start[0] == 'b' && start[1] == 'i' && start[2] == 'n') {
            // The block is raw bytes that may hold anything, braces and backslashes included.
            const auto available = static_cast<std::size_t>(end_ - at_);
            const std::size_t wanted = token.hasParameter && token.parameter > 0
                                           ? static_cast<std::size_t>(token.parameter)
                                           : 0;
            const std::size_t taken = std::min(wanted, available);
            token.kind = Token::Kind::Binary;
            token.bytes = std::string_view(at_, taken);
            at_ += taken;
        }
    }

    const char* end_;
    const char* at_;
};

} // namespace rtf
