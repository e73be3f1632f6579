#pragma once
// The document's list definitions, as far as the view needs them: how each level of each list
// aligns its numbers (\leveljc). A paragraph names its list by the number of an override
// (\ls, of \listoverridetable), which names a list of \listtable by its \listid, and its level
// by \ilvl.

#include "ControlWords.h"
#include "DocumentSink.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace rtf {

class ListTable
{
public:
    // {\list of \listtable, and {\listlevel inside it.
    void BeginList();
    void BeginLevel();
    // {\listoverride of \listoverridetable.
    void BeginOverride();
    // \listid: of the list, or of the list that the override stands for.
    void SetListId(int id);
    // \leveljc, \leveljcn: 0 left, 1 centred, 2 right.
    void SetLevelAlignment(int alignment);
    // \ls inside an override: the number that paragraphs name it by.
    void SetOverrideNumber(int number);

    // How the numbers of level `level` of the list that override `number` stands for align;
    // left where the document does not say.
    Alignment MarkAlignment(int number, int level) const noexcept;

private:
    std::vector<std::vector<Alignment>> lists_; // each list's levels
    std::unordered_map<int, std::size_t> listsById_;
    std::unordered_map<int, int> listIds_; // the lists' ids by override's number
    int overrideNumber_ = 0;               // of the override being read, and its list
    int overrideListId_ = 0;
    bool inOverride_ = false;
};

// The groups and words of the list tables, as the reader meets them.
class ListTableReader
{
public:
    explicit ListTableReader(ListTable& lists) : lists_(lists) {}
    // A {\list, {\listlevel or {\listoverride group inside the tables.
    void OnGroup(ControlWord word);
    void OnWord(const ControlWordEntry& entry, int parameter);

private:
    ListTable& lists_;
};

} // namespace rtf
