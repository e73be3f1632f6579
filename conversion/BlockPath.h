#pragma once
// The block path: markup taken 64 bytes at a time. A window of the source is classified at
// once into bit masks (bit k for the byte k of the window), from which the bytes that the
// rules copy, the bytes they drop and the bytes they write in place of a keyword or an
// escape follow with few branches; the copied and written bytes then leave in pieces of 8,
// two at a time through one shuffle. Consecutive blocks are taken in one loop.
// Assumes: AVX2 (and the SSSE3 shuffle, BMI1 and POPCNT that come with it) and PCLMUL,
// checked at run time by HaveBlockInstructions; a little-endian processor; outside a control
// word, with a whole window of source from the cursor; the output buffer holds kOutputSlack
// bytes past the cursor, since every piece of 8 is stored whole.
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

inline bool HaveBlockInstructions() noexcept
{
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
           __builtin_cpu_supports("bmi") && __builtin_cpu_supports("pclmul");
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

// Bit k set when an odd number of the bits up to and including k are set: the carry-less
// product with a word of ones.
__attribute__((target("pclmul"))) inline std::uint64_t PrefixParity(std::uint64_t x) noexcept
{
    const __m128i product =
        _mm_clmulepi64_si128(_mm_cvtsi64_si128(std::int64_t(x)), _mm_set1_epi8(char(0xFF)), 0);
    return std::uint64_t(_mm_cvtsi128_si64(product));
}

// The bits of the window's bytes marked in the halves `low` and `high`.
__attribute__((target("avx2"))) inline std::uint64_t Bits(__m256i low, __m256i high) noexcept
{
    return std::uint64_t(std::uint32_t(_mm256_movemask_epi8(low))) |
           std::uint64_t(std::uint32_t(_mm256_movemask_epi8(high))) << 32;
}

// The bytes of the window that equal `c`.
__attribute__((target("avx2"))) inline std::uint64_t BytesEqualTo(__m256i low, __m256i high,
                                                                  char c) noexcept
{
    const __m256i wanted = _mm256_set1_epi8(c);
    return Bits(_mm256_cmpeq_epi8(low, wanted), _mm256_cmpeq_epi8(high, wanted));
}

// The bytes of the window that are CR or LF.
__attribute__((target("avx2"))) inline std::uint64_t LineEnds(__m256i low, __m256i high) noexcept
{
    const __m256i cr = _mm256_set1_epi8(char(CR));
    const __m256i lf = _mm256_set1_epi8(char(LF));
    return Bits(_mm256_or_si256(_mm256_cmpeq_epi8(low, cr), _mm256_cmpeq_epi8(low, lf)),
                _mm256_or_si256(_mm256_cmpeq_epi8(high, cr), _mm256_cmpeq_epi8(high, lf)));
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
            BytesEqualTo(low, high, '}'), LineEnds(low, high)};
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
    const std::uint64_t escapeStarts = starts & (apostrophes >> 1);
    // An escape whose start the block leaves out (below) ends past the window: the ends are
    // the same without it.
    const std::uint64_t wordEnds =
        blanks | markup.backslashes | literalBraces | (escapeStarts << kEscapeLength);
    // When the last word does not end inside the window (the borrow runs out of it), the
    // block stops before that word. Without a branch: which blocks do is anyone's guess.
    const bool runsOut = wordEnds < (starts << 1) || (starts >> 63) != 0;
    const unsigned last = 63 - unsigned(__builtin_clzll(starts | 1));
    const unsigned length = runsOut ? last : unsigned(kBlockBytes);
    if (length == 0) return {};
    starts &= ~(std::uint64_t(runsOut) << last);
    const std::uint64_t borrowed = wordEnds - (starts << 1);
    const std::uint64_t taken = ~std::uint64_t(0) >> (64 - length);
    const std::uint64_t stops = wordEnds & ~borrowed;
    const std::uint64_t escapes = escapeStarts & starts;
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

__attribute__((target("pclmul"))) inline Groups FollowGroups(const Markup& markup,
                                                             std::uint64_t escaped,
                                                             std::uint64_t taken,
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

// The keywords as a candidate meets them: the four bytes after the backslash of a word of
// four or five bytes, read as a little-endian integer. A word of four is followed by the
// delimiter that ends it, one of four; a word of five cannot have a delimiter there, so the
// four bytes alone tell which keyword a candidate is, and how long it is. They are found by
// a perfect hash, chosen when the program is compiled, into a table that says what each
// writes over its last two bytes.
struct KeywordEntry
{
    std::uint32_t key = 0;
    // The two bytes stored `at` bytes from the backslash, of which `bits` are kept.
    std::uint16_t pair = 0;
    std::uint8_t at = 0;
    std::uint8_t bits = 0;
};

inline constexpr unsigned kKeywordHashBits = 5;
inline constexpr std::array<unsigned char, 4> kDelimiters = {' ', CR, LF, '\\'};

struct KeywordTable
{
    std::uint32_t multiplier = 0;
    std::array<KeywordEntry, 1u << kKeywordHashBits> entries{};

    constexpr unsigned Slot(std::uint32_t key) const noexcept
    {
        return (key * multiplier) >> (32 - kKeywordHashBits);
    }
};

constexpr KeywordTable MakeKeywordTable(bool singleLine) noexcept
{
    static_assert(kShortestKeyword == 4 && kLongestKeyword == 5,
                  "a candidate is known by the four bytes after its backslash");
    static_assert(kBreak.size() == 2 && kSingleLineBreak.size() == 1,
                  "a break is written over the last two bytes of its keyword");
    struct Keyword
    {
        std::uint32_t key;
        KeywordEntry entry;
    };
    std::array<Keyword, (std::size(kBreakKeywords) + 1) * kDelimiters.size()> keywords{};
    std::size_t count = 0;
    const auto add = [&](std::string_view keyword, bool isBreak) {
        const auto byte = [](char c) { return std::uint32_t(static_cast<unsigned char>(c)); };
        const std::uint16_t pair = !isBreak ? std::uint16_t(byte(kTab) << 8)
                                   : singleLine
                                       ? std::uint16_t(byte(kSingleLineBreak[0]) << 8)
                                       : std::uint16_t(byte(kBreak[0]) | byte(kBreak[1]) << 8);
        const std::uint8_t bits = isBreak && !singleLine ? 3 : 2;
        const auto at = std::uint8_t(keyword.size() - 2);
        std::uint32_t key = 0;
        for (std::size_t k = 1; k < keyword.size(); ++k)
            key |= byte(keyword[k]) << (8 * (k - 1));
        if (keyword.size() == kLongestKeyword) {
            keywords[count++] = {key, {key, pair, at, bits}};
            return;
        }
        for (const unsigned char delimiter : kDelimiters) {
            const std::uint32_t ended = key | std::uint32_t(delimiter) << 24;
            keywords[count++] = {ended, {ended, pair, at, bits}};
        }
    };
    for (const std::string_view keyword : kBreakKeywords)
        add(keyword, true);
    add(kTabKeyword, false);

    KeywordTable table;
    for (std::uint32_t multiplier = 1; multiplier < 1u << 16; multiplier += 2) {
        table = {};
        table.multiplier = multiplier;
        bool collides = false;
        for (std::size_t k = 0; k < count && !collides; ++k) {
            KeywordEntry& entry = table.entries[table.Slot(keywords[k].key)];
            collides = entry.bits != 0;
            entry = keywords[k].entry;
        }
        // An empty entry holds a key that hashes elsewhere, so that no word matches it.
        for (unsigned slot = 0; slot < table.entries.size() && !collides; ++slot)
            if (table.entries[slot].bits == 0)
                while (table.Slot(table.entries[slot].key) == slot)
                    ++table.entries[slot].key;
        if (!collides) return table;
    }
    return {};
}

inline constexpr KeywordTable kKeywordTables[2] = {MakeKeywordTable(false), MakeKeywordTable(true)};
static_assert(kKeywordTables[0].multiplier != 0 && kKeywordTables[1].multiplier != 0,
              "the keywords have a perfect hash into the table");

// The copy of a window that the gather reads, with what the words write in place of their
// last bytes, and bytes past the window for the writes that no word asks for, which go
// without a branch all the same.
struct WindowToGather
{
    // Where a keyword's write goes when the word is no keyword: past the window, never gathered.
    static constexpr unsigned kUnkeptWriteAt = kBlockBytes + 6;
    // Where the steps for a word stand when there is none: the window's last byte, where no
    // keyword or escape of a block starts (it would end past the window); the bytes they read
    // after it make neither a keyword nor a malformed escape.
    static constexpr unsigned kNoWordAt = kBlockBytes - 1;
    alignas(32) unsigned char bytes[kBlockBytes + 8];

    __attribute__((target("avx2"))) WindowToGather(__m256i low, __m256i high) noexcept
    {
        _mm256_store_si256(reinterpret_cast<__m256i*>(bytes), low);
        _mm256_store_si256(reinterpret_cast<__m256i*>(bytes + 32), high);
        // No keyword's bytes, and the digits of an escape whose value is its own fourth byte.
        std::memcpy(bytes + kBlockBytes,
                    "\0"
                    "30\0\0\0\0\0",
                    8);
    }
};

// The words that may be keywords: those with an end four or five bytes after their
// backslash (escapes are left out, only to spare their look-ups). The keyword table then
// tells them by the four bytes after the backslash, which in a keyword hold no end before
// the fourth: a shorter word never matches it, and the end five bytes on is a longest
// keyword's own, since its fifth byte is a letter.
inline std::uint64_t FindCandidates(const ControlWords& words) noexcept
{
    static_assert(kShortestKeyword == 4 && kLongestKeyword == 5);
    return words.starts & ~words.escapes & ((words.ends >> 4) | (words.ends >> 5));
}

// The first word of `rest`, or kNoWordAt when there is none.
inline unsigned FirstStart(std::uint64_t rest) noexcept
{
    return unsigned(__builtin_ctzll(rest | (std::uint64_t(1) << WindowToGather::kNoWordAt)));
}

// ProcessControlWord for the first candidate of `rest`, if any: a break or a tab written over
// the word's last bytes in `toGather`; returns the bits of the bytes written. Without a branch
// on what the word is, which is anyone's guess.
template <bool SingleLine>
inline std::uint64_t WriteKeyword(std::uint64_t rest, WindowToGather& toGather) noexcept
{
    const KeywordTable& table = kKeywordTables[SingleLine];
    const unsigned start = FirstStart(rest);
    std::uint32_t after;
    std::memcpy(&after, toGather.bytes + start + 1, sizeof after);
    const KeywordEntry entry = table.entries[table.Slot(after)];
    const bool matches = entry.key == after;
    const unsigned at = start + entry.at;
    std::memcpy(toGather.bytes + (matches ? at : WindowToGather::kUnkeptWriteAt), &entry.pair,
                sizeof entry.pair);
    return (std::uint64_t(entry.bits) & -std::uint64_t(matches)) << (at % 64);
}

// The first escape of `rest`, if any: its value written over its fourth byte; returns a
// negative number when it is not two hexadecimal digits.
inline int WriteEscape(std::uint64_t rest, WindowToGather& toGather) noexcept
{
    static_assert(kEscapePrefix.size() == 2 && kEscapeLength == 4,
                  "an escape's digits are its third and fourth bytes");
    const unsigned start = FirstStart(rest);
    const int high = kHexDigits.value[toGather.bytes[start + 2]];
    const int low = kHexDigits.value[toGather.bytes[start + 3]];
    toGather.bytes[start + kEscapeLength - 1] = static_cast<unsigned char>(high * 16 + low);
    return high | low;
}

// What the words of a block write: the bytes of `toGather` written, a bit a byte, and whether
// an escape was not two hexadecimal digits, which leaves the block to the rules. The first
// keyword and the first two escapes of a block are written without a loop (a block seldom
// has more), so that how many there are costs no mispredicted branch.
struct Written
{
    std::uint64_t bytes;
    bool badEscape;
};

template <bool SingleLine>
inline Written WriteKeywordsAndEscapes(const ControlWords& words, WindowToGather& toGather) noexcept
{
    std::uint64_t rest = FindCandidates(words);
    std::uint64_t written = WriteKeyword<SingleLine>(rest, toGather);
    for (rest &= rest - 1; rest != 0; rest &= rest - 1)
        written |= WriteKeyword<SingleLine>(rest, toGather);

    rest = words.escapes;
    int digits = WriteEscape(rest, toGather);
    rest &= rest - 1;
    digits |= WriteEscape(rest, toGather);
    for (rest &= rest - 1; rest != 0; rest &= rest - 1)
        digits |= WriteEscape(rest, toGather);
    written |= words.escapes << (kEscapeLength - 1);
    return {written, digits < 0};
}

// The gather's shuffles for the second piece of 8 in 16 bytes: those of kGather, eight on.
inline constexpr auto kGatherHigh = [] {
    auto table = kGather;
    for (std::uint64_t& shuffle : table.shuffle)
        shuffle += 0x0808080808080808;
    return table;
}();

// Writes the bytes of `toGather` that `kept` marks at `out`, in pieces of 8 gathered two at a
// time by one shuffle of 16 bytes; returns the cursor past them.
__attribute__((target("avx2,popcnt"))) inline char*
GatherKept(const unsigned char* toGather, std::uint64_t kept, char* out) noexcept
{
    for (unsigned piece = 0; piece < kBlockBytes; piece += 16) {
        const unsigned first = unsigned(kept >> piece) & 0xFF;
        const unsigned second = unsigned(kept >> (piece + 8)) & 0xFF;
        const __m128i bytesOfPieces =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(toGather + piece));
        const __m128d firstGather = _mm_castsi128_pd(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kGather.shuffle[first])));
        const __m128i gather = _mm_castpd_si128(_mm_loadh_pd(
            firstGather, reinterpret_cast<const double*>(&kGatherHigh.shuffle[second])));
        const __m128i gathered = _mm_shuffle_epi8(bytesOfPieces, gather);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), gathered);
        out += __builtin_popcount(first);
        const auto secondBytes = std::uint64_t(_mm_extract_epi64(gathered, 1));
        std::memcpy(out, &secondBytes, sizeof secondBytes);
        out += __builtin_popcount(second);
    }
    return out;
}

