/*
 * Stores the lists and overrides of the list tables and turns list items into the text of their
 * number or bullet. ListTableReader passes groups and words to ListTable, which applies them to
 * the level opened last, so they must come in document order. An item names an override by number,
 * and LevelsOf resolves it to the override's own levels and those of its list. ListNumbering::Next
 * joins these with running counts that it advances itself, so it has to be called once for each
 * item, in order.
 */
#include "Lists.h"

#include "Utf8.h"

#include <algorithm>

namespace rtf {
namespace {

constexpr std::size_t kMaxLists = 4096;

// Takes away the largest value that fits until nothing is left; pairs such as CM and IV in the
// table make this give the usual form. 1994 leaves 994, 94, 4 and 0, which spells MCMXCIV.
std::string Roman(int n, bool upper)
{
    struct Digit
    {
        int value;
        const char* upper;
        const char* lower;
    };
    static constexpr Digit kDigits[] = {
        {1000, "M", "m"}, {900, "CM", "cm"}, {500, "D", "d"},  {400, "CD", "cd"}, {100, "C", "c"},
        {90, "XC", "xc"}, {50, "L", "l"},    {40, "XL", "xl"}, {10, "X", "x"},    {9, "IX", "ix"},
        {5, "V", "v"},    {4, "IV", "iv"},   {1, "I", "i"}};
    std::string text;
    for (const Digit& digit : kDigits)
        for (; n >= digit.value; n -= digit.value)
            text += upper ? digit.upper : digit.lower;
    return text;
}

// Word processors' letters: A..Z, then AA..ZZ, AAA...
std::string Letters(int n, bool upper)
{
    // Needs n of at least 1. For 28, 27 % 26 is 1, the letter B, and 27 / 26 + 1 is 2, so the text
    // is "BB".
    const char letter = static_cast<char>((upper ? 'A' : 'a') + (n - 1) % 26);
    return std::string(std::size_t((n - 1) / 26 + 1), letter);
}

} // namespace

std::string FormatListNumber(int n, int numberFormat)
{
    // Outside 1 to 3999, Roman numerals and letters give way to decimal digits.
    const bool counts = n > 0 && n < 4000;
    switch (numberFormat) {
    case 1:
    case 2:
        if (counts) return Roman(n, numberFormat == 1);
        break;
    case 3:
    case 4:
        if (counts) return Letters(n, numberFormat == 3);
        break;
    case 22: // with a leading zero
        return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n);
    case 23:
    case 255:
        return {};
    default:
        break;
    }
    return std::to_string(n);
}

void ListTable::BeginList()
{
    inOverride_ = false;
    if (lists_.size() < kMaxLists) lists_.emplace_back();
}

void ListTable::BeginLevel()
{
    if (inOverride_) {
        // A level that the override defines anew, in its \lfolevel.
        overrideLevelOpen_ = overrideLevels_ > 0 && overrideLevels_ <= kMaxListLevels;
        // The count is 1 in the first \lfolevel, hence the - 1. A definition already in the slot
        // is replaced by a fresh one.
        if (overrideLevelOpen_) overrides_.back().levels[overrideLevels_ - 1].emplace();
        return;
    }
    if (lists_.empty() || lists_.back().size() >= kMaxListLevels) return;
    lists_.back().emplace_back();
}

void ListTable::BeginOverride()
{
    inOverride_ = true;
    overrideLevels_ = 0;
    overrideStartAt_ = overrideLevelOpen_ = false;
    if (overrides_.size() < kMaxLists) overrides_.emplace_back();
}

// A \lfolevel's position in its override is its level, the first being level 0. Both flags are
// cleared so that nothing said for one level carries over to the next.
void ListTable::BeginOverrideLevel()
{
    if (inOverride_) ++overrideLevels_;
    overrideStartAt_ = overrideLevelOpen_ = false;
}

// Finds the level that the words and text being read belong to. In an override that is only a
// level it defines itself, so a \lfolevel without a definition leaves the list's levels alone.
// Callers ask anew each time, for adding a level can move the others.
ListLevel* ListTable::OpenLevel() noexcept
{
    if (inOverride_) {
        if (!overrideLevelOpen_ || overrides_.empty()) return nullptr;
        std::optional<ListLevel>& level = overrides_.back().levels[overrideLevels_ - 1];
        return level ? &*level : nullptr;
    }
    if (lists_.empty() || lists_.back().empty()) return nullptr;
    return &lists_.back().back();
}

