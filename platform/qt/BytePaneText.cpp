#include "BytePaneText.h"

#include <algorithm>
#include <cstring>
#include <ranges>

namespace {

// What a gap that an edit outgrows grows to beyond the edit: a large text is copied whole
// as it grows, so not at every few keys.
constexpr std::size_t kGapGrowth = std::size_t(1) << 20;

} // namespace

void BytePaneText::Assign(std::string bytes)
{
    buffer_ = std::move(bytes);
    gapStart_ = buffer_.size();
    gapLength_ = 0;
    // A fresh index, so that a large text's goes back to the system with its bytes.
    std::vector<std::size_t> starts;
    IndexLines(0, buffer_.size(), starts);
    starts_ = std::move(starts);
    shiftFrom_ = starts_.size();
    shift_ = 0;
    continuations_ = ContinuationsIn(1, starts_.size());
}

std::array<std::string_view, 2> BytePaneText::Runs(std::size_t from, std::size_t to) const noexcept
{
    const std::string_view buffer(buffer_);
    const std::size_t split = std::clamp(gapStart_, from, to);
    return {buffer.substr(from, split - from), buffer.substr(split + gapLength_, to - split)};
}

std::string BytePaneText::Copy(std::size_t from, std::size_t to) const
{
    const auto [before, after] = Runs(from, to);
    std::string bytes;
    bytes.reserve(to - from);
    bytes.append(before).append(after);
    return bytes;
}

bool BytePaneText::Equals(std::string_view bytes) const noexcept
{
    const auto [before, after] = Runs(0, Size());
    return bytes.size() == Size() && bytes.starts_with(before) && bytes.ends_with(after);
}

void BytePaneText::IndexLines(std::size_t from, std::size_t to,
                              std::vector<std::size_t>& starts) const
{
    const std::string_view bytes = Runs(from, to)[0];
    std::size_t start = 0;
    for (;;) {
        const void* found = std::memchr(bytes.data() + start, '\r', bytes.size() - start);
        const std::size_t end =
            found ? std::size_t(static_cast<const char*>(found) - bytes.data()) : bytes.size();
        starts.push_back(from + start);
        std::string_view rest = bytes.substr(start, end - start);
        while (rest.size() > kLongestPiece) {
            const std::size_t length = PieceLength(rest);
            rest.remove_prefix(length);
            starts.push_back(from + std::size_t(rest.data() - bytes.data()));
        }
        if (end == bytes.size()) return;
        start = end + 2; // the CR LF
    }
}

std::vector<std::size_t> BytePaneText::ContinuationsIn(std::size_t first, std::size_t end) const
{
    std::vector<std::size_t> continuations;
    for (std::size_t piece = first; piece < end; ++piece)
        if (!StartsLine(piece)) continuations.push_back(piece);
    return continuations;
}

std::size_t BytePaneText::PieceEnd(std::size_t piece) const noexcept
{
    if (piece + 1 == starts_.size()) return Size();
    const std::size_t next = PieceStart(piece + 1);
    return StartsLine(piece + 1) ? next - 2 : next;
}

std::string_view BytePaneText::PieceBytes(std::size_t piece) const noexcept
{
    const auto [before, after] = Runs(PieceStart(piece), PieceEnd(piece));
    return before.empty() ? after : before;
}

bool BytePaneText::StartsLine(std::size_t piece) const noexcept
{
    return piece == 0 || At(PieceStart(piece) - 1) == '\n';
}

std::size_t BytePaneText::PieceAt(std::size_t position) const noexcept
{
    // The last piece that starts at or before the position, by halving (the pieces' starts
    // rise, and the first is 0).
    std::size_t low = 0;
    std::size_t high = starts_.size();
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        if (PieceStart(middle) <= position)
            low = middle;
        else
            high = middle;
    }
    return low;
}

std::size_t BytePaneText::FirstPieceOfLine(std::size_t piece) const noexcept
{
    while (!StartsLine(piece))
        --piece;
    return piece;
}

std::size_t BytePaneText::LastPieceOfLine(std::size_t piece) const noexcept
{
    while (piece + 1 < starts_.size() && !StartsLine(piece + 1))
        ++piece;
    return piece;
}

std::size_t BytePaneText::LongestPiece() const noexcept
{
    std::size_t longest = 0;
    for (std::size_t piece = 0; piece < starts_.size(); ++piece)
        longest = std::max(longest, PieceEnd(piece) - PieceStart(piece));
    return longest;
}

std::size_t BytePaneText::Next(std::size_t position) const noexcept
{
    if (position >= Size()) return Size();
    return position + (At(position) == '\r' ? 2 : 1);
}

