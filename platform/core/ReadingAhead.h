#pragma once
// The page work of a mapped file's reading, done beside it: a thread of its own maps the
// pages a stretch ahead of where the reading stands and gives back the ones behind it, so
// that the reading itself seldom faults and never unmaps. Memory in use stays the stretch
// ahead and the stretch being read, whatever the file's size.

#include "FileReading.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

class ReadingAhead
{
public:
    // The bytes mapped ahead of the reading.
    static constexpr std::size_t kAheadBytes = 8 << 20;

    // For `file`, whose first stretch is mapped at once. Nothing for bytes that were read, or
    // when no thread can be started: then Read gives the pages back itself.
    explicit ReadingAhead(const FileBytes& file, std::size_t aheadBytes = kAheadBytes) noexcept;
    ReadingAhead(const ReadingAhead&) = delete;
    ReadingAhead& operator=(const ReadingAhead&) = delete;
    // Ends the page work, what is still asked for dropped, and waits for the thread.
    ~ReadingAhead();

    // The reading has gone through the bytes from `begin` to `end` and seldom comes back to
    // them: their pages go back, and those of the stretch after `end` are mapped.
    void Read(std::size_t begin, std::size_t end) noexcept;

private:
    struct Stretch
    {
        std::size_t begin;
        std::size_t end;
        // Its pages given back already.
        bool released;
    };
    void Work() noexcept;

    const FileBytes& file_;
    const std::size_t aheadBytes_;
    std::mutex mutex_;
    std::condition_variable asked_;
    // What the reading went through since the thread last looked; reserved, so that asking
    // never allocates.
    std::vector<Stretch> read_;
    bool stopping_ = false;
    std::thread thread_;
};
