// The conversion in pieces: the scan runs over the source a piece at a time into a buffer
// that is reused, and the finishing steps (the trailing trim, the leading trim, the cut) are
// applied as the bytes go by. The literal order of the rules is: scan everything, then, unless
// a malformed escape stopped the scan, trim the control bytes from the end, the blanks from the
// start, and cut to MaxLen and "...". Streamed, that becomes:
//  - control bytes are held back until a byte that the trailing trim keeps follows them, and
//    dropped at the end;
//  - blanks at the start, and bytes past MaxLen, go one way if the scan will stop and the other
//    if it will not: the rest of the source is looked at for a malformed escape at that point.
#include "PlainTextPieces.h"

#include "Converter.h"
#include "FixedTexts.h"
#include "Scan.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>

namespace conversion {
namespace {

// The length of `bytes` without the control bytes at its end.
std::size_t KeptByTrailingTrim(const char* bytes, std::size_t size) noexcept
{
    while (size > 0 && IsControl(bytes[size - 1]))
        --size;
    return size;
}

// Where a piece of the scan began: the converter's state before it, its first source byte
// and the number of bytes the scan had made until then.
struct PieceStart
{
    Converter converter;
    std::size_t source;
    std::uint64_t made;
};

class Conversion
{
public:
    Conversion(std::string_view source, bool singleLine, std::int32_t maxLen, PieceWriter& writer,
               std::size_t pieceBytes, char* buffer, char* scratch) noexcept
        : source_(source), converter_(singleLine, buffer), writer_(writer), pieceBytes_(pieceBytes),
          limit_(maxLen > 0 ? std::uint64_t(maxLen) : std::numeric_limits<std::uint64_t>::max()),
          buffer_(buffer), scratch_(scratch)
    {
    }

    bool Run() noexcept;

    // Bytes held back at the buffer's start; the scan writes after them.
    static std::size_t HeldCapacity(std::size_t pieceBytes) noexcept { return pieceBytes; }
    // What one piece's scan may write.
    static std::size_t ScanCapacity(std::size_t pieceBytes) noexcept
    {
        return pieceBytes + kCarriedOutput + kOutputSlack;
    }

private:
    enum class Mode
    {
        // Nothing made yet.
        NothingYet,
        // The text began with a byte that no trim removes; no late decision taken yet.
        Undecided,
        // A malformed escape lies ahead: every byte stands as it is made.
        AsMade,
        // The scan will end normally: the trims and the cut apply.
        Finishing,
        // The cut is written: nothing follows.
        Cut
    };

    // The bytes that the scan made of the piece that began at `piece_`.
    bool Take(char* bytes, std::size_t size) noexcept;
    // The same past the leading blanks.
    bool TakeText(char* bytes, std::size_t size) noexcept;
    // Holds back the bytes after those written, in the run of control bytes at the end.
    void Hold(char* bytes, std::size_t size) noexcept;
    // Writes the run held back, made again from its beginning when the buffer could not keep it.
    bool WriteHeld() noexcept;
    bool MakeAgain(std::uint64_t from, std::uint64_t to) noexcept;
    // Whether a malformed escape stops the scan in this piece or after it.
    bool StopsAhead() noexcept;
    bool Write(const char* bytes, std::size_t size) noexcept
    {
        return size == 0 || writer_.Write(std::string_view(bytes, size));
    }

    const std::string_view source_;
    Converter converter_;
    PieceWriter& writer_;
    const std::size_t pieceBytes_;
    const std::uint64_t limit_;
    char* const buffer_;
    char* const scratch_;

    Mode mode_ = Mode::NothingYet;
    bool leading_ = false;
    // The bytes of the text kept so far, written or held (the cut counts them).
    std::uint64_t taken_ = 0;

    // The piece being taken: where it began, where its bytes are, whether the scan stopped in it.
    std::optional<PieceStart> piece_;
    const char* pieceBytesAt_ = nullptr;
    bool stoppedInPiece_ = false;

