// The dispatcher: walks the source taking, at each point, what the fastest path that this
// processor has can take (a block of markup, a run of ordinary bytes, a whole control word),
// and passes each byte the fast paths leave to the literal step. The block path is compiled
// for AVX2 into a scan of its own, taken when the processor has it, checked at each call;
// so is the look ahead for a malformed escape.
#include "Scan.h"

#include "BlockPath.h"
#include "Converter.h"
#include "RunPath.h"
#include "VectorPaths.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if RTFPRISM_SSE2
#include <emmintrin.h>
#endif

namespace conversion {
namespace {

// Where the scan stands. The hot state lives here, apart from the converter, while the fast
// paths run: output goes through a char pointer, which the compiler must assume may alias
// any member of the converter, so the converter is touched only around Step.
struct Cursor
{
    std::size_t at;
    char* out;
    unsigned char prevChar;
    std::int64_t depth;
    // After a block left to the literal rules, the next 64 bytes go by them too.
    std::size_t blocksFrom;
};

// One scan of one source: the steps of its loop, each taking what it can at the cursor.
class Scanner
{
public:
    Scanner(Converter& converter, std::string_view source) noexcept
        : converter_(converter), bytes_(reinterpret_cast<const unsigned char*>(source.data())),
          size_(source.size())
    {
    }

    // The scan itself; `Blocks` takes markup through TakeBlock.
    template <bool Blocks> [[gnu::always_inline]] inline bool Run() noexcept;

private:
    // Takes the blocks of markup from the cursor, one after another; false when the block path
    // stops at a place it leaves to the runs and the rules (having taken blocks or not).
    [[gnu::always_inline]] inline bool TakeBlockAt(Cursor& cursor) const noexcept;

    // Copies or skips the ordinary bytes at the cursor, up to the next byte that the rules
    // must look at.
    [[gnu::always_inline]] inline void TakeRun(Cursor& cursor) const noexcept;

    // Takes the byte at the cursor, which a run stopped at, in the common cases of Step
    // outside a control word after a byte that is not a backslash: a control word in a
    // common form, a brace, or CR and LF. False leaves it to Step.
    [[gnu::always_inline]] inline bool TakeMarkup(Cursor& cursor) const noexcept;

    // Inside a control word as long as the longest keyword, an escape has ended at its
    // fourth byte and a further byte makes every keyword miss: bytes up to the next
    // delimiter or brace join it without effect.
    [[gnu::always_inline]] inline void SkipRestOfLongControlWord(Cursor& cursor) noexcept;

    // Runs Step on the byte at the cursor, with the converter's state brought up to date.
    [[gnu::always_inline]] inline bool StepAt(Cursor& cursor) noexcept;

