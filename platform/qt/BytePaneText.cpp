#include "BytePaneText.h"

#include <algorithm>
#include <cstring>

namespace {

// How far back from the longest length a piece looks for a space to end after, where word
// wrap could have broken the line anyway.
constexpr std::size_t kSpaceSearch = 512;

// The length of the first piece of a line longer than the longest piece.
std::size_t PieceLength(std::string_view line) noexcept
{
    const std::size_t searchFrom = BytePaneText::kLongestPiece - kSpaceSearch;
    const std::size_t space = line.substr(searchFrom, kSpaceSearch).rfind(' ');
    return space == std::string_view::npos ? BytePaneText::kLongestPiece : searchFrom + space + 1;
}

} // namespace

void BytePaneText::Assign(std::string bytes)
{
    bytes_ = std::move(bytes);
    // A fresh index, so that a large text's goes back to the system with its bytes.
    std::vector<std::size_t> starts;
    IndexLines(0, bytes_.size(), starts);
    starts_ = std::move(starts);
    FindContinuations();
}

void BytePaneText::IndexLines(std::size_t from, std::size_t to,
                              std::vector<std::size_t>& starts) const
{
    std::size_t start = from;
    for (;;) {
        const void* found = std::memchr(bytes_.data() + start, '\r', to - start);
        const std::size_t end =
            found ? std::size_t(static_cast<const char*>(found) - bytes_.data()) : to;
        starts.push_back(start);
        std::string_view rest(bytes_.data() + start, end - start);
        while (rest.size() > kLongestPiece) {
            const std::size_t length = PieceLength(rest);
            rest.remove_prefix(length);
            starts.push_back(std::size_t(rest.data() - bytes_.data()));
        }
        if (end == to) return;
        start = end + 2; // the CR LF
    }
}

void BytePaneText::FindContinuations()
{
    continuations_ = {};
    for (std::size_t piece = 1; piece < starts_.size(); ++piece)
        if (!StartsLine(piece)) continuations_.push_back(piece);
}

std::size_t BytePaneText::PieceEnd(std::size_t piece) const noexcept
{
    if (piece + 1 == starts_.size()) return bytes_.size();
    const std::size_t next = starts_[piece + 1];
    return StartsLine(piece + 1) ? next - 2 : next;
}

std::string_view BytePaneText::PieceBytes(std::size_t piece) const noexcept
{
    const std::size_t start = starts_[piece];
    return std::string_view(bytes_).substr(start, PieceEnd(piece) - start);
}

bool BytePaneText::StartsLine(std::size_t piece) const noexcept
{
    return piece == 0 || bytes_[starts_[piece] - 1] == '\n';
}

std::size_t BytePaneText::PieceAt(std::size_t position) const noexcept
{
    return std::size_t(std::upper_bound(starts_.begin(), starts_.end(), position) -
                       starts_.begin()) -
           1;
}

std::size_t BytePaneText::LongestPiece() const noexcept
{
    std::size_t longest = 0;
    for (std::size_t piece = 0; piece < starts_.size(); ++piece)
        longest = std::max(longest, PieceEnd(piece) - starts_[piece]);
    return longest;
}

std::size_t BytePaneText::Next(std::size_t position) const noexcept
{
    if (position >= bytes_.size()) return bytes_.size();
    return position + (bytes_[position] == '\r' ? 2 : 1);
}

std::size_t BytePaneText::Previous(std::size_t position) const noexcept
{
    if (position == 0) return 0;
    return position - (position >= 2 && bytes_[position - 1] == '\n' ? 2 : 1);
}

std::size_t BytePaneText::Valid(std::size_t position) const noexcept
{
    position = std::min(position, bytes_.size());
    if (position > 0 && position < bytes_.size() && bytes_[position] == '\n') --position;
    return position;
}

BytePaneText::Replaced BytePaneText::Replace(std::size_t from, std::size_t to,
                                             std::string_view paneText)
{
    // The lines that the edit touches are indexed again, the pieces after them moved.
    std::size_t first = PieceAt(from);
    while (!StartsLine(first))
        --first;
    std::size_t last = PieceAt(to);
    while (last + 1 < starts_.size() && !StartsLine(last + 1))
        ++last;
    const std::size_t regionStart = starts_[first];
    const std::size_t regionEnd = PieceEnd(last);
    bytes_.replace(from, to - from, paneText);
    const std::ptrdiff_t moved = std::ptrdiff_t(paneText.size()) - std::ptrdiff_t(to - from);
    std::vector<std::size_t> region;
    IndexLines(regionStart, std::size_t(std::ptrdiff_t(regionEnd) + moved), region);
    for (std::size_t piece = last + 1; piece < starts_.size(); ++piece)
        starts_[piece] = std::size_t(std::ptrdiff_t(starts_[piece]) + moved);
    starts_.erase(starts_.begin() + std::ptrdiff_t(first),
                  starts_.begin() + std::ptrdiff_t(last + 1));
    starts_.insert(starts_.begin() + std::ptrdiff_t(first), region.begin(), region.end());
    // The continuations of the pieces replaced give way to the region's own.
    const Replaced replaced{first, last + 1 - first, region.size()};
    const auto begin = std::lower_bound(continuations_.begin(), continuations_.end(), first);
    const auto end = std::upper_bound(begin, continuations_.end(), last);
    const auto after = std::ptrdiff_t(replaced.added) - std::ptrdiff_t(replaced.removed);
    for (auto it = end; it != continuations_.end(); ++it)
        *it = std::size_t(std::ptrdiff_t(*it) + after);
    std::vector<std::size_t> regionContinuations;
    for (std::size_t piece = first + 1; piece < first + region.size(); ++piece)
        if (!StartsLine(piece)) regionContinuations.push_back(piece);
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
        if (CharacterOf(starts_[middle]) <= character)
            low = middle;
        else
            high = middle;
    }
    const std::size_t start = starts_[low];
    return std::min(start + (character - CharacterOf(start)), PieceEnd(low));
}
