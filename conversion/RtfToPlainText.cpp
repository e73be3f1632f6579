#include "RtfToPlainText.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

// SSE2 is in every x86-64 processor and is the baseline; the 64-byte blocks need AVX2
// and are chosen at run time. RTFPRISM_CONVERTER_BASELINE and RTFPRISM_CONVERTER_PORTABLE
// build the converter without the blocks, or without any vector code, so that the tests
// can check those paths on a machine that would not take them.
#if defined(__SSE2__) && !defined(RTFPRISM_CONVERTER_PORTABLE)
#define RTFPRISM_SSE2 1
#include <emmintrin.h>
#else
#define RTFPRISM_SSE2 0
#endif
#if RTFPRISM_SSE2 && defined(__x86_64__) && !defined(RTFPRISM_CONVERTER_BASELINE)
#define RTFPRISM_BLOCKS 1
#include <immintrin.h>
#else
#define RTFPRISM_BLOCKS 0
#endif

namespace {

constexpr unsigned char CR = 0x0D;
constexpr unsigned char LF = 0x0A;

// Output never runs ahead of the source: every source byte gives at most one output
// byte, and a keyword of four bytes or more gives at most two. The slack lets a run be
// copied in whole 16-byte pieces, and covers the three bytes of the cut's "...".
constexpr std::size_t kOutputSlack = 16;

// Bytes that end a control word's run of ordinary bytes: its delimiters and the braces.
constexpr auto kEndsControlWord = [] {
    struct Table
    {
        bool ends[256] = {};
    } table;
    for (const unsigned char c : {' ', '\\', '{', '}'})
        table.ends[c] = true;
    table.ends[CR] = true;
    table.ends[LF] = true;
    return table;
}();

constexpr int HexDigitValue(unsigned char c) noexcept
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

#if RTFPRISM_SSE2

// The bytes of a 16-byte piece that the rules must look at outside a control word. CR
// and LF matter only at depth 1, the one depth where they are dropped while the text
// around them is copied: deeper, everything is dropped; at 0 or less, they are copied.
template <bool LineEndsMatter> inline unsigned SpecialMask(__m128i chunk) noexcept
{
    __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\')),
                                _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('{')),
                                             _mm_cmpeq_epi8(chunk, _mm_set1_epi8('}'))));
    if constexpr (LineEndsMatter)
        hits = _mm_or_si128(hits, _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(char(CR))),
                                               _mm_cmpeq_epi8(chunk, _mm_set1_epi8(char(LF)))));
    return unsigned(_mm_movemask_epi8(hits));
}

#endif

#if RTFPRISM_SSE2

// A run this long is a document without markup for a while (plain text at the top level):
// the rest of it is copied in pieces of 64 bytes, and, when the whole result is larger
// than the caches, stored past them as memcpy does at that size, so that the result's
// lines are neither read before being written nor kept in cache in place of the source.
constexpr std::size_t kLongRunBytes = 4096;
constexpr std::size_t kStreamingSourceBytes = 16 << 20;

// Copies ordinary bytes from `i` in whole pieces of 64 while they last; returns the index
// reached, where the caller's 16-byte loop takes over. `stream` stores past the caches.
template <bool LineEndsMatter>
inline std::size_t CopyLongRun(const unsigned char* bytes, std::size_t i, std::size_t size,
                               bool stream, char*& out) noexcept
{
    if (stream) {
        // Streaming stores need an aligned destination: the piece that reaches it goes as before.
        const std::size_t head = (16 - (reinterpret_cast<std::uintptr_t>(out) & 15)) & 15;
        if (i + 16 > size) return i;
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        if ((SpecialMask<LineEndsMatter>(chunk) & ((1u << head) - 1)) != 0) return i;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), chunk);
        out += head;
        i += head;
    }
    while (i + 64 <= size) {
        const auto* piece = reinterpret_cast<const __m128i*>(bytes + i);
        const __m128i a = _mm_loadu_si128(piece);
        const __m128i b = _mm_loadu_si128(piece + 1);
        const __m128i c = _mm_loadu_si128(piece + 2);
        const __m128i d = _mm_loadu_si128(piece + 3);
        if ((SpecialMask<LineEndsMatter>(a) | SpecialMask<LineEndsMatter>(b) |
             SpecialMask<LineEndsMatter>(c) | SpecialMask<LineEndsMatter>(d)) != 0)
            break;
        auto* to = reinterpret_cast<__m128i*>(out);
        if (stream) {
            _mm_stream_si128(to, a);
            _mm_stream_si128(to + 1, b);
            _mm_stream_si128(to + 2, c);
            _mm_stream_si128(to + 3, d);
        } else {
            _mm_storeu_si128(to, a);
            _mm_storeu_si128(to + 1, b);
            _mm_storeu_si128(to + 2, c);
            _mm_storeu_si128(to + 3, d);
        }
        out += 64;
        i += 64;
    }
    return i;
}

