#pragma once
// The reader's formats converted to Qt's, each kept by the hash of the reader's format: a
// document may cycle through thousands of formats (a word of each colour, a list of many
// levels), and converting one costs more than finding it again. The cache is bounded: once
// it is full, all but the entry still in use are dropped, and the document's next formats
// fill it again.

#include "DocumentSink.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <unordered_map>

// Hashes of the reader's formats, of the fields that tell formats apart; equal formats hash
// equally, and the cache compares whole formats within a hash.
std::size_t HashOf(const rtf::CharacterFormat& format) noexcept;
std::size_t HashOf(const rtf::ParagraphFormat& format) noexcept;

template <class Entry> class ConversionCache
{
public:
    static constexpr std::size_t kMostEntries = 4096;

    // The entry that `matches` of the last two found or added, if it is one of them: text
    // most often goes back and forth between two formats, which this finds without a hash.
    template <class Matches> Entry* FindRecent(Matches matches)
    {
        for (Entry* entry : recent_)
            if (entry != nullptr && matches(*entry)) return Used(entry);
        return nullptr;
    }
    // The entry of `hash` that `matches`, if there is one.
    template <class Matches> Entry* Find(std::size_t hash, Matches matches)
    {
        for (auto [at, end] = entries_.equal_range(hash); at != end; ++at)
            if (matches(at->second)) return Used(&at->second);
        return nullptr;
    }
    // A new entry of `hash`, to be filled. Entries stay where they are until they are dropped:
    // once the cache is full, all but `kept` (an entry that its caller goes on using) are.
    Entry& Add(std::size_t hash, const Entry* kept = nullptr)
    {
        if (entries_.size() >= kMostEntries) {
            recent_ = {};
            for (auto at = entries_.begin(); at != entries_.end();)
                at = &at->second == kept ? std::next(at) : entries_.erase(at);
        }
        return *Used(&entries_.emplace(hash, Entry{})->second);
    }

private:
    Entry* Used(Entry* entry) noexcept
    {
        if (recent_[0] != entry) recent_ = {entry, recent_[0]};
        return entry;
    }

    std::unordered_multimap<std::size_t, Entry> entries_;
    std::array<Entry*, 2> recent_{};
};
