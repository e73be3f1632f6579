#pragma once
// The document's list definitions, as far as the view needs them: how each level of each list
// aligns its numbers (\leveljc), what its mark is (\leveltext, \levelnfc, \levelstartat...)
// and the character words that the mark takes over its paragraph mark's format (\f, \fs, \b...).
// A paragraph names its list by the number of an override (\ls, of \listoverridetable), which
// names a list of \listtable by its \listid, and its level by \ilvl.

#include "ControlWords.h"
#include "DocumentSink.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace rtf {

// Word's lists have nine levels; a document of hostile size keeps no more than these.
inline constexpr std::size_t kMaxListLevels = 9;
// A mark's text longer than word processors write is cut here.
inline constexpr std::size_t kMaxMarkText = 64;

// A character word of a level ({\listlevel ... \fs20\b}), which its marks take over the
// format of their paragraph's mark.
struct LevelCharacterWord
{
    const ControlWordEntry* entry;
    bool hasParameter = false;
    int parameter = 0;
};
// More words than a writer gives a level are not kept.
inline constexpr std::size_t kMaxLevelCharacterWords = 32;

// One level of a list: its mark's text with the places where the numbers of the levels go.
struct ListLevel
{
    // A byte of \leveltext, kept apart from the characters of \u: its character depends on
    // the level's font, which may come after it.
    static constexpr char32_t kByte = 0x110000;
    Alignment alignment = Alignment::Left;
    int numberFormat = 0; // \levelnfc: 0 decimal, 1 and 2 roman, 3 and 4 letters, 23 bullet...
    int startAt = 1;
    bool noRestart = false; // \levelnorestart: a higher level's number leaves this one counting
    int follow = 0;         // \levelfollow: 0 a tab, 1 a space, 2 nothing after the mark
    int font = -1;          // \f of the level, which its text's bytes are read in
    bool hasText = false;
    std::u32string text;      // after its length byte: characters, and kByte + each byte
    std::string numberPlaces; // \levelnumbers: where in the text (from 1) each number goes
    std::vector<LevelCharacterWord> characterWords; // in the order written
};

// `n` as a level's \levelnfc writes it; a bullet's and no number's levels show none.
std::string FormatListNumber(int n, int numberFormat);

class ListTable
{
public:
    // {\list of \listtable, and {\listlevel inside it.
    void BeginList();
    void BeginLevel();
    // {\listoverride of \listoverridetable, and {\lfolevel inside it.
    void BeginOverride();
    void BeginOverrideLevel();
    // \listid: of the list, or of the list that the override stands for.
    void SetListId(int id);
    // \ls inside an override: the number that paragraphs name it by.
    void SetOverrideNumber(int number);
    // A word that describes the level being read, or the override's level (\levelstartat
    // after \listoverridestartat).
    void OnLevelWord(ControlWord word, int parameter);
    void SetLevelFont(int font);
    // A character word of the level being read (\f too, which SetLevelFont also takes).
    void AddLevelCharacterWord(const ControlWordEntry& entry, bool hasParameter, int parameter);
    // {\leveltext and {\levelnumbers: their bytes and characters up to the ";".
    void BeginLevelText(ControlWord word);
    void OnLevelByte(unsigned char byte);
    void OnLevelCharacter(char32_t c);

    // How the numbers of level `level` of the list that override `number` stands for align;
    // left where the document does not say.
    Alignment MarkAlignment(int number, int level) const noexcept;
    // The level that paragraphs of override `number` at `level` take their mark from; nullptr
    // when the tables give none (the paragraph's \listtext is its mark then).
    const ListLevel* Level(int number, int level) const noexcept;
    // Each level of override `number`, as Level gives it, and where the override starts each
    // again (if it does): looked up once for all the levels of a paragraph's mark.
    struct Levels
    {
        std::array<const ListLevel*, kMaxListLevels> levels{};
        std::array<std::optional<int>, kMaxListLevels> startAt{};
    };
    Levels LevelsOf(int number) const noexcept;

private:
    ListLevel* OpenLevel() noexcept;

    // An override's levels: where each starts again, and those it defines anew
    // (\listoverrideformat), which take the place of its list's.
    struct Override
    {
        int listId = 0;
        std::array<std::optional<int>, kMaxListLevels> startAt;
        std::array<std::optional<ListLevel>, kMaxListLevels> levels;
    };
    const Override* FindOverride(int number) const noexcept;

    std::vector<std::vector<ListLevel>> lists_; // each list's levels
    std::unordered_map<int, std::size_t> listsById_;
    std::vector<Override> overrides_; // the one being read last
    std::unordered_map<int, std::size_t> overridesByNumber_;
    std::size_t overrideLevels_ = 0; // the \lfolevel groups of the override so far
    bool overrideStartAt_ = false;   // the \lfolevel being read starts its level again
    bool overrideLevelOpen_ = false; // a {\listlevel in the \lfolevel being read
    bool inOverride_ = false;
    bool inNumbers_ = false;      // in {\levelnumbers, else in {\leveltext
    bool levelTextEnded_ = false; // its ";" has come
    bool lengthTaken_ = false;    // its first byte, the length, has come
};

// The marks of a document's list paragraphs, numbered in the order they come: each override
// and level counts on from its last number, and a level starts again when a level above it
// is counted (unless \levelnorestart).
class ListNumbering
{
public:
    // A character of a level's text, read in the level's font: kByte + a byte, or \u's.
    using Decode = std::function<char32_t(char32_t unit, int font)>;
    // The next mark of a paragraph of override `number` at `level`, in UTF-8, and what
    // follows it; nullopt when the tables give none.
    struct Mark
    {
        std::string text;
        int follow = 0;
        const ListLevel* level = nullptr; // whose mark it is
    };
    std::optional<Mark> Next(const ListTable& lists, int number, int level, const Decode& decode);

private:
    static constexpr int kNotCounted = -1 << 30;
    std::unordered_map<int, std::array<int, kMaxListLevels>> counts_; // by override's number
};

// The groups and words of the list tables, as the reader meets them.
class ListTableReader
{
public:
    explicit ListTableReader(ListTable& lists) : lists_(lists) {}
    // A {\list, {\listlevel, {\listoverride, {\lfolevel, {\leveltext or {\levelnumbers group
    // inside the tables.
    void OnGroup(ControlWord word);
    void OnWord(const ControlWordEntry& entry, bool hasParameter, int parameter);

private:
    ListTable& lists_;
};

} // namespace rtf