#endif

// Copies (when `copy`) or skips the ordinary bytes from `i`; returns the index of the next
// byte that the rules must look at, or `size`. Each piece is stored whole and the cursor
// moves past its ordinary bytes only: the buffer's slack takes what a store writes beyond them.
template <bool LineEndsMatter>
inline std::size_t TakeOrdinaryRun(const unsigned char* bytes, std::size_t i, std::size_t size,
                                   bool copy, char*& out) noexcept
{
#if RTFPRISM_SSE2
    const std::size_t longRun = i + kLongRunBytes;
    while (i + 16 <= size) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const unsigned mask = SpecialMask<LineEndsMatter>(chunk);
        if (copy) _mm_storeu_si128(reinterpret_cast<__m128i*>(out), chunk);
        if (mask != 0) {
            const auto ordinary = std::size_t(__builtin_ctz(mask));
            if (copy) out += ordinary;
            return i + ordinary;
        }
        if (copy) out += 16;
        i += 16;
        if (i == longRun && copy)
            i = CopyLongRun<LineEndsMatter>(bytes, i, size, size >= kStreamingSourceBytes, out);
    }
#endif
    for (; i < size; ++i) {
        const unsigned char c = bytes[i];
        if (c == '\\' || c == '{' || c == '}' || (LineEndsMatter && (c == CR || c == LF))) break;
        if (copy) *out++ = char(c);
    }
    return i;
}

#if RTFPRISM_BLOCKS

// Blocks of markup: a window of 64 bytes classified at once into bit masks (bit k for the
// byte k of the window), from which the bytes that the literal rules copy, the bytes they
// drop and the bytes they write in place of a keyword or an escape follow with few
// branches; the copied and written bytes then leave in pieces of 8 through a shuffle.
// Needs AVX2 (and the SSSE3 shuffle, BMI1 and POPCNT that come with it), checked at run time.

enum class BlockResult
{
    Taken,
    NoMarkup,
    LeftToRules
};

struct Block
{
    BlockResult result;
    std::size_t next;
    char* out;
    std::int64_t depth;
};

// A block reads its window and, past it, the first bytes of the words begun in it.
constexpr std::size_t kBlockReach = 72;

constexpr auto kHexDigits = [] {
    struct Table
    {
        signed char value[256] = {};
    } table;
    for (int c = 0; c < 256; ++c)
        table.value[c] = static_cast<signed char>(HexDigitValue(static_cast<unsigned char>(c)));
    return table;
}();

// For each mask of 8 bits, the shuffle that gathers the bytes it marks to the front.
constexpr auto kGather = [] {
    struct Table
    {
        std::uint64_t shuffle[256] = {};
    } table;
    for (unsigned m = 0; m < 256; ++m) {
        std::uint64_t shuffle = 0;
        unsigned at = 0;
        for (unsigned bit = 0; bit < 8; ++bit)
            if (m & (1u << bit)) shuffle |= std::uint64_t(bit) << (8 * at++);
        table.shuffle[m] = shuffle;
    }
    return table;
}();

constexpr std::uint64_t Bytes(const char* text, unsigned count) noexcept
{
    std::uint64_t value = 0;
    for (unsigned k = 0; k < count; ++k)
        value |= std::uint64_t(static_cast<unsigned char>(text[k])) << (8 * k);
    return value;
}

// A keyword as the candidate loop's key: its bytes, and its length in the top byte.
constexpr std::uint64_t Keyword(std::string_view keyword) noexcept
{
    return Bytes(keyword.data(), unsigned(keyword.size())) | std::uint64_t(keyword.size()) << 56;
}

// Bit k set when an odd number of the bits up to and including k are set.
constexpr std::uint64_t PrefixParity(std::uint64_t x) noexcept
{
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

bool HaveBlockInstructions() noexcept
{
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
           __builtin_cpu_supports("bmi");
}

// The bytes of the window that equal `c`.
__attribute__((target("avx2"))) inline std::uint64_t BytesEqualTo(__m256i low, __m256i high,
                                                                  char c) noexcept
{
    const __m256i wanted = _mm256_set1_epi8(c);
    return std::uint64_t(std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)))) |
           std::uint64_t(std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted))))
               << 32;
}