    Converter& converter_;
    const unsigned char* const bytes_;
    const std::size_t size_;
};

bool Scanner::TakeBlockAt(Cursor& cursor) const noexcept
{
#if RTFPRISM_BLOCKS
    if (cursor.at < cursor.blocksFrom || size_ - cursor.at < kBlockBytes) return false;
    const Block block =
        converter_.SingleLine
            ? TakeBlocks<true>(bytes_, cursor.at, size_, cursor.out, cursor.depth, cursor.prevChar)
            : TakeBlocks<false>(bytes_, cursor.at, size_, cursor.out, cursor.depth,
                                cursor.prevChar);
    if (block.result == BlockResult::LeftToRules) cursor.blocksFrom = block.next + kBlockBytes;
    if (block.next == cursor.at) return false;
    cursor.at = block.next;
    cursor.out = block.out;
    cursor.depth = block.depth;
    cursor.prevChar = bytes_[cursor.at - 1];
    return block.result == BlockResult::Taken;
#else
    (void)cursor;
    return false;
#endif
}

void Scanner::TakeRun(Cursor& cursor) const noexcept
{
    const std::size_t next =
        cursor.depth == 1
            ? TakeOrdinaryRun<true>(bytes_, cursor.at, size_, true, cursor.out)
            : TakeOrdinaryRun<false>(bytes_, cursor.at, size_, cursor.depth <= 0, cursor.out);
    // Runs are often empty (a brace or a control word right after another): no branch on that.
    cursor.prevChar = next > cursor.at ? bytes_[next - 1] : cursor.prevChar;
    cursor.at = next;
}

bool Scanner::TakeMarkup(Cursor& cursor) const noexcept
{
    if (cursor.prevChar == '\\') return false;
    const bool singleLine = converter_.SingleLine;
    const unsigned char c = bytes_[cursor.at];
    if (c == '\\')
        return TakeControlWord(bytes_, size_, singleLine, cursor.at, cursor.out, cursor.prevChar);
    if (c == '{' || c == '}') {
        cursor.depth += c == '{' ? 1 : -1;
        cursor.prevChar = c;
        ++cursor.at;
        // A group mostly opens with a control word.
        if (cursor.at < size_ && bytes_[cursor.at] == '\\')
            TakeControlWord(bytes_, size_, singleLine, cursor.at, cursor.out, cursor.prevChar);
        return true;
    }
    // CR or LF: copied only at depth 0 or less.
    if (cursor.depth <= 0) *cursor.out++ = char(c);
    cursor.prevChar = c;
    ++cursor.at;
    return true;
}

void Scanner::SkipRestOfLongControlWord(Cursor& cursor) noexcept
{
    if (converter_.ControlWordLength < std::max(kLongestKeyword, kEscapeLength)) return;
    const std::size_t next = SkipLongControlWord(bytes_, cursor.at, size_);
    if (next == cursor.at) return;
    converter_.ControlWordLength += next - cursor.at;
    cursor.prevChar = bytes_[next - 1];
    cursor.at = next;
}

bool Scanner::StepAt(Cursor& cursor) noexcept
{
    converter_.Output = cursor.out;
    converter_.PrevChar = cursor.prevChar;
    converter_.GroupDepth = cursor.depth;
    const bool going = converter_.Step(bytes_[cursor.at]);
    cursor.out = converter_.Output;
    cursor.prevChar = converter_.PrevChar;
    cursor.depth = converter_.GroupDepth;
    ++cursor.at;
    return going;
}

template <bool Blocks> bool Scanner::Run() noexcept
{
    Cursor cursor{0, converter_.Output, converter_.PrevChar, converter_.GroupDepth, 0};
    bool finished = true;
    while (cursor.at < size_) {
        if (!converter_.InControlWord) {
            if (Blocks && TakeBlockAt(cursor)) continue;
            TakeRun(cursor);
            if (cursor.at == size_) break;
            if (TakeMarkup(cursor)) continue;
        } else {
            SkipRestOfLongControlWord(cursor);
            if (cursor.at == size_) break;
        }
        if (!StepAt(cursor)) {
            finished = false;
            break;
        }
    }
    // The whole state goes back to the converter, so that a further scan can go on from here.
    converter_.Output = cursor.out;
    converter_.PrevChar = cursor.prevChar;
    converter_.GroupDepth = cursor.depth;
    FinishRunStores();
    return finished;
}

// The scanner is a local of the scan, so that its fields stay in registers: nothing else
// sees its address.
template <bool Blocks> inline bool ScanWith(Converter& converter, std::string_view source) noexcept
{
    Scanner scanner(converter, source);
    return scanner.Run<Blocks>();
}

#if RTFPRISM_BLOCKS
// The scan compiled for AVX2, with the block path inlined into it.
__attribute__((target("avx2,popcnt,bmi,pclmul"), flatten)) bool
ScanWithBlocks(Converter& converter, std::string_view source) noexcept
{
    return ScanWith<true>(converter, source);
}
#endif

} // namespace

namespace {

// Whether the apostrophe at `at` (a byte after the first, two before the end) makes, with the
// backslash before it and the two bytes after it, a malformed escape that the scan stops at.
bool StopsAtApostrophe(const unsigned char* bytes, std::size_t at) noexcept
{
    static_assert(kEscapePrefix.size() == 2 && kEscapeLength == 4);
    const auto endsWord = [](unsigned char c) {
        return c == ' ' || c == CR || c == LF || c == '\\';
    };
    const std::size_t backslash = at - 1;
    // A backslash after a backslash is literal; otherwise it starts a control word.
    if (bytes[backslash] != '\\' || (backslash > 0 && bytes[backslash - 1] == '\\')) return false;
    const unsigned char third = bytes[at + 1];
    const unsigned char fourth = bytes[at + 2];
    // A delimiter ends the word before its fourth byte; braces join it.
    if (endsWord(third) || endsWord(fourth)) return false;
    return HexDigitValue(third) < 0 || (fourth != 0 && HexDigitValue(fourth) < 0);
}

#if RTFPRISM_SSE2
// The bytes of `x` from `low` to `high`.
inline __m128i InRange(__m128i x, char low, char high) noexcept
{
    const __m128i above = _mm_sub_epi8(x, _mm_set1_epi8(low));
    return _mm_cmpeq_epi8(_mm_min_epu8(above, _mm_set1_epi8(char(high - low))), above);
}

inline __m128i IsHexDigit(__m128i x) noexcept
{
    return _mm_or_si128(InRange(x, '0', '9'),
                        InRange(_mm_or_si128(x, _mm_set1_epi8(0x20)), 'a', 'f'));
}

inline __m128i EndsWord(__m128i x) noexcept
{
    return _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(x, _mm_set1_epi8('\\'))),
        _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(char(CR))),
                     _mm_cmpeq_epi8(x, _mm_set1_epi8(char(LF)))));
}