// In an override the id names the list it refers to, elsewhere the list being defined. The two are
// matched only in LevelsOf, so either may be read first.
void ListTable::SetListId(int id)
{
    if (inOverride_) {
        if (!overrides_.empty()) overrides_.back().listId = id;
    } else if (!lists_.empty()) {
        listsById_[id] = lists_.size() - 1; // the last list of an id is the one that counts
    }
}

// Writers give an override's \listid before its \ls or after it.
void ListTable::SetOverrideNumber(int number)
{
    if (inOverride_ && !overrides_.empty()) overridesByNumber_[number] = overrides_.size() - 1;
}

void ListTable::OnLevelWord(ControlWord word, int parameter)
{
    if (inOverride_ && word == ControlWord::OverrideStartAt) overrideStartAt_ = true;
    // A start value becomes the override's own only after OverrideStartAt in the same \lfolevel.
    // If a level is defined there too, the switch below also stores the value in it.
    if (inOverride_ && word == ControlWord::LevelStartAt && overrideStartAt_ &&
        overrideLevels_ > 0 && overrideLevels_ <= kMaxListLevels && !overrides_.empty())
        overrides_.back().startAt[overrideLevels_ - 1] = parameter;
    ListLevel* level = OpenLevel();
    if (level == nullptr) return;
    switch (word) {
    case ControlWord::ListLevelAlignment:
        level->alignment = parameter == 1   ? Alignment::Center
                           : parameter == 2 ? Alignment::Right
                                            : Alignment::Left;
        break;
    case ControlWord::LevelNumberFormat:
        level->numberFormat = parameter;
        break;
    case ControlWord::LevelStartAt:
        level->startAt = parameter;
        break;
    case ControlWord::LevelNoRestart:
        level->noRestart = parameter != 0;
        break;
    case ControlWord::LevelFollow:
        level->follow = parameter;
        break;
    default:
        break;
    }
}

void ListTable::SetLevelFont(int font)
{
    if (ListLevel* level = OpenLevel()) level->font = font;
}

void ListTable::AddLevelCharacterWord(const ControlWordEntry& entry, bool hasParameter,
                                      int parameter)
{
    ListLevel* level = OpenLevel();
    if (level != nullptr && level->characterWords.size() < kMaxLevelCharacterWords)
        level->characterWords.push_back({&entry, hasParameter, parameter});
}

// A repeated group replaces what the earlier one stored. hasText is set even if no text follows,
// so that Next then gives an empty mark and not nullopt.
void ListTable::BeginLevelText(ControlWord word)
{
    inNumbers_ = word == ControlWord::LevelNumbers;
    levelTextEnded_ = lengthTaken_ = false;
    ListLevel* level = OpenLevel();
    if (level == nullptr) return;
    if (inNumbers_) {
        level->numberPlaces.clear();
    } else {
        level->text.clear();
        level->hasText = true;
    }
}

void ListTable::OnLevelByte(unsigned char byte)
{
    ListLevel* level = OpenLevel();
    if (level == nullptr || levelTextEnded_) return;
    if (byte == ';') {
        levelTextEnded_ = true;
        return;
    }
    if (inNumbers_) {
        if (level->numberPlaces.size() < kMaxListLevels) level->numberPlaces += char(byte);
    } else if (!lengthTaken_) {
        lengthTaken_ = true; // what the text's length says is what comes before its ";"
    } else if (level->text.size() < kMaxMarkText) {
        level->text += ListLevel::kByte + byte;
    }
}

void ListTable::OnLevelCharacter(char32_t c)
{
    ListLevel* level = OpenLevel();
    if (level == nullptr || levelTextEnded_ || inNumbers_) return;
    // Once a character has come, the next byte is text and not the length.
    lengthTaken_ = true;
    if (level->text.size() < kMaxMarkText) level->text += c;
}

Alignment ListTable::MarkAlignment(int number, int level) const noexcept
{
    const ListLevel* found = Level(number, level);
    return found != nullptr ? found->alignment : Alignment::Left;
}

const ListTable::Override* ListTable::FindOverride(int number) const noexcept
{
    const auto found = overridesByNumber_.find(number);
    return found != overridesByNumber_.end() ? &overrides_[found->second] : nullptr;
}

const ListLevel* ListTable::Level(int number, int level) const noexcept
{
    if (level < 0 || std::size_t(level) >= kMaxListLevels) return nullptr;
    return LevelsOf(number).levels[std::size_t(level)];
}