// Takes the bytes from `i`, outside a control word, after `prevChar`, with at least
// kBlockReach bytes of source from `i`. Gives exactly what Step gives byte by byte, or leaves the
// block to it when the window holds what the masks do not follow: a group nested two
// deeper than where it started, an escape that is not two hexadecimal digits, or a
// control word that starts the window and does not end inside it.
__attribute__((target("avx2,popcnt,bmi"))) inline Block
TakeBlock(const unsigned char* bytes, std::size_t i, char* out, std::int64_t depth,
          unsigned char prevChar, bool singleLine) noexcept
{
    const unsigned char* window = bytes + i;
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window + 32));
    const std::uint64_t backslashes = BytesEqualTo(low, high, '\\');
    const std::uint64_t opening = BytesEqualTo(low, high, '{');
    const std::uint64_t closing = BytesEqualTo(low, high, '}');
    const std::uint64_t lineEnds =
        BytesEqualTo(low, high, char(CR)) | BytesEqualTo(low, high, char(LF));
    // Plain text and text deep in a group go faster as runs.
    if ((backslashes | opening | closing | (depth == 1 ? lineEnds : 0)) == 0)
        return {BlockResult::NoMarkup, i, out, depth};
    const std::uint64_t blanks = lineEnds | BytesEqualTo(low, high, ' ');
    const std::uint64_t apostrophes = BytesEqualTo(low, high, '\'');

    // A backslash, brace or other byte right after a backslash is literal (Step's PrevChar test).
    const std::uint64_t escaped = (backslashes << 1) | std::uint64_t(prevChar == '\\');
    const std::uint64_t braces = opening | closing;
    // Control words run from their backslash to the next delimiter (space, CR, LF,
    // backslash), a literal brace right after the backslash, or the end of an escape at
    // its fourth byte. Subtracting the bit after each start from the mask of those ends
    // borrows through the word's bytes and clears the end that stops it.
    std::uint64_t starts = backslashes & ~escaped;
    const auto ends = [&] {
        return blanks | backslashes | (braces & escaped) | ((starts & (apostrophes >> 1)) << 4);
    };
    std::uint64_t wordEnds = ends();
    std::uint64_t borrowed = wordEnds - (starts << 1);
    std::uint64_t stops = wordEnds & ~borrowed;
    unsigned length = 64;
    if (wordEnds < (starts << 1) || (starts >> 63) != 0) {
        // The last word does not end inside the window (the borrow runs out of it): the
        // block stops before that word.
        length = 63 - unsigned(__builtin_clzll(starts));
        if (length == 0) return {BlockResult::LeftToRules, i, out, depth};
        starts &= ~(std::uint64_t(1) << length);
        wordEnds = ends();
        borrowed = wordEnds - (starts << 1);
        stops = wordEnds & ~borrowed;
    }
    const std::uint64_t committed = ~std::uint64_t(0) >> (64 - length);
    const std::uint64_t escapes = starts & (apostrophes >> 1);
    const std::uint64_t inWord = (starts | (borrowed & ~wordEnds)) & committed;
    // The space, CR or LF that ends a control word is not copied; the byte after an escape is.
    const std::uint64_t consumed = stops & blanks & ~(escapes << 4) & committed;

    // Depth: when braces alternate, opening then closing (or closing first), the depth is
    // `base` or one more, by the parity of the braces so far. Deeper nesting goes by Step.
    const std::uint64_t opens = opening & ~escaped & committed;
    const std::uint64_t closes = closing & ~escaped & committed;
    const std::uint64_t groupBraces = opens | closes;
    const bool closesFirst = (closes & groupBraces & (~groupBraces + 1)) != 0;
    const std::uint64_t inside = PrefixParity(groupBraces) ^ (closesFirst ? ~std::uint64_t(0) : 0);
    if (((opens & ~inside) | (closes & inside)) != 0)
        return {BlockResult::LeftToRules, i, out, depth};
    const std::int64_t base = depth - (closesFirst ? 1 : 0);
    // Bytes are copied at depth 1 or less, CR and LF at depth 0 or less.
    const std::uint64_t copiedDepth = base <= 0 ? ~std::uint64_t(0) : base == 1 ? ~inside : 0;
    const std::uint64_t lineEndDepth = base <= -1 ? ~std::uint64_t(0) : base == 0 ? ~inside : 0;
    const std::uint64_t copied =
        committed & ~inWord & ~consumed & ~groupBraces & copiedDepth & ~(lineEnds & ~lineEndDepth);

    // ProcessControlWord for each word: what a keyword or an escape writes takes the place
    // of the word's last bytes (a keyword has at least four, an escape four), which are
    // never copied, so the order of the output stays that of the rules.
    alignas(32) unsigned char patched[1 + 64];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(patched + 1), low);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(patched + 33), high);
    std::uint64_t written = 0;
    unsigned badEscape = 0;
    // Only words of four or five bytes can be keywords; every escape is looked at, to be checked.
    const std::uint64_t noEarlyEnd = ~((wordEnds >> 1) | (wordEnds >> 2) | (wordEnds >> 3));
    const std::uint64_t candidates =
        (starts & noEarlyEnd & ((wordEnds >> 4) | (wordEnds >> 5))) | escapes;
    for (std::uint64_t rest = candidates; rest != 0; rest &= rest - 1) {
        const unsigned start = unsigned(__builtin_ctzll(rest));
        const unsigned end =
            unsigned(__builtin_ctzll(wordEnds & (~std::uint64_t(0) << (start + 1))));
        std::uint64_t word;
        std::memcpy(&word, window + start, sizeof word);
        // The word's bytes with its length in the top byte: one comparison per keyword.
        // A candidate is at most five bytes long.
        const unsigned wordLength = end - start;
        const std::uint64_t key =
            (word & (~std::uint64_t(0) >> (64 - 8 * wordLength))) | std::uint64_t(wordLength) << 56;
        // Flags as 0 or 1, combined without branches: which word comes next is anyone's guess.
        const unsigned isBreak = unsigned(key == Keyword("\\par")) |
                                 unsigned(key == Keyword("\\line")) |
                                 unsigned(key == Keyword("\\pard"));
        const unsigned isTab = unsigned(key == Keyword("\\tab"));
        const unsigned isEscape = unsigned(escapes >> start) & 1;
        const int highDigit = kHexDigits.value[(word >> 16) & 0xFF];
        const int lowDigit = kHexDigits.value[(word >> 24) & 0xFF];
        badEscape |= isEscape & unsigned((highDigit | lowDigit) < 0);
        const unsigned decoded = unsigned(highDigit * 16 + lowDigit) & 0xFF;
        const unsigned twoBytes = isBreak & unsigned(!singleLine);
        const unsigned writes = isEscape | isTab | isBreak;
        const unsigned replacement =
            (decoded & -isEscape) | ('\t' & -isTab) | ((singleLine ? ' ' : LF) & -isBreak);
        patched[end - 1] =
            static_cast<unsigned char>((CR & -twoBytes) | (patched[end - 1] & (twoBytes - 1)));
        patched[end] =
            static_cast<unsigned char>((replacement & -writes) | (patched[end] & (writes - 1)));
        written |= (std::uint64_t(writes) << end) >> 1;
        written |= (std::uint64_t(twoBytes) << end) >> 2;
    }
    if (badEscape) return {BlockResult::LeftToRules, i, out, depth};

    const std::uint64_t kept = copied | written;
    for (unsigned piece = 0; piece < 64; piece += 8) {
        const unsigned marks = unsigned(kept >> piece) & 0xFF;
        const __m128i bytesOfPiece =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(patched + 1 + piece));
        const __m128i gather =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kGather.shuffle[marks]));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(bytesOfPiece, gather));
        out += __builtin_popcount(marks);
    }
    return {BlockResult::Taken, i + length, out, base + std::int64_t((inside >> (length - 1)) & 1)};
}

