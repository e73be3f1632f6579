#include "RtfToPlainText.h"

#include <cstddef>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr unsigned char CR = 0x0D;
constexpr unsigned char LF = 0x0A;

// Finding the next byte that the rules must look at. Every other byte is copied or
// dropped by the group depth alone (outside a control word), or joins the control word
// without effect (inside a long one), so runs of them are taken in one step.
#if defined(__SSE2__)

template <bool StopAtSpace>
std::size_t FindNextSpecial(const unsigned char* bytes, std::size_t from, std::size_t size) noexcept
{
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i open = _mm_set1_epi8('{');
    const __m128i close = _mm_set1_epi8('}');
    const __m128i cr = _mm_set1_epi8(char(CR));
    const __m128i lf = _mm_set1_epi8(char(LF));
    const __m128i space = _mm_set1_epi8(' ');
    std::size_t i = from;
    while (i + 16 <= size) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, backslash), _mm_cmpeq_epi8(chunk, open)),
            _mm_or_si128(_mm_cmpeq_epi8(chunk, close),
                         _mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf))));
        if constexpr (StopAtSpace) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, space));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0) return i + std::size_t(__builtin_ctz(unsigned(mask)));
        i += 16;
    }
    for (; i < size; ++i) {
        const unsigned char c = bytes[i];
        if (c == '\\' || c == '{' || c == '}' || c == CR || c == LF || (StopAtSpace && c == ' ')) return i;
    }
    return size;
}

#else

template <bool StopAtSpace>
std::size_t FindNextSpecial(const unsigned char* bytes, std::size_t from, std::size_t size) noexcept
{
    for (std::size_t i = from; i < size; ++i) {
        const unsigned char c = bytes[i];
        if (c == '\\' || c == '{' || c == '}' || c == CR || c == LF || (StopAtSpace && c == ' ')) return i;
    }
    return size;
}

#endif

// Bytes that end a control word's run of ordinary bytes: its delimiters and the braces.
constexpr auto kEndsControlWord = [] {
    struct Table
    {
        bool ends[256] = {};
    } table;
    for (const unsigned char c : {' ', '\\', '{', '}'}) table.ends[c] = true;
    table.ends[CR] = true;
    table.ends[LF] = true;
    return table;
}();

int HexDigitValue(unsigned char c) noexcept
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The state of one conversion, under the names the rules give it.
class Converter
{
public:
    Converter(std::string_view source, bool singleLine, Text& output) noexcept
        : Source(source), SingleLine(singleLine), Output(output)
    {
    }

    // Scans the whole source; false when a malformed escape stopped the conversion.
    bool Scan();

private:
    // Only the first bytes of a control word can decide anything: the longest keyword
    // ("\line", "\pard") has five and an escape four; the length is still counted whole.
    static constexpr std::size_t StoredControlWordBytes = 8;

    // One byte by the literal rules:
    //  1. Suppress := false.
    //  2. CR, LF: end a control word (ProcessControlWord, not copied); dropped at depth > 0.
    //     Space: ends a control word, not copied.
    //     Backslash: literal after a backslash; otherwise ends the control word and starts one.
    //     Braces: literal after a backslash; otherwise change the depth, not copied.
    //  3. Inside a control word the byte joins it and ProcessControlWord runs; otherwise
    //     it is copied unless suppressed or nested deeper than depth 1.
    //  4. PrevChar := c.
    bool Step(unsigned char c);

    // Takes a whole control word that starts at the backslash at `i`, when it is one of
    // the common forms: a word ended by a space, CR, LF or backslash, or a complete
    // escape. Gives exactly what Step would give byte by byte; false leaves it to Step.
    bool TakeControlWord(std::size_t& i);

    // Examines ControlWord with the current byte: break and tab keywords at a delimiter,
    // the "\'hh" escape at its fourth byte. False when the escape is malformed.
    bool ProcessControlWord(unsigned char c);

    bool ControlWordIs(std::string_view keyword) const noexcept
    {
        return ControlWordLength == keyword.size() &&
               std::string_view(ControlWord, ControlWordLength) == keyword;
    }

    void AppendToControlWord(unsigned char c) noexcept
    {
        if (ControlWordLength < StoredControlWordBytes) ControlWord[ControlWordLength] = char(c);
        ++ControlWordLength;
    }

    void AppendBreak()
    {
        if (SingleLine) {
            Output.push_back(' ');
        } else {
            Output.push_back(char(CR));
            Output.push_back(char(LF));
        }
    }

    const std::string_view Source;
    const bool SingleLine;
    Text& Output;

    char ControlWord[StoredControlWordBytes] = {};
    std::size_t ControlWordLength = 0;
    bool InControlWord = false;
    bool Suppress = false;
    // Signed, and wide enough that no file can overflow it: closing braces may outnumber opening ones.
    std::int64_t GroupDepth = 0;
    unsigned char PrevChar = 0;
};