// The places of the 16 from `at` (at least 2) where an apostrophe follows a backslash that
// starts a control word.
inline __m128i EscapesInSixteen(const unsigned char* bytes, std::size_t at) noexcept
{
    const auto load = [&](std::ptrdiff_t offset) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + offset));
    };
    const __m128i backslash = _mm_set1_epi8('\\');
    return _mm_andnot_si128(_mm_cmpeq_epi8(load(-2), backslash),
                            _mm_and_si128(_mm_cmpeq_epi8(load(0), _mm_set1_epi8(kEscapePrefix[1])),
                                          _mm_cmpeq_epi8(load(-1), backslash)));
}

// StopsAtApostrophe for the 16 places from `at` (at least 2, with 18 bytes after it) at once,
// given their escapes.
inline bool StopsInSixteen(const unsigned char* bytes, std::size_t at, __m128i escapes) noexcept
{
    const __m128i third = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 1));
    const __m128i fourth = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 2));
    const __m128i wellFormed =
        _mm_and_si128(IsHexDigit(third), _mm_or_si128(IsHexDigit(fourth),
                                                      _mm_cmpeq_epi8(fourth, _mm_setzero_si128())));
    const __m128i cut = _mm_or_si128(EndsWord(third), EndsWord(fourth));
    return _mm_movemask_epi8(_mm_andnot_si128(_mm_or_si128(wellFormed, cut), escapes)) != 0;
}
#endif

#if RTFPRISM_BLOCKS
// What the look ahead asks of the two bytes after an escape's apostrophe, as classes of bytes
// that a byte's two halves tell apart: each half indexes a table of 16, and a byte is of
// the classes that both its halves' entries hold.
constexpr unsigned kDecimalDigit = 1;
constexpr unsigned kHexLetter = 2;
constexpr unsigned kSpace = 4;
constexpr unsigned kLineEnd = 8;
constexpr unsigned kBackslash = 16;
constexpr unsigned kZero = 32;

constexpr unsigned ClassesOf(unsigned char c) noexcept
{
    return (c >= '0' && c <= '9' ? kDecimalDigit : 0u) |
           ((c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? kHexLetter : 0u) | (c == ' ' ? kSpace : 0u) |
           (c == CR || c == LF ? kLineEnd : 0u) | (c == '\\' ? kBackslash : 0u) |
           (c == 0 ? kZero : 0u);
}

struct HalfTables
{
    unsigned char low[16] = {};
    unsigned char high[16] = {};
};

inline constexpr HalfTables kHalfTables = [] {
    HalfTables tables;
    for (unsigned c = 0; c < 256; ++c) {
        tables.low[c & 15] |= static_cast<unsigned char>(ClassesOf(static_cast<unsigned char>(c)));
        tables.high[c >> 4] |= static_cast<unsigned char>(ClassesOf(static_cast<unsigned char>(c)));
    }
    return tables;
}();

// Every class is a set of low halves by a set of high halves, and no two mix; the digits
// are the converter's.
constexpr bool HalvesTellEveryClass() noexcept
{
    for (unsigned c = 0; c < 256; ++c) {
        const unsigned classes = ClassesOf(static_cast<unsigned char>(c));
        if ((kHalfTables.low[c & 15] & kHalfTables.high[c >> 4]) != classes ||
            ((classes & (kDecimalDigit | kHexLetter)) != 0) !=
                (HexDigitValue(static_cast<unsigned char>(c)) >= 0))
            return false;
    }
    return true;
}
static_assert(HalvesTellEveryClass());

__attribute__((target("avx2"))) inline __m256i HalfTable(const unsigned char (&table)[16]) noexcept
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table)));
}

// The classes of each of the 32 bytes at `bytes`.
__attribute__((target("avx2"))) inline __m256i ClassesOf32(const unsigned char* bytes) noexcept
{
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    return _mm256_and_si256(
        _mm256_shuffle_epi8(HalfTable(kHalfTables.low), _mm256_and_si256(x, nibble)),
        _mm256_shuffle_epi8(HalfTable(kHalfTables.high),
                            _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble)));
}

