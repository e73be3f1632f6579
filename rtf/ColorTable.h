#pragma once
// The colours of \colortbl. An entry that gives no component is the "automatic" colour
// (the view's own), which the formats report as no colour at all.

#include "ControlWords.h"
#include "DocumentSink.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace rtf {

class ColorTable
{
public:
    // Component 0 (red), 1 (green) or 2 (blue) of the entry being read.
    void SetComponent(int component, int value) noexcept
    {
        SetComponent(component == 0   ? pending_.red
                     : component == 1 ? pending_.green
                                      : pending_.blue,
                     value);
    }
    // Completes the entry being read (at its ";").
    void EndEntry()
    {
        entries_.push_back(hasComponent_ ? std::optional<Color>(pending_) : std::nullopt);
        pending_ = {};
        hasComponent_ = false;
    }
    // The colour of entry `index`; none for the automatic colour and for an index out of range.
    std::optional<Color> Find(int index) const noexcept
    {
        if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return std::nullopt;
        return entries_[static_cast<std::size_t>(index)];
    }

private:
    void SetComponent(std::uint8_t& component, int value) noexcept
    {
        component = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
        hasComponent_ = true;
    }

    std::vector<std::optional<Color>> entries_;
    Color pending_;
    bool hasComponent_ = false;
};

// The words and text of \colortbl, as the reader meets them.
class ColorTableReader
{
public:
    explicit ColorTableReader(ColorTable& colors) : colors_(colors) {}
    void OnWord(const ControlWordEntry& entry, int parameter) noexcept
    {
        if (entry.part == WordPart::ColorTable) colors_.SetComponent(entry.value, parameter);
    }
    // The text between the words: each ";" ends an entry.
    void OnText(std::string_view text)
    {
        for (const char c : text)
            if (c == ';') colors_.EndEntry();
    }

private:
    ColorTable& colors_;
};

} // namespace rtf