bool Converter::ProcessControlWord(unsigned char c)
{
    if (c == LF || c == CR || c == ' ' || c == '\\') {
        if (ControlWordIs("\\par") || ControlWordIs("\\line") || ControlWordIs("\\pard")) {
            AppendBreak();
            InControlWord = false;
            Suppress = true;
        }
        if (ControlWordIs("\\tab")) {
            Output.push_back('\t');
            InControlWord = false;
            Suppress = true;
        }
    }
    if (ControlWordLength == 4 && ControlWord[0] == '\\' && ControlWord[1] == '\'') {
        const int high = HexDigitValue(static_cast<unsigned char>(ControlWord[2]));
        const auto fourth = static_cast<unsigned char>(ControlWord[3]);
        const int low = fourth == 0 ? 0 : HexDigitValue(fourth);
        if (high < 0 || low < 0) return false;
        // A zero byte in the fourth place ends the number after its first digit.
        Output.push_back(char(fourth == 0 ? high : high * 16 + low));
        InControlWord = false;
        Suppress = true;
    }
    return true;
}

bool Converter::Step(unsigned char c)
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
        Output.push_back(char(c));
    }
    PrevChar = c;
    return true;
}

bool Converter::TakeControlWord(std::size_t& i)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(Source.data());
    const std::size_t size = Source.size();
    if (i + 1 >= size) return false;
    const unsigned char second = bytes[i + 1];
    if (second == '\'') {
        if (i + 3 >= size) return false;
        const int high = HexDigitValue(bytes[i + 2]);
        const int low = HexDigitValue(bytes[i + 3]);
        if (high < 0 || low < 0) return false;
        Output.push_back(char(high * 16 + low));
        PrevChar = bytes[i + 3];
        i += 4;
        return true;
    }
    // An escaped backslash or brace, or a word ended at once, goes by the literal rules.
    if (kEndsControlWord.ends[second]) return false;
    std::size_t end = i + 2;
    while (end < size && !kEndsControlWord.ends[bytes[end]]) ++end;
    // A brace inside the word, or the end of the input, goes by the literal rules too.
    if (end == size || bytes[end] == '{' || bytes[end] == '}') return false;

    const std::string_view word(Source.data() + i, end - i);
    if (word == "\\par" || word == "\\line" || word == "\\pard") {
        AppendBreak();
    } else if (word == "\\tab") {
        Output.push_back('\t');
    }
    if (bytes[end] == '\\') {
        // The backslash that ends this word starts the next one.
        PrevChar = bytes[end - 1];
        i = end;
    } else {
        // The space, CR or LF that ends a control word is not copied.
        PrevChar = bytes[end];
        i = end + 1;
    }
    return true;
}

bool Converter::Scan()
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(Source.data());
    const std::size_t size = Source.size();
    std::size_t i = 0;
    while (i < size) {
        if (!InControlWord) {
            // Ordinary bytes outside a control word: copied at depth 1 or less, dropped deeper.
            const std::size_t next = FindNextSpecial<false>(bytes, i, size);
            if (next > i) {
                if (GroupDepth <= 1) Output.append(Source.data() + i, next - i);
                PrevChar = bytes[next - 1];
                i = next;
                if (i == size) break;
            }
            if (bytes[i] == '\\' && PrevChar != '\\' && TakeControlWord(i)) continue;
        } else if (ControlWordLength >= 5) {
            // Inside a control word as long as the longest keyword: an escape has ended at
            // its fourth byte, and a further byte makes every keyword miss, so bytes up to
            // the next delimiter or brace join it without effect.
            const std::size_t next = FindNextSpecial<true>(bytes, i, size);
            if (next > i) {
                ControlWordLength += next - i;
                PrevChar = bytes[next - 1];
                i = next;
                if (i == size) break;
            }
        }
        if (!Step(bytes[i])) return false;
        ++i;
    }
    return true;
}

void TrimAndShorten(Text& output, std::int32_t maxLen)
{
    std::size_t end = output.size();
    while (end > 0 && static_cast<unsigned char>(output[end - 1]) < 0x20) --end;
    output.resize(end);
    std::size_t start = 0;
    while (start < output.size() && static_cast<unsigned char>(output[start]) <= 0x20) ++start;
    output.erase(0, start);
    if (maxLen > 0 && output.size() > std::size_t(maxLen)) {
        output.resize(std::size_t(maxLen));
        output.append("...");
    }
}

} // namespace

Text RtfToPlainText(std::string_view Source, bool SingleLine, std::int32_t MaxLen) noexcept
{
    Text Output;
    try {
        // Every source byte gives at most one output byte (a keyword gives at most two
        // for its four or more), and the cut adds three: one reservation serves the call.
        Output.reserve(Source.size() + 3);
        Converter converter(Source, SingleLine, Output);
        if (!converter.Scan()) return Output;
        TrimAndShorten(Output, MaxLen);
    } catch (const std::bad_alloc&) {
        // Running out of memory ends the conversion like a malformed escape: what was built stands.
    }
    return Output;
}