std::size_t BytePaneText::Previous(std::size_t position) const noexcept
{
    if (position == 0) return 0;
    return position - (position >= 2 && At(position - 1) == '\n' ? 2 : 1);
}

std::size_t BytePaneText::Valid(std::size_t position) const noexcept
{
    position = std::min(position, Size());
    if (position > 0 && position < Size() && At(position) == '\n') --position;
    return position;
}

void BytePaneText::MoveGap(std::size_t position)
{
    char* const data = buffer_.data();
    if (position < gapStart_)
        std::memmove(data + position + gapLength_, data + position, gapStart_ - position);
    else
        std::memmove(data + gapStart_, data + gapStart_ + gapLength_, position - gapStart_);
    gapStart_ = position;
}

void BytePaneText::FillGap(std::string_view bytes)
{
    if (bytes.size() > gapLength_) {
        // A new buffer of the size it needs, as a string's own growth would double a large one.
        const auto [before, after] = Runs(0, Size());
        const std::size_t gap = bytes.size() + kGapGrowth;
        std::string grown;
        grown.reserve(before.size() + gap + after.size());
        grown.append(before).append(gap, '\0').append(after);
        buffer_ = std::move(grown);
        gapLength_ = gap;
    }
    std::memcpy(buffer_.data() + gapStart_, bytes.data(), bytes.size());
    gapStart_ += bytes.size();
    gapLength_ -= bytes.size();
}

void BytePaneText::OweShiftFrom(std::size_t piece) noexcept
{
    // Unsigned sums wrap: a shift back is a shift on by its complement.
    for (std::size_t i = shiftFrom_; i < piece; ++i)
        starts_[i] += shift_;
    for (std::size_t i = piece; i < shiftFrom_; ++i)
        starts_[i] -= shift_;
    shiftFrom_ = piece;
}

BytePaneText::Replaced BytePaneText::Replace(std::size_t from, std::size_t to,
                                             std::string_view paneText)
{
    // The lines that the edit touches are indexed again, the pieces after them moved.
    const std::size_t first = FirstPieceOfLine(PieceAt(from));
    const std::size_t last = LastPieceOfLine(PieceAt(to));
    const std::size_t regionStart = PieceStart(first);
    const std::size_t moved = paneText.size() - (to - from); // wraps when the text shrinks
    const std::size_t regionEnd = PieceEnd(last) + moved;
    MoveGap(from);
    gapLength_ += to - from;
    FillGap(paneText);
    MoveGap(regionEnd);
    std::vector<std::size_t> region;
    IndexLines(regionStart, regionEnd, region);
    // The pieces after the region owe the edit's shift, with what they owed before.
    OweShiftFrom(last + 1);
    shift_ += moved;
    const Replaced replaced{first, last + 1 - first, region.size()};
    const auto at = starts_.begin() + std::ptrdiff_t(first);
    if (replaced.added == replaced.removed)
        std::ranges::copy(region, at);
    else
        starts_.insert(starts_.erase(at, at + std::ptrdiff_t(replaced.removed)), region.begin(),
                       region.end());
    shiftFrom_ = first + region.size();
    // The continuations of the pieces replaced give way to the region's own.
    const auto begin = std::lower_bound(continuations_.begin(), continuations_.end(), first);
    const auto end = std::upper_bound(begin, continuations_.end(), last);
    const auto after = std::ptrdiff_t(replaced.added) - std::ptrdiff_t(replaced.removed);
    for (auto it = end; it != continuations_.end(); ++it)
        *it = std::size_t(std::ptrdiff_t(*it) + after);
    const std::vector<std::size_t> regionContinuations =
        ContinuationsIn(first + 1, first + region.size());
    continuations_.insert(continuations_.erase(begin, end), regionContinuations.begin(),
                          regionContinuations.end());
    return replaced;
}

std::size_t BytePaneText::BreaksBefore(std::size_t position) const noexcept
{
    // Every piece after the first starts a line, but for the few that go on with one.
    const std::size_t piece = PieceAt(position);
    const auto continued = std::upper_bound(continuations_.begin(), continuations_.end(), piece) -
                           continuations_.begin();
    return piece - std::size_t(continued);
}

std::size_t BytePaneText::CharacterOf(std::size_t position) const noexcept
{
    return position - BreaksBefore(position);
}

std::size_t BytePaneText::PositionOfCharacter(std::size_t character) const noexcept
{
    // The last piece whose start comes at or before the character.
    std::size_t low = 0;
    std::size_t high = starts_.size();
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        if (CharacterOf(PieceStart(middle)) <= character)
            low = middle;
        else
            high = middle;
    }
    const std::size_t start = PieceStart(low);
    return std::min(start + (character - CharacterOf(start)), PieceEnd(low));
}