#endif

// The state of one conversion, under the names the rules give it. `Output` is written
// through a cursor into a buffer sized once for the whole call.
class Converter
{
public:
    Converter(std::string_view source, bool singleLine, char* output) noexcept
        : Source(source), SingleLine(singleLine), OutputStart(output), Output(output)
    {
    }

    // Scans the whole source; false when a malformed escape stopped the conversion.
    bool Scan() noexcept;

private:
    // The scan itself; `Blocks` takes markup through TakeBlock.
    template <bool Blocks> bool ScanWith() noexcept;

#if RTFPRISM_BLOCKS
    // The scan compiled for AVX2, with the block path inlined into it.
    __attribute__((target("avx2,popcnt,bmi"), flatten)) bool ScanWithBlocks() noexcept
    {
        return ScanWith<true>();
    }
#endif

public:
    std::size_t OutputLength() const noexcept
    {
        return std::size_t(Output - OutputStart);
    }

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
    bool Step(unsigned char c) noexcept;

    // Examines ControlWord with the current byte: break and tab keywords at a delimiter,
    // the "\'hh" escape at its fourth byte. False when the escape is malformed.
    bool ProcessControlWord(unsigned char c) noexcept;

    // The fast paths below give exactly what Step gives byte by byte.

    // Takes a whole control word that starts at the backslash at `i`, when it is one of
    // the common forms: a word ended by a space, CR, LF or backslash, or a complete
    // escape, writing at `out` and setting `prevChar`. False leaves it to Step.
    bool TakeControlWord(std::size_t& i, char*& out, unsigned char& prevChar) const noexcept;

