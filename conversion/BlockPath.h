#pragma once
// The block path: markup taken 64 bytes at a time. A window of the source is classified at
// once into bit masks (bit k for the byte k of the window), from which the bytes that the
// rules copy, the bytes they drop and the bytes they write in place of a keyword or an
// escape follow with few branches; the copied and written bytes then leave in pieces of 8
// through a shuffle.
// Assumes: AVX2 (and the SSSE3 shuffle, BMI1 and POPCNT that come with it), checked at run
// time by HaveBlockInstructions; a little-endian processor; outside a control word, with
// kBlockReach bytes of source from the window's start (a block reads past its window the
// first bytes of the words begun in it); the output buffer holds kOutputSlack bytes past the
// cursor, since every piece of 8 is stored whole.
// Falls back to Step, for the whole window: a group nested two deeper than the depth where
// the window starts, an escape that is not two hexadecimal digits, or a control word that
// starts the window and does not end inside it. A word that begins later and runs out of
// the window ends the block before it.

#include "Converter.h"
#include "FixedTexts.h"
#include "Scan.h"
#include "VectorPaths.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if RTFPRISM_BLOCKS
#include <immintrin.h>

namespace conversion {

static_assert(kOutputSlack >= 8, "a block stores pieces of 8 bytes whole");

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

inline constexpr std::size_t kBlockBytes = 64;
inline constexpr std::size_t kBlockReach = kBlockBytes + 8;

inline bool HaveBlockInstructions() noexcept
{
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
           __builtin_cpu_supports("bmi");
}

inline constexpr auto kHexDigits = [] {
    struct Table
    {
        signed char value[256] = {};
    } table;
    for (int c = 0; c < 256; ++c)
        table.value[c] = static_cast<signed char>(HexDigitValue(static_cast<unsigned char>(c)));
    return table;
}();

// For each mask of 8 bits, the shuffle that gathers the bytes it marks to the front.
inline constexpr auto kGather = [] {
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

// The key that a control word is compared by: its first `length` bytes, read as a
// little-endian integer, with the length in the top byte, so that one comparison tells
// a keyword from every other word.
constexpr std::uint64_t WordKey(std::uint64_t firstBytes, std::size_t length) noexcept
{
    return (firstBytes & (~std::uint64_t(0) >> (64 - 8 * length))) | std::uint64_t(length) << 56;
}

constexpr std::uint64_t KeywordKey(std::string_view keyword) noexcept
{
    std::uint64_t firstBytes = 0;
    for (std::size_t k = 0; k < keyword.size(); ++k)
        firstBytes |= std::uint64_t(static_cast<unsigned char>(keyword[k])) << (8 * k);
    return WordKey(firstBytes, keyword.size());
}

static_assert(kLongestKeyword < 8, "a key holds the word's bytes below its top byte");

inline constexpr auto kBreakKeys = [] {
    std::array<std::uint64_t, std::size(kBreakKeywords)> keys{};
    for (std::size_t k = 0; k < keys.size(); ++k)
        keys[k] = KeywordKey(kBreakKeywords[k]);
    return keys;
}();
inline constexpr std::uint64_t kTabKey = KeywordKey(kTabKeyword);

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

// The bytes of the window that equal `c`.
__attribute__((target("avx2"))) inline std::uint64_t BytesEqualTo(__m256i low, __m256i high,
                                                                  char c) noexcept
{
    const __m256i wanted = _mm256_set1_epi8(c);
    return std::uint64_t(std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)))) |
           std::uint64_t(std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted))))
               << 32;
}

// The bytes of the window that the rules look at outside a control word.
struct Markup
{
    std::uint64_t backslashes;
    std::uint64_t opening;
    std::uint64_t closing;
    std::uint64_t lineEnds;
};

__attribute__((target("avx2"))) inline Markup FindMarkup(__m256i low, __m256i high) noexcept
{
    return {BytesEqualTo(low, high, '\\'), BytesEqualTo(low, high, '{'),
            BytesEqualTo(low, high, '}'),
            BytesEqualTo(low, high, char(CR)) | BytesEqualTo(low, high, char(LF))};
}

// The control words of the bytes that the block takes.
struct ControlWords
{
    // The bytes taken: the window, or its bytes up to a word that runs out of it; 0 when
    // the word that runs out of it starts it.
    unsigned length;
    std::uint64_t taken;
    std::uint64_t starts;
    // Every byte that would end a word begun before it.
    std::uint64_t ends;
    std::uint64_t escapes;
    // Dropped: the bytes of the words, and the space, CR or LF that ends one.
    std::uint64_t inWord;
    std::uint64_t consumed;
};

