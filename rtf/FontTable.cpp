#include "FontTable.h"

namespace rtf {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20))
            return false;
    return true;
}

} // namespace

void FontTable::Begin(int number)
{
    End();
    current_ = &fonts_.emplace_back();
    currentNumber_ = number;
}

void FontTable::End()
{
    if (current_ == nullptr)
        return;
    std::string& name = current_->name;
    const auto first = name.find_first_not_of(' ');
    name.erase(0, first == std::string::npos ? name.size() : first);
    name.erase(name.find_last_not_of(' ') + 1);
    current_->isSymbol = EqualsIgnoringCase(name, "Symbol");
    // A font defined twice keeps its last definition, as the text after it expects.
    if (currentNumber_ >= 0 && currentNumber_ < kDirectNumbers) {
        if (byLowNumber_.size() <= static_cast<std::size_t>(currentNumber_))
            byLowNumber_.resize(static_cast<std::size_t>(currentNumber_) + 1);
        byLowNumber_[static_cast<std::size_t>(currentNumber_)] = current_;
    } else {
        byHighNumber_[currentNumber_] = current_;
    }
    lastFont_ = nullptr;
    current_ = nullptr;
}

const Font* FontTable::FindInTable(int number) const noexcept
{
    if (number >= 0 && number < kDirectNumbers)
        return static_cast<std::size_t>(number) < byLowNumber_.size() ? byLowNumber_[static_cast<std::size_t>(number)] : nullptr;
    const auto found = byHighNumber_.find(number);
    return found == byHighNumber_.end() ? nullptr : found->second;
}

} // namespace rtf