    // Skips bytes that join a control word already too long to be a keyword or an
    // escape; returns the index of the next delimiter or brace, or the size.
    std::size_t SkipLongControlWord(std::size_t i) noexcept;

    bool ControlWordIs(std::string_view keyword) const noexcept
    {
        return ControlWordLength == keyword.size() &&
               std::memcmp(ControlWord, keyword.data(), keyword.size()) == 0;
    }

    void AppendToControlWord(unsigned char c) noexcept
    {
        if (ControlWordLength < StoredControlWordBytes) ControlWord[ControlWordLength] = char(c);
        ++ControlWordLength;
    }

    void AppendBreak() noexcept
    {
        if (SingleLine) {
            *Output++ = ' ';
        } else {
            *Output++ = char(CR);
            *Output++ = char(LF);
        }
    }

    const std::string_view Source;
    const bool SingleLine;
    char* const OutputStart;
    char* Output;

    char ControlWord[StoredControlWordBytes] = {};
    std::size_t ControlWordLength = 0;
    bool InControlWord = false;
    bool Suppress = false;
    // Signed, and wide enough that no file can overflow it: closing braces may outnumber opening
    // ones.
    std::int64_t GroupDepth = 0;
    unsigned char PrevChar = 0;
};

bool Converter::ProcessControlWord(unsigned char c) noexcept
{
    if (c == LF || c == CR || c == ' ' || c == '\\') {
        if (ControlWordIs("\\par") || ControlWordIs("\\line") || ControlWordIs("\\pard")) {
            AppendBreak();
            InControlWord = false;
            Suppress = true;
        }
        if (ControlWordIs("\\tab")) {
            *Output++ = '\t';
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
        *Output++ = char(fourth == 0 ? high : high * 16 + low);
        InControlWord = false;
        Suppress = true;
    }
    return true;
}

bool Converter::Step(unsigned char c) noexcept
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

std::size_t Converter::SkipLongControlWord(std::size_t i) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(Source.data());
    const std::size_t size = Source.size();
#if RTFPRISM_SSE2
    while (i + 16 <= size) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const unsigned mask =
            SpecialMask<true>(chunk) |
            unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(' '))));
        if (mask != 0) return i + std::size_t(__builtin_ctz(mask));
        i += 16;
    }
#endif
    while (i < size && !kEndsControlWord.ends[bytes[i]])
        ++i;
    return i;
}

inline bool Converter::TakeControlWord(std::size_t& i, char*& out,
                                       unsigned char& prevChar) const noexcept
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
        *out++ = char(high * 16 + low);
        prevChar = bytes[i + 3];
        i += 4;
        return true;
    }
    // An escaped backslash or brace, or a word ended at once, goes by the literal rules.
    if (kEndsControlWord.ends[second]) return false;
    std::size_t end = i + 2;
    while (end < size && !kEndsControlWord.ends[bytes[end]])
        ++end;
    // A brace inside the word, or the end of the input, goes by the literal rules too.
    if (end == size || bytes[end] == '{' || bytes[end] == '}') return false;

    const char* word = Source.data() + i;
    const std::size_t length = end - i;
    if ((length == 4 && std::memcmp(word, "\\par", 4) == 0) ||
        (length == 5 &&
         (std::memcmp(word, "\\line", 5) == 0 || std::memcmp(word, "\\pard", 5) == 0))) {
        if (SingleLine) {
            *out++ = ' ';
        } else {
            *out++ = char(CR);
            *out++ = char(LF);
        }
    } else if (length == 4 && std::memcmp(word, "\\tab", 4) == 0) {
        *out++ = '\t';
    }
    if (bytes[end] == '\\') {
        // The backslash that ends this word starts the next one.
        prevChar = bytes[end - 1];
        i = end;
    } else {
        // The space, CR or LF that ends a control word is not copied.
        prevChar = bytes[end];
        i = end + 1;
    }
    return true;
}