// Control words run from their backslash to the next delimiter (space, CR, LF, backslash),
// a literal brace right after the backslash, or the end of an escape at its fourth byte.
// Subtracting the bit after each start from the mask of those ends borrows through the
// word's bytes and clears the end that stops it.
inline ControlWords FindControlWords(const Markup& markup, std::uint64_t blanks,
                                     std::uint64_t apostrophes, std::uint64_t escaped) noexcept
{
    std::uint64_t starts = markup.backslashes & ~escaped;
    const std::uint64_t literalBraces = (markup.opening | markup.closing) & escaped;
    const auto ends = [&] {
        return blanks | markup.backslashes | literalBraces |
               ((starts & (apostrophes >> 1)) << kEscapeLength);
    };
    std::uint64_t wordEnds = ends();
    std::uint64_t borrowed = wordEnds - (starts << 1);
    unsigned length = kBlockBytes;
    if (wordEnds < (starts << 1) || (starts >> 63) != 0) {
        // The last word does not end inside the window (the borrow runs out of it): the
        // block stops before that word.
        length = 63 - unsigned(__builtin_clzll(starts));
        if (length == 0) return {};
        starts &= ~(std::uint64_t(1) << length);
        wordEnds = ends();
        borrowed = wordEnds - (starts << 1);
    }
    const std::uint64_t taken = ~std::uint64_t(0) >> (64 - length);
    const std::uint64_t stops = wordEnds & ~borrowed;
    const std::uint64_t escapes = starts & (apostrophes >> 1);
    // The space, CR or LF that ends a control word is not copied; the byte after an escape is.
    return {length,
            taken,
            starts,
            wordEnds,
            escapes,
            (starts | (borrowed & ~wordEnds)) & taken,
            stops & blanks & ~(escapes << kEscapeLength) & taken};
}

// The groups of the bytes taken, followed when they nest at most one deeper than the depth
// before them: when braces alternate, opening then closing (or closing first), the depth is
// `base` or one more, by the parity of the braces so far.
struct Groups
{
    bool followed;
    std::uint64_t braces;
    // The bytes at depth `base` + 1.
    std::uint64_t inside;
    std::int64_t base;
};

inline Groups FollowGroups(const Markup& markup, std::uint64_t escaped, std::uint64_t taken,
                           std::int64_t depth) noexcept
{
    const std::uint64_t opens = markup.opening & ~escaped & taken;
    const std::uint64_t closes = markup.closing & ~escaped & taken;
    const std::uint64_t braces = opens | closes;
    const bool closesFirst = (closes & braces & (~braces + 1)) != 0;
    const std::uint64_t inside = PrefixParity(braces) ^ (closesFirst ? ~std::uint64_t(0) : 0);
    const bool followed = ((opens & ~inside) | (closes & inside)) == 0;
    return {followed, braces, inside, depth - (closesFirst ? 1 : 0)};
}

// The bytes that the rules copy: bytes are copied at depth 1 or less, CR and LF at depth 0
// or less, and neither the words, the bytes they consume nor the group braces.
inline std::uint64_t CopiedBytes(const Markup& markup, const ControlWords& words,
                                 const Groups& groups) noexcept
{
    const std::uint64_t all = ~std::uint64_t(0);
    const std::uint64_t copiedDepth = groups.base <= 0   ? all
                                      : groups.base == 1 ? ~groups.inside
                                                         : 0;
    const std::uint64_t lineEndDepth = groups.base <= -1  ? all
                                       : groups.base == 0 ? ~groups.inside
                                                          : 0;
    return words.taken & ~words.inWord & ~words.consumed & ~groups.braces & copiedDepth &
           ~(markup.lineEnds & ~lineEndDepth);
}

// What the words of a block write: the bytes of `patched` written, a bit a byte, and whether
// an escape was not two hexadecimal digits, which leaves the block to the rules.
struct Written
{
    std::uint64_t bytes;
    bool badEscape;
};

// ProcessControlWord for each word that can write something: what a keyword or an escape
// writes takes the place of the word's last bytes in `patched` (the window one byte on; a
// keyword has at least four bytes, an escape four), which are never copied, so the order of
// the output stays that of the rules.

