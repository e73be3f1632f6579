#include "ReadingAhead.h"

#include <algorithm>
#include <exception>
#include <system_error>

namespace {

// The stretches kept for the thread to look at; past them the last one widens.
constexpr std::size_t kPendingStretches = 64;

} // namespace

ReadingAhead::ReadingAhead(const FileBytes& file, std::size_t aheadBytes) noexcept
    : file_(file), aheadBytes_(aheadBytes)
{
    if (!file.Mapped()) return;
    try {
        read_.reserve(kPendingStretches);
        // The first stretch, mapped on the thread while the reading starts.
        read_.push_back({0, 0, true});
        thread_ = std::thread([this] { Work(); });
    } catch (const std::exception&) {
        // Without the thread the reading maps its pages as it goes, and Read gives them back.
        read_.clear();
    }
}

ReadingAhead::~ReadingAhead()
{
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    asked_.notify_one();
    thread_.join();
}

void ReadingAhead::Read(std::size_t begin, std::size_t end) noexcept
{
    if (!thread_.joinable()) {
        file_.Release(begin, end);
        return;
    }
    bool behind = false;
    {
        const std::lock_guard lock(mutex_);
        // While the thread has not taken the stretch before, the reading gives this one back
        // itself: memory in use stays bounded however little the thread runs.
        behind = !read_.empty();
        if (read_.size() == read_.capacity()) {
            read_.back().end = std::max(read_.back().end, end);
        } else {
            read_.push_back({begin, end, behind});
        }
    }
    if (behind) {
        file_.Release(begin, end);
    } else {
        asked_.notify_one();
    }
}

void ReadingAhead::Work() noexcept
{
    std::vector<Stretch> taken;
    taken.reserve(kPendingStretches);
    // The end of the reading so far, and the pages mapped ahead of it, from mappedFrom to
    // mappedTo (a byte's page is mapped when the byte is).
    std::size_t readTo = 0;
    std::size_t mappedFrom = 0;
    std::size_t mappedTo = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            asked_.wait(lock, [this] { return stopping_ || !read_.empty(); });
            if (stopping_) return;
            taken.swap(read_);
        }
        // Pages go back first, so that memory in use never holds two stretches ahead.
        for (const Stretch& stretch : taken) {
            if (!stretch.released) file_.Release(stretch.begin, stretch.end);
            if (stretch.begin < mappedTo && stretch.end > mappedFrom)
                mappedFrom = std::min(std::max(mappedFrom, stretch.end), mappedTo);
            readTo = stretch.end;
        }
        // Only the pages not mapped yet: the others would be walked for nothing.
        const std::size_t wantedTo = readTo + aheadBytes_;
        if (mappedFrom <= readTo && readTo <= mappedTo) {
            if (mappedTo < wantedTo) file_.Populate(mappedTo, wantedTo);
            mappedTo = std::max(mappedTo, wantedTo);
        } else {
            // A reading that went back (a look ahead, then the reading itself) finds the
            // pages after it given back.
            file_.Populate(readTo, wantedTo);
            mappedTo = wantedTo;
        }
        mappedFrom = readTo;
        taken.clear();
    }
}