// All ones in each of the 32 bytes at `bytes` that equals `c`.
__attribute__((target("avx2"))) inline __m256i Equal32(const unsigned char* bytes, char c) noexcept
{
    return _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes)),
                             _mm256_set1_epi8(c));
}

// All ones in each byte that is of none of the classes `wanted`.
__attribute__((target("avx2"))) inline __m256i OfNone(__m256i classes, unsigned wanted) noexcept
{
    return _mm256_cmpeq_epi8(_mm256_and_si256(classes, _mm256_set1_epi8(char(wanted))),
                             _mm256_setzero_si256());
}

// StopsAtApostrophe for the 32 places from `at` (at least 2, with 34 bytes after it) at once:
// a byte for each, all ones where the scan stops.
__attribute__((target("avx2"))) inline __m256i StopsIn32(const unsigned char* bytes,
                                                         std::size_t at) noexcept
{
    const unsigned char* const apostrophes = bytes + at;
    const __m256i escapes = _mm256_andnot_si256(
        Equal32(apostrophes - 2, '\\'),
        _mm256_and_si256(Equal32(apostrophes, kEscapePrefix[1]), Equal32(apostrophes - 1, '\\')));
    const __m256i third = ClassesOf32(apostrophes + 1);
    const __m256i fourth = ClassesOf32(apostrophes + 2);
    // A delimiter in either place ends the word before the escape; otherwise two hexadecimal
    // digits, or one and a zero byte, make it well formed.
    const __m256i notCut = OfNone(_mm256_or_si256(third, fourth), kSpace | kLineEnd | kBackslash);
    const __m256i malformed = _mm256_or_si256(OfNone(third, kDecimalDigit | kHexLetter),
                                              OfNone(fourth, kDecimalDigit | kHexLetter | kZero));
    return _mm256_and_si256(escapes, _mm256_and_si256(notCut, malformed));
}

// The look ahead 64 places at a time from `at` (at least 2), while 66 bytes remain; true when
// the scan stops at one of them, and `at` is left where the rest begins.
__attribute__((target("avx2"))) bool StopsInSixtyFours(const unsigned char* bytes, std::size_t size,
                                                       std::size_t& at) noexcept
{
    for (; at + 66 <= size; at += 64) {
        const __m256i stops = _mm256_or_si256(StopsIn32(bytes, at), StopsIn32(bytes, at + 32));
        if (!_mm256_testz_si256(stops, stops)) return true;
    }
    return false;
}
#endif

} // namespace

bool StopsAtOrAfter(std::string_view source, std::size_t from) noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(source.data());
    const std::size_t size = source.size();
    // The escape's apostrophe, one byte after its backslash, with its two digits after it.
    std::size_t at = from + 1;
#if RTFPRISM_SSE2
    for (; at < 2 && at + 2 < size; ++at)
        if (bytes[at] == kEscapePrefix[1] && StopsAtApostrophe(bytes, at)) return true;
#if RTFPRISM_BLOCKS
    if (HaveBlockInstructions() && at >= 2 && StopsInSixtyFours(bytes, size, at)) return true;
#endif
    // Most stretches of 64 bytes hold no escape at all: one test rules them out.
    for (; at + 66 <= size; at += 64) {
        const __m128i escapes[4] = {EscapesInSixteen(bytes, at), EscapesInSixteen(bytes, at + 16),
                                    EscapesInSixteen(bytes, at + 32),
                                    EscapesInSixteen(bytes, at + 48)};
        const __m128i any = _mm_or_si128(_mm_or_si128(escapes[0], escapes[1]),
                                         _mm_or_si128(escapes[2], escapes[3]));
        if (_mm_movemask_epi8(any) == 0) continue;
        for (std::size_t k = 0; k < 4; ++k)
            if (StopsInSixteen(bytes, at + 16 * k, escapes[k])) return true;
    }
    for (; at + 18 <= size; at += 16)
        if (StopsInSixteen(bytes, at, EscapesInSixteen(bytes, at))) return true;
#endif
    for (; at + 2 < size; ++at)
        if (bytes[at] == kEscapePrefix[1] && StopsAtApostrophe(bytes, at)) return true;
    return false;
}

bool Scan(Converter& converter, std::string_view source) noexcept
{
#if RTFPRISM_BLOCKS
    if (HaveBlockInstructions()) return ScanWithBlocks(converter, source);
#endif
    return ScanWith<false>(converter, source);
}

} // namespace conversion
