#pragma once
// What a group changes and its closing brace restores: where text goes, the character
// and paragraph formats, hidden text and the \uc count. Groups live on an explicit stack,
// so nesting costs no recursion. Past a depth cap a group keeps only where its text goes,
// whether it is hidden and its \uc count (a few bytes, and none for a group that changes
// none of them); its formats are shared with its parent, and a closing brace after a word
// that changed them gives back those of the deepest stacked group.

#include "ControlWords.h"
#include "DocumentSink.h"
#include "FormatCopy.h"

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <vector>

namespace rtf {

struct GroupState
{
    Destination destination = Destination::Body;
    bool hidden = false;
    bool listMark = false; // \listtext, \pntext: a list item's number or bullet
    int unicodeSkipCount = 1;
    int fontNumber = -1; // -1: the document's default font (\deff)
    TabStop::Kind nextTabKind = TabStop::Kind::Left;
    TabStop::Leader nextTabLeader = TabStop::Leader::None;
    bool inTable = false;        // \intbl
    std::uint8_t tableLevel = 0; // \itap
    int listOverride = 0;        // \ls: the list of the paragraph, 0 for none
    int listLevel = 0;           // \ilvl
    // A word of this group changed the character format, which its closing brace changes back.
    bool characterFormatChanged = false;
    CharacterFormat character; // fontFamily is filled in when text is reported
    ParagraphFormat paragraph;
};

// What a character format word sets: a group's format with the font and the hidden text
// beside it, or those of a copy that the reader reads ahead in.
struct CharacterWords
{
    CharacterFormat& character;
    int& fontNumber;
    bool& hidden;
    CharacterWords(GroupState& state) noexcept
        : character(state.character), fontNumber(state.fontNumber), hidden(state.hidden)
    {
    }
    CharacterWords(CharacterFormat& format, int& font, bool& hiddenText) noexcept
        : character(format), fontNumber(font), hidden(hiddenText)
    {
    }
};

// A value that becomes a field of any type, to count an aggregate's fields.
struct AnyField
{
    template <class Field> operator Field() const; // only ever named, never called
};

// The number of fields of the aggregate `T`: the most that a brace list of AnyField can
// initialise.
template <class T, class... Fields> consteval std::size_t CountOfFields(Fields... fields)
{
    if constexpr (requires { T{fields..., AnyField{}}; })
        return CountOfFields<T>(fields..., AnyField{});
    else
        return sizeof...(fields);
}

// What a new group takes from its parent: all but characterFormatChanged, which each group
// starts false. A field added to GroupState must be added here, or to the count below.
inline constexpr auto kInheritedGroupFields =
    std::make_tuple(&GroupState::destination, &GroupState::hidden, &GroupState::listMark,
                    &GroupState::unicodeSkipCount, &GroupState::fontNumber,
                    &GroupState::nextTabKind, &GroupState::nextTabLeader, &GroupState::inTable,
                    &GroupState::tableLevel, &GroupState::listOverride, &GroupState::listLevel,
                    &GroupState::character, &GroupState::paragraph);
static_assert(CountOfFields<GroupState>() == std::tuple_size_v<decltype(kInheritedGroupFields)> + 1,
              "list the new GroupState field in kInheritedGroupFields");

inline constexpr std::size_t kMaxStackedGroups = 1000;

class GroupStack
{
public:
    GroupStack() : states_(1) {}

    GroupState& Top() noexcept { return states_[top_]; }
    // The group `up` levels out from the innermost (0: the innermost itself, and the
    // document's own group past it); groups past the cap share the deepest stacked one's.
    const GroupState& Enclosing(std::size_t up) const noexcept
    {
        const std::size_t shared = top_ != depth_ ? unstacked_ : 0;
        if (up < shared) return states_[top_];
        up -= shared;
        return states_[up < depth_ ? depth_ - up : 0];
    }
    // 0 for the document's own group; groups past the cap count too.
    std::size_t Depth() const noexcept { return depth_ + unstacked_; }

    void Push()
    {
        if (depth_ + 1 >= kMaxStackedGroups) {
            PushUnstacked();
            return;
        }
        if (depth_ + 1 == states_.size()) states_.emplace_back();
        Copy(states_[depth_ + 1], states_[depth_]); // reuses the slot's storage
        ++depth_;
        top_ = depth_;
        states_[depth_].characterFormatChanged = false;
    }
    // False when there was no group left to close (the document's own group has ended).
    bool Pop()
    {
        if (top_ != depth_) {
            PopUnstacked();
            return true;
        }
        if (depth_ == 0) return false;
        --depth_;
        top_ = depth_;
        return true;
    }

private:
    // What a group past the cap keeps of its own: the rest is the deepest stacked group's.
    struct Kept
    {
        Destination destination = Destination::Body;
        bool hidden = false;
        int unicodeSkipCount = 1;
        bool characterFormatChanged = false;
        friend bool operator==(const Kept&, const Kept&) = default;
    };
    // Nested groups that keep the same, counted once.
    struct KeptRun
    {
        Kept kept;
        std::size_t groups = 0;
    };

    static void Copy(GroupState& to, const GroupState& from)
    {
        const auto copy = [&to, &from](auto field) {
            if constexpr (requires { CopyFieldByField(to.*field, from.*field); })
                CopyFieldByField(to.*field, from.*field);
            else
                to.*field = from.*field;
        };
        std::apply([&copy](auto... fields) { (copy(fields), ...); }, kInheritedGroupFields);
    }

    // Groups past the cap share one state, the slot after the deepest stacked group's.
    void PushUnstacked()
    {
        const std::size_t shared = depth_ + 1;
        ++unstacked_;
        if (top_ == depth_) {
            if (shared == states_.size()) states_.emplace_back();
            Copy(states_[shared], states_[depth_]);
            states_[shared].characterFormatChanged = false;
            top_ = shared;
            return;
        }
        GroupState& state = states_[shared];
        const Kept outer{state.destination, state.hidden, state.unicodeSkipCount,
                         state.characterFormatChanged};
        if (outer_.empty() || !(outer_.back().kept == outer)) outer_.push_back({outer, 0});
        ++outer_.back().groups;
        state.characterFormatChanged = false;
    }
    void PopUnstacked()
    {
        --unstacked_;
        if (outer_.empty()) {
            top_ = depth_;
            return;
        }
        GroupState& state = states_[top_];
        const Kept outer = outer_.back().kept;
        if (--outer_.back().groups == 0) outer_.pop_back();
        const bool changed = state.characterFormatChanged;
        if (changed) Copy(state, states_[depth_]);
        state.destination = outer.destination;
        state.hidden = outer.hidden;
        state.unicodeSkipCount = outer.unicodeSkipCount;
        // The parent's formats changed too, when they went back to the deepest stacked ones.
        state.characterFormatChanged = outer.characterFormatChanged || changed;
    }

    std::vector<GroupState> states_;
    std::size_t depth_ = 0; // of the deepest stacked group
    std::size_t top_ = 0;   // the state of the innermost group: depth_, or the shared one past it
    std::vector<KeptRun> outer_; // of the groups past the cap that enclose the innermost
    std::size_t unstacked_ = 0;  // groups past the cap
};

} // namespace rtf