bool Converter::Scan() noexcept
{
#if RTFPRISM_BLOCKS
    if (HaveBlockInstructions()) return ScanWithBlocks();
#endif
    return ScanWith<false>();
}

template <bool Blocks> inline bool Converter::ScanWith() noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(Source.data());
    const std::size_t size = Source.size();
    // The hot state in locals: output goes through a char pointer, which the compiler must
    // assume may alias any member, so members are touched only around Step.
    char* out = Output;
    unsigned char prevChar = PrevChar;
    std::int64_t depth = GroupDepth;
    std::size_t i = 0;
    // After a block left to the literal rules, the next 64 bytes go by them too.
    [[maybe_unused]] std::size_t blocksFrom = 0;
    while (i < size) {
        if (!InControlWord) {
#if RTFPRISM_BLOCKS
            if (Blocks && i >= blocksFrom && size - i >= kBlockReach) {
                const Block block = TakeBlock(bytes, i, out, depth, prevChar, SingleLine);
                if (block.result == BlockResult::Taken) {
                    i = block.next;
                    out = block.out;
                    depth = block.depth;
                    prevChar = bytes[i - 1];
                    continue;
                }
                if (block.result == BlockResult::LeftToRules) blocksFrom = i + 64;
            }
#endif
            const std::size_t next = depth == 1
                                         ? TakeOrdinaryRun<true>(bytes, i, size, true, out)
                                         : TakeOrdinaryRun<false>(bytes, i, size, depth <= 0, out);
            // Runs are often empty (a brace or a control word right after another):
            // no branch on that.
            prevChar = next > i ? bytes[next - 1] : prevChar;
            i = next;
            if (i == size) break;
            const unsigned char c = bytes[i];
            if (prevChar != '\\') {
                // The common cases of Step, outside a control word and after a byte that
                // is not a backslash.
                if (c == '\\') {
                    if (TakeControlWord(i, out, prevChar)) continue;
                } else if (c == '{' || c == '}') {
                    depth += c == '{' ? 1 : -1;
                    prevChar = c;
                    ++i;
                    // A group mostly opens with a control word.
                    if (i < size && bytes[i] == '\\') TakeControlWord(i, out, prevChar);
                    continue;
                } else {
                    // CR or LF: copied only at depth 0 or less.
                    if (depth <= 0) *out++ = char(c);
                    prevChar = c;
                    ++i;
                    continue;
                }
            }
        } else if (ControlWordLength >= 5) {
            // Inside a control word as long as the longest keyword: an escape has ended at
            // its fourth byte, and a further byte makes every keyword miss, so bytes up to
            // the next delimiter or brace join it without effect.
            const std::size_t next = SkipLongControlWord(i);
            if (next > i) {
                ControlWordLength += next - i;
                prevChar = bytes[next - 1];
                i = next;
                if (i == size) break;
            }
        }
        Output = out;
        PrevChar = prevChar;
        GroupDepth = depth;
        if (!Step(bytes[i])) return false;
        out = Output;
        prevChar = PrevChar;
        depth = GroupDepth;
        ++i;
    }
    Output = out;
#if RTFPRISM_SSE2
    // Streaming stores reach memory in their own order: they are all visible before the result is
    // returned.
    _mm_sfence();
#endif
    return true;
}

// Trims control bytes from the end, blanks and control bytes from the start (as unsigned
// values, so bytes from 0x80 up stay), then cuts to `maxLen` bytes and "...".
void TrimAndShorten(Text& output, std::int32_t maxLen)
{
    std::size_t end = output.size();
    while (end > 0 && static_cast<unsigned char>(output[end - 1]) < 0x20)
        --end;
    output.resize(end);
    std::size_t start = 0;
    while (start < output.size() && static_cast<unsigned char>(output[start]) <= 0x20)
        ++start;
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
        Output.resize(Source.size() + kOutputSlack);
    } catch (const std::bad_alloc&) {
        // Running out of memory ends the conversion like a malformed escape: what was built stands.
        return Output;
    }
    Converter converter(Source, SingleLine, Output.data());
    const bool finished = converter.Scan();
    Output.resize(converter.OutputLength());
    // Neither finishing step allocates: both work inside the buffer already held.
    if (finished) TrimAndShorten(Output, MaxLen);
    return Output;
}
