#pragma once
// The colours of \colortbl. An entry that gives no component is the "automatic" colour
// (the view's own), which the formats report as no colour at all.

#include "DocumentSink.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace rtf {

class ColorTable
{
public:
    void SetRed(int value) noexcept { SetComponent(pending_.red, value); }
    void SetGreen(int value) noexcept { SetComponent(pending_.green, value); }
    void SetBlue(int value) noexcept { SetComponent(pending_.blue, value); }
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

} // namespace rtf
