// The dispatcher: walks the source taking, at each point, what the fastest path that this
// processor has can take (a block of markup, a run of ordinary bytes, a whole control word),
// and passes each byte the fast paths leave to the literal step. The block path is compiled
// for AVX2 into a scan of its own, taken when the processor has it, checked at each call.
#include "Scan.h"

#include "BlockPath.h"
#include "Converter.h"
#include "RunPath.h"
#include "VectorPaths.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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
    // Takes a block of markup at the cursor; false when the block path leaves it.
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
    if (cursor.at < cursor.blocksFrom || size_ - cursor.at < kBlockReach) return false;
    const Block block = TakeBlock(bytes_, cursor.at, cursor.out, cursor.depth, cursor.prevChar,
                                  converter_.SingleLine);
    if (block.result == BlockResult::LeftToRules) cursor.blocksFrom = cursor.at + kBlockBytes;
    if (block.result != BlockResult::Taken) return false;
    cursor.at = block.next;
    cursor.out = block.out;
    cursor.depth = block.depth;
    cursor.prevChar = bytes_[cursor.at - 1];
    return true;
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
__attribute__((target("avx2,popcnt,bmi"), flatten)) bool
ScanWithBlocks(Converter& converter, std::string_view source) noexcept
{
    return ScanWith<true>(converter, source);
}
#endif

} // namespace

bool StopsAtOrAfter(std::string_view source, std::size_t from) noexcept
{
    static_assert(kEscapePrefix.size() == 2 && kEscapeLength == 4);
    const auto* bytes = reinterpret_cast<const unsigned char*>(source.data());
    const std::size_t size = source.size();
    const auto endsWord = [](unsigned char c) {
        return c == ' ' || c == CR || c == LF || c == '\\';
    };
    // The escape's apostrophe, one byte after its backslash.
    for (std::size_t at = from + 1; at + 2 < size;) {
        const void* found = std::memchr(bytes + at, kEscapePrefix[1], size - 2 - at);
        if (found == nullptr) return false;
        const auto apostrophe = std::size_t(static_cast<const unsigned char*>(found) - bytes);
        at = apostrophe + 1;
        const std::size_t backslash = apostrophe - 1;
        // A backslash after a backslash is literal; otherwise it starts a control word.
        if (bytes[backslash] != '\\' || (backslash > 0 && bytes[backslash - 1] == '\\')) continue;
        const unsigned char third = bytes[apostrophe + 1];
        const unsigned char fourth = bytes[apostrophe + 2];
        // A delimiter ends the word before its fourth byte; braces join it.
        if (endsWord(third) || endsWord(fourth)) continue;
        if (HexDigitValue(third) < 0 || (fourth != 0 && HexDigitValue(fourth) < 0)) return true;
    }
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