    // The run held back: its length, how much of it the buffer holds, where it began.
    std::uint64_t heldCount_ = 0;
    std::size_t held_ = 0;
    bool heldOverflowed_ = false;
    std::optional<PieceStart> heldFrom_;
    std::uint64_t heldFirst_ = 0;
};

bool Conversion::Run() noexcept
{
    std::uint64_t made = 0;
    std::size_t read = 0;
    for (std::size_t at = 0; at < source_.size() && mode_ != Mode::Cut;) {
        const std::size_t size = std::min(pieceBytes_, source_.size() - at);
        piece_.emplace(PieceStart{converter_, at, made});
        char* const out = buffer_ + held_;
        converter_.Output = out;
        stoppedInPiece_ = !Scan(converter_, source_.substr(at, size));
        at += size;
        const auto count = std::size_t(converter_.Output - out);
        pieceBytesAt_ = out;
        if (!Take(out, count)) return false;
        made += count;
        if (at - read >= kSourceReadBytes || at == source_.size()) {
            writer_.SourceRead(read, at);
            read = at;
        }
        if (stoppedInPiece_) {
            // The conversion ends here, as it stands: what was held back stays.
            return mode_ == Mode::Cut || WriteHeld();
        }
    }
    // A normal end: the control bytes held back are the trailing trim's.
    return true;
}

bool Conversion::Take(char* bytes, std::size_t size) noexcept
{
    if (size == 0 || mode_ == Mode::Cut) return true;
    if (mode_ == Mode::NothingYet) {
        if (!IsBlank(bytes[0])) {
            mode_ = Mode::Undecided;
        } else {
            // Whether the blanks at the start stay depends on the end.
            mode_ = StopsAhead() ? Mode::AsMade : Mode::Finishing;
            leading_ = mode_ == Mode::Finishing;
        }
    }
    if (mode_ == Mode::AsMade) return Write(bytes, size);
    if (leading_) {
        std::size_t blanks = 0;
        while (blanks < size && IsBlank(bytes[blanks]))
            ++blanks;
        if (blanks == size) return true;
        leading_ = false;
        bytes += blanks;
        size -= blanks;
    }
    return TakeText(bytes, size);
}

bool Conversion::TakeText(char* bytes, std::size_t size) noexcept
{
    const std::uint64_t room = limit_ - taken_;
    const std::size_t inLimit = room < size ? std::size_t(room) : size;
    const std::size_t kept = KeptByTrailingTrim(bytes, inLimit);
    if (kept > 0) {
        if (!WriteHeld() || !Write(bytes, kept)) return false;
    }
    Hold(bytes + kept, inLimit - kept);
    taken_ += inLimit;
    if (inLimit == size) return true;

    // The text is longer than MaxLen.
    char* const past = bytes + inLimit;
    const std::size_t pastSize = size - inLimit;
    if (mode_ == Mode::Undecided) {
        if (StopsAhead()) {
            // Then nothing is cut: every byte stands.
            mode_ = Mode::AsMade;
            return WriteHeld() && Write(past, pastSize);
        }
        mode_ = Mode::Finishing;
    }
    // Control bytes past the limit are cut or trimmed, whichever comes; any other byte cuts.
    if (KeptByTrailingTrim(past, pastSize) == 0) return true;
    mode_ = Mode::Cut;
    return WriteHeld() && Write(kEllipsis.data(), kEllipsis.size());
}

void Conversion::Hold(char* bytes, std::size_t size) noexcept
{
    if (size == 0) return;
    if (heldCount_ == 0) {
        heldFrom_.emplace(*piece_);
        heldFirst_ = piece_->made + std::uint64_t(bytes - pieceBytesAt_);
    }
    heldCount_ += size;
    if (heldOverflowed_) return;
    if (held_ + size > HeldCapacity(pieceBytes_)) {
        // Made again from where the run began, if it comes to be written.
        heldOverflowed_ = true;
        held_ = 0;
        return;
    }
    if (bytes != buffer_ + held_) std::memmove(buffer_ + held_, bytes, size);
    held_ += size;
}

bool Conversion::WriteHeld() noexcept
{
    if (heldCount_ == 0) return true;
    const bool written =
        heldOverflowed_ ? MakeAgain(heldFirst_, heldFirst_ + heldCount_) : Write(buffer_, held_);
    heldCount_ = 0;
    held_ = 0;
    heldOverflowed_ = false;
    return written;
}

bool Conversion::MakeAgain(std::uint64_t from, std::uint64_t to) noexcept
{
    // The scan gives the same bytes however its source is cut into pieces, and it did not stop
    // in these, or the run would not be held.
    Converter again = heldFrom_->converter;
    std::size_t at = heldFrom_->source;
    std::uint64_t made = heldFrom_->made;
    while (made < to && at < source_.size()) {
        const std::size_t size = std::min(pieceBytes_, source_.size() - at);
        again.Output = scratch_;
        Scan(again, source_.substr(at, size));
        at += size;
        const auto count = std::size_t(again.Output - scratch_);
        const std::uint64_t first = std::max(made, from);
        const std::uint64_t last = std::min(made + count, to);
        if (first < last && !Write(scratch_ + (first - made), std::size_t(last - first)))
            return false;
        made += count;
    }
    return true;
}

bool Conversion::StopsAhead() noexcept
{
    if (stoppedInPiece_) return true;
    // Every escape that ended inside the piece was decoded by the scan; one that began in its
    // last three bytes may still be malformed.
    const std::size_t end = piece_->source + std::min(pieceBytes_, source_.size() - piece_->source);
    // Looked at a stretch at a time, each told to the writer as gone through.
    static_assert(kEscapeLength == 4, "a backslash's escape ends three bytes after it");
    for (std::size_t from = end >= 3 ? end - 3 : 0; from < source_.size();
         from += kSourceReadBytes) {
        const std::size_t through = std::min(source_.size(), from + kSourceReadBytes + 3);
        const bool stops = StopsAtOrAfter(source_.substr(0, through), from);
        writer_.SourceRead(from, through);
        if (stops) return true;
    }
    return false;
}

} // namespace

PiecesResult RtfToPlainTextInPieces(std::string_view Source, bool SingleLine, std::int32_t MaxLen,
                                    PieceWriter& writer, std::size_t sourcePieceBytes) noexcept
{
    const std::size_t pieceBytes = std::max<std::size_t>(sourcePieceBytes, 1);
    const std::unique_ptr<char[]> buffer(
        new (std::nothrow) char[Conversion::HeldCapacity(pieceBytes) +
                                Conversion::ScanCapacity(pieceBytes)]);
    const std::unique_ptr<char[]> scratch(
        new (std::nothrow) char[Conversion::ScanCapacity(pieceBytes)]);
    if (buffer == nullptr || scratch == nullptr) return PiecesResult::OutOfMemory;
    Conversion conversion(Source, SingleLine, MaxLen, writer, pieceBytes, buffer.get(),
                          scratch.get());
    return conversion.Run() ? PiecesResult::Written : PiecesResult::WriterFailed;
}

} // namespace conversion