inline Written WriteKeywordsAndEscapes(const unsigned char* window, const ControlWords& words,
                                       bool singleLine, unsigned char* patched) noexcept
{
    static_assert(kBreak.size() == 2 && kSingleLineBreak.size() == 1 &&
                      kShortestKeyword >= kBreak.size(),
                  "a break is written over the last two bytes of its keyword");
    static_assert(kEscapePrefix.size() == 2 && kEscapeLength == 4,
                  "an escape's digits are its third and fourth bytes");
    // Only words as long as a keyword can be one; every escape is looked at, to be checked.
    std::uint64_t endsTooSoon = 0;
    for (std::size_t k = 1; k < kShortestKeyword; ++k)
        endsTooSoon |= words.ends >> k;
    std::uint64_t endsAtKeywordLength = 0;
    for (std::size_t k = kShortestKeyword; k <= kLongestKeyword; ++k)
        endsAtKeywordLength |= words.ends >> k;
    // Escapes apart from keywords: each loop then does only its own work, in few registers.
    const std::uint64_t candidates =
        words.starts & ~endsTooSoon & endsAtKeywordLength & ~words.escapes;

    std::uint64_t written = 0;
    for (std::uint64_t rest = candidates; rest != 0; rest &= rest - 1) {
        const unsigned start = unsigned(__builtin_ctzll(rest));
        const unsigned end = unsigned(__builtin_ctzll(words.ends & (~std::uint64_t(1) << start)));
        std::uint64_t firstBytes;
        std::memcpy(&firstBytes, window + start, sizeof firstBytes);
        const std::uint64_t key = WordKey(firstBytes, end - start);
        // Flags as 0 or 1, combined without branches: which word comes next is anyone's guess.
        unsigned isBreak = 0;
        for (const std::uint64_t breakKey : kBreakKeys)
            isBreak |= unsigned(key == breakKey);
        const unsigned isTab = unsigned(key == kTabKey);
        const unsigned twoBytes = isBreak & unsigned(!singleLine);
        const unsigned writes = isTab | isBreak;
        const unsigned lastByte =
            unsigned(static_cast<unsigned char>(singleLine ? kSingleLineBreak[0] : kBreak[1]));
        const unsigned replacement = (unsigned(kTab) & -isTab) | (lastByte & -isBreak);
        patched[end - 1] = static_cast<unsigned char>((unsigned(kBreak[0]) & -twoBytes) |
                                                      (patched[end - 1] & (twoBytes - 1)));
        patched[end] =
            static_cast<unsigned char>((replacement & -writes) | (patched[end] & (writes - 1)));
        written |= (std::uint64_t(writes) << end) >> 1;
        written |= (std::uint64_t(twoBytes) << end) >> 2;
    }
    // An escape of two hexadecimal digits ends at its fourth byte, which its value replaces;
    // any other leaves the block to the rules, which also know an escape cut short.
    int digits = 0;
    for (std::uint64_t rest = words.escapes; rest != 0; rest &= rest - 1) {
        const unsigned start = unsigned(__builtin_ctzll(rest));
        const int high = kHexDigits.value[window[start + 2]];
        const int low = kHexDigits.value[window[start + 3]];
        digits |= high | low;
        patched[start + kEscapeLength] = static_cast<unsigned char>(high * 16 + low);
    }
    written |= words.escapes << (kEscapeLength - 1);
    return {written, digits < 0};
}

// Writes the bytes of `patched` that `kept` marks at `out`, in pieces of 8; returns the
// cursor past them.
__attribute__((target("avx2,popcnt"))) inline char*
GatherKept(const unsigned char* patched, std::uint64_t kept, char* out) noexcept
{
    for (unsigned piece = 0; piece < kBlockBytes; piece += 8) {
        const unsigned marks = unsigned(kept >> piece) & 0xFF;
        const __m128i bytesOfPiece =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(patched + piece));
        const __m128i gather =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kGather.shuffle[marks]));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(bytesOfPiece, gather));
        out += __builtin_popcount(marks);
    }
    return out;
}

// Takes the bytes from `i`, outside a control word, after `prevChar`: gives exactly what
// Step gives byte by byte, or leaves the block to it (see the top of this file).
__attribute__((target("avx2,popcnt,bmi"))) inline Block
TakeBlock(const unsigned char* bytes, std::size_t i, char* out, std::int64_t depth,
          unsigned char prevChar, bool singleLine) noexcept
{
    const unsigned char* window = bytes + i;
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window + 32));
    const Markup markup = FindMarkup(low, high);
    // Plain text and text deep in a group go faster as runs.
    if ((markup.backslashes | markup.opening | markup.closing |
         (depth == 1 ? markup.lineEnds : 0)) == 0)
        return {BlockResult::NoMarkup, i, out, depth};

    // A backslash, brace or other byte right after a backslash is literal (Step's PrevChar test).
    const std::uint64_t escaped = (markup.backslashes << 1) | std::uint64_t(prevChar == '\\');
    const ControlWords words =
        FindControlWords(markup, markup.lineEnds | BytesEqualTo(low, high, ' '),
                         BytesEqualTo(low, high, kEscapePrefix[1]), escaped);
    if (words.length == 0) return {BlockResult::LeftToRules, i, out, depth};
    const Groups groups = FollowGroups(markup, escaped, words.taken, depth);
    if (!groups.followed) return {BlockResult::LeftToRules, i, out, depth};

    // Computed before the words are written, so that its inputs are not kept across that loop.
    const std::uint64_t copied = CopiedBytes(markup, words, groups);
    const std::int64_t depthAtEnd =
        groups.base + std::int64_t((groups.inside >> (words.length - 1)) & 1);
    // An escape cut short near the window's end writes past it; it leaves the block anyway.
    alignas(32) unsigned char patched[1 + kBlockBytes + kEscapeLength];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(patched + 1), low);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(patched + 33), high);
    const Written written = WriteKeywordsAndEscapes(window, words, singleLine, patched);
    if (written.badEscape) return {BlockResult::LeftToRules, i, out, depth};
    out = GatherKept(patched + 1, copied | written.bytes, out);
    return {BlockResult::Taken, i + words.length, out, depthAtEnd};
}

} // namespace conversion

#endif