// Takes the bytes from `i`, outside a control word, after `prevChar`: gives exactly what
// Step gives byte by byte, or leaves the block to it (see the top of this file).
template <bool SingleLine>
__attribute__((target("avx2,popcnt,bmi,pclmul"))) inline Block
TakeBlock(const unsigned char* bytes, std::size_t i, char* out, std::int64_t depth,
          unsigned char prevChar) noexcept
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
    // The words are written first: the gather reads what they write, which its loads wait
    // for (they cannot take a few bytes from a store and the rest from another), and the
    // groups are followed meanwhile.
    WindowToGather toGather(low, high);
    const Written written = WriteKeywordsAndEscapes<SingleLine>(words, toGather);
    if (written.badEscape) return {BlockResult::LeftToRules, i, out, depth};
    const Groups groups = FollowGroups(markup, escaped, words.taken, depth);
    if (!groups.followed) return {BlockResult::LeftToRules, i, out, depth};
    const std::uint64_t copied = CopiedBytes(markup, words, groups);
    const std::int64_t depthAtEnd =
        groups.base + std::int64_t((groups.inside >> (words.length - 1)) & 1);
    out = GatherKept(toGather.bytes, copied | written.bytes, out);
    return {BlockResult::Taken, i + words.length, out, depthAtEnd};
}

// Takes blocks from `i` one after another while the block path takes them; the result is that
// of the block it stopped at (Taken when it stopped for lack of source), with the cursor past
// the blocks taken.
template <bool SingleLine>
__attribute__((target("avx2,popcnt,bmi,pclmul"))) inline Block
TakeBlocks(const unsigned char* bytes, std::size_t i, std::size_t size, char* out,
           std::int64_t depth, unsigned char prevChar) noexcept
{
    Block block{BlockResult::Taken, i, out, depth};
    while (size - block.next >= kBlockBytes) {
        block = TakeBlock<SingleLine>(bytes, block.next, block.out, block.depth, prevChar);
        if (block.result != BlockResult::Taken) break;
        prevChar = bytes[block.next - 1];
    }
    return block;
}

} // namespace conversion

#endif
