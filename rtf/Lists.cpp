#include "Lists.h"

namespace rtf {
namespace {

// Word's lists have nine levels; a document of hostile size keeps no more than these.
constexpr std::size_t kMaxLevels = 9;
constexpr std::size_t kMaxLists = 4096;

} // namespace

void ListTable::BeginList()
{
    inOverride_ = false;
    if (lists_.size() < kMaxLists) lists_.emplace_back();
}

void ListTable::BeginLevel()
{
    // The levels that an override redefines (\lfolevel) keep the list's alignment.
    if (inOverride_ || lists_.empty() || lists_.back().size() >= kMaxLevels) return;
    lists_.back().push_back(Alignment::Left);
}

void ListTable::BeginOverride()
{
    inOverride_ = true;
    overrideNumber_ = overrideListId_ = 0;
}

void ListTable::SetListId(int id)
{
    if (inOverride_) {
        overrideListId_ = id;
        if (overrideNumber_ != 0) listIds_[overrideNumber_] = id;
    } else if (!lists_.empty()) {
        listsById_[id] = lists_.size() - 1; // the last list of an id is the one that counts
    }
}

void ListTable::SetLevelAlignment(int alignment)
{
    if (inOverride_ || lists_.empty() || lists_.back().empty()) return;
    lists_.back().back() = alignment == 1   ? Alignment::Center
                           : alignment == 2 ? Alignment::Right
                                            : Alignment::Left;
}

// Writers give an override's \listid before its \ls or after it.
void ListTable::SetOverrideNumber(int number)
{
    if (!inOverride_ || listIds_.size() >= kMaxLists) return;
    overrideNumber_ = number;
    listIds_[number] = overrideListId_;
}

Alignment ListTable::MarkAlignment(int number, int level) const noexcept
{
    const auto id = listIds_.find(number);
    if (id == listIds_.end()) return Alignment::Left;
    const auto list = listsById_.find(id->second);
    if (list == listsById_.end()) return Alignment::Left;
    const std::vector<Alignment>& levels = lists_[list->second];
    if (level < 0 || std::size_t(level) >= levels.size()) return Alignment::Left;
    return levels[std::size_t(level)];
}

void ListTableReader::OnGroup(ControlWord word)
{
    if (word == ControlWord::ListDefinition)
        lists_.BeginList();
    else if (word == ControlWord::ListLevel)
        lists_.BeginLevel();
    else if (word == ControlWord::ListOverride)
        lists_.BeginOverride();
}

void ListTableReader::OnWord(const ControlWordEntry& entry, int parameter)
{
    switch (entry.word) {
    case ControlWord::ListId:
        lists_.SetListId(parameter);
        break;
    case ControlWord::ListLevelAlignment:
        lists_.SetLevelAlignment(parameter);
        break;
    case ControlWord::ListOverrideNumber:
        lists_.SetOverrideNumber(parameter);
        break;
    default:
        break; // the rest of a list's definition is its own, not the paragraph's
    }
}

} // namespace rtf
