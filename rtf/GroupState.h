#pragma once
// What a group changes and its closing brace restores: where text goes, the character
// and paragraph formats, hidden text and the \uc count. Groups live on an explicit stack,
// so nesting costs no recursion; past a depth cap groups are only counted.

#include "DocumentSink.h"
#include "FormatCopy.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rtf {

enum class Destination : unsigned char
{
    Body,      // shown
    Container, // not shown itself, but a group inside may be (a field's result, \upr's \ud)
    Skipped,   // nothing inside is shown or read
    FontTable,
    ColorTable,
    Picture,          // a picture's description and data
    FieldInstruction, // a field's instruction, kept to find a link's address
};

struct GroupState
{
    Destination destination = Destination::Body;
    bool hidden = false;
    int unicodeSkipCount = 1;
    int fontNumber = -1; // -1: the document's default font (\deff)
    TabStop::Kind nextTabKind = TabStop::Kind::Left;
    bool inTable = false;        // \intbl
    std::uint8_t tableLevel = 0; // \itap
    // A word of this group changed the character format, which its closing brace changes back.
    bool characterFormatChanged = false;
    CharacterFormat character; // fontFamily is filled in when text is reported
    ParagraphFormat paragraph;
};

inline constexpr std::size_t kMaxStackedGroups = 1000;

class GroupStack
{
public:
    GroupStack() : states_(1) {}

    GroupState& Top() noexcept { return states_[depth_]; }
    // 0 for the document's own group; groups past the cap count too.
    std::size_t Depth() const noexcept { return depth_ + unstacked_; }

    void Push()
    {
        if (depth_ + 1 >= kMaxStackedGroups) {
            ++unstacked_; // its changes fall to the deepest stacked group
            return;
        }
        if (depth_ + 1 == states_.size()) states_.emplace_back();
        Copy(states_[depth_ + 1], states_[depth_]); // reuses the slot's storage
        ++depth_;
        states_[depth_].characterFormatChanged = false;
    }
    // False when there was no group left to close (the document's own group has ended).
    bool Pop() noexcept
    {
        if (unstacked_ != 0) {
            --unstacked_;
            return true;
        }
        if (depth_ == 0) return false;
        --depth_;
        return true;
    }

private:
    static void Copy(GroupState& to, const GroupState& from)
    {
        to.destination = from.destination;
        to.hidden = from.hidden;
        to.unicodeSkipCount = from.unicodeSkipCount;
        to.fontNumber = from.fontNumber;
        to.nextTabKind = from.nextTabKind;
        to.inTable = from.inTable;
        to.tableLevel = from.tableLevel;
        CopyFieldByField(to.character, from.character);
        CopyFieldByField(to.paragraph, from.paragraph);
    }

    std::vector<GroupState> states_;
    std::size_t depth_ = 0;
    std::size_t unstacked_ = 0;
};

} // namespace rtf
