/*
 * Builds font entries one at a time and files each under its number on completion: 0 to 1023 index
 * a vector, other numbers go to a hash map. Until End runs, a lookup does not find the new entry.
 */
#include "FontTable.h"

namespace rtf {

void FontTable::Begin(int number)
{
    End();
    current_ = &fonts_.emplace_back();
    currentNumber_ = number;
}

void FontTable::End()
{
    if (current_ == nullptr) return;
    std::string& name = current_->name;
    const auto first = name.find_first_not_of(' ');
    name.erase(0, first == std::string::npos ? name.size() : first);
    // In an empty name, npos + 1 wraps to 0, so the erase leaves it empty.
    name.erase(name.find_last_not_of(' ') + 1);
    current_->symbols = SymbolSetOfFont(name);
    // A font defined twice keeps its last definition, as the text after it expects.
    if (currentNumber_ >= 0 && currentNumber_ < kDirectNumbers) {
        if (byLowNumber_.size() <= static_cast<std::size_t>(currentNumber_))
            byLowNumber_.resize(static_cast<std::size_t>(currentNumber_) + 1);
        byLowNumber_[static_cast<std::size_t>(currentNumber_)] = current_;
    } else {
        byHighNumber_[currentNumber_] = current_;
    }
    // Find may still hold an earlier definition of this number, so its remembered font is dropped.
    lastFont_ = nullptr;
    current_ = nullptr;
}

const Font* FontTable::FindInTable(int number) const noexcept
{
    if (number >= 0 && number < kDirectNumbers)
        return static_cast<std::size_t>(number) < byLowNumber_.size()
                   ? byLowNumber_[static_cast<std::size_t>(number)]
                   : nullptr;
    const auto found = byHighNumber_.find(number);
    return found == byHighNumber_.end() ? nullptr : found->second;
}

} // namespace rtf