// For each level the override's own definition wins over the list's, and null means that neither
// has one. An unknown number gives no levels. The pointers lead into the table, so they hold only
// while it is unchanged.
ListTable::Levels ListTable::LevelsOf(int number) const noexcept
{
    Levels found;
    const Override* override = FindOverride(number);
    if (override == nullptr) return found;
    found.startAt = override->startAt;
    const auto list = listsById_.find(override->listId);
    const std::vector<ListLevel>* listLevels =
        list != listsById_.end() ? &lists_[list->second] : nullptr;
    for (std::size_t at = 0; at < kMaxListLevels; ++at) {
        if (const std::optional<ListLevel>& own = override->levels[at])
            found.levels[at] = &*own;
        else if (listLevels != nullptr && at < listLevels->size())
            found.levels[at] = &(*listLevels)[at];
    }
    return found;
}

std::optional<ListNumbering::Mark> ListNumbering::Next(const ListTable& lists, int number,
                                                       int level, const Decode& decode)
{
    if (level < 0 || std::size_t(level) >= kMaxListLevels) return std::nullopt;
    const ListTable::Levels resolved = lists.LevelsOf(number);
    const auto at = std::size_t(level);
    const ListLevel* own = resolved.levels[at];
    if (own == nullptr || !own->hasText) return std::nullopt;
    // The override's start outranks the level's own; without either, counting starts at 1.
    const auto start = [&resolved](std::size_t of) {
        const ListLevel* shown = resolved.levels[of];
        return resolved.startAt[of].value_or(shown != nullptr ? shown->startAt : 1);
    };
    // Counts go by override number, so two overrides of the same list count separately.
    auto [counts, added] = counts_.try_emplace(number);
    if (added) counts->second.fill(kNotCounted);
    auto& count = counts->second;
    count[at] = count[at] == kNotCounted ? start(at) : count[at] + 1;
    // After 1, 1.1 and 1.2, an item 2 makes the next deeper one 2.1, unless that level is marked
    // noRestart.
    for (std::size_t below = at + 1; below < kMaxListLevels; ++below) {
        const ListLevel* deeper = resolved.levels[below];
        if (deeper == nullptr || !deeper->noRestart) count[below] = kNotCounted;
    }
    Mark mark{{}, own->follow, own};
    for (std::size_t i = 0; i < own->text.size(); ++i) {
        const char32_t unit = own->text[i];
        // Places count from 1, after the length byte. Text bytes 2, 0 and "." with place 1 leave 0
        // and "."; the 0 stands for level 0, so a decimal count of 3 gives "3.".
        const bool place = own->numberPlaces.find(char(i + 1)) != std::string::npos;
        if (place && unit >= ListLevel::kByte && unit - ListLevel::kByte < kMaxListLevels) {
            const auto of = std::size_t(unit - ListLevel::kByte);
            const ListLevel* shown = resolved.levels[of];
            // An outer level without an item yet shows its start, but its count stays unset, so
            // its first item still gets that number.
            const int n = count[of] != kNotCounted ? count[of] : start(of);
            mark.text += FormatListNumber(n, shown != nullptr ? shown->numberFormat : 0);
        } else if (unit >= ListLevel::kByte + 0x20 || (unit >= 0x20 && unit < ListLevel::kByte)) {
            AppendUtf8(mark.text, decode(unit, own->font));
        }
    }
    return mark;
}

void ListTableReader::OnGroup(ControlWord word)
{
    switch (word) {
    case ControlWord::ListDefinition:
        lists_.BeginList();
        break;
    case ControlWord::ListLevel:
        lists_.BeginLevel();
        break;
    case ControlWord::ListOverride:
        lists_.BeginOverride();
        break;
    case ControlWord::OverrideLevel:
        lists_.BeginOverrideLevel();
        break;
    case ControlWord::LevelText:
    case ControlWord::LevelNumbers:
        lists_.BeginLevelText(word);
        break;
    default:
        break;
    }
}

void ListTableReader::OnWord(const ControlWordEntry& entry, bool hasParameter, int parameter)
{
    if (entry.part == WordPart::Character) {
        // The font is also kept as a character word below; here it is noted for decoding the
        // level's text.
        if (entry.character == CharacterField::Font) lists_.SetLevelFont(parameter);
        // Writers give levels character shading of none in some colour (\chshdng0\chcbpat1),
        // which word processors fill nothing for: the mark's ground is its paragraph's.
        if (entry.character != CharacterField::BackgroundColor)
            lists_.AddLevelCharacterWord(entry, hasParameter, parameter);
        return;
    }
    switch (entry.word) {
    case ControlWord::ListId:
        lists_.SetListId(parameter);
        break;
    case ControlWord::ListOverrideNumber:
        lists_.SetOverrideNumber(parameter);
        break;
    default:
        lists_.OnLevelWord(entry.word, parameter);
        break; // the rest of a list's definition is its own, not the paragraph's
    }
}

} // namespace rtf
