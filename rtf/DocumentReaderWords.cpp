// What each control word does to the reading: the row that the table of words gives it
// (ControlWords.cpp) applied to the group's formats, its destination, its borders and the
// document's own settings.
#include "DocumentReader.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace rtf {
namespace {

constexpr std::size_t kMaxTabStops = 64;

template <class Field> void SetByValue(Field& field, int value) noexcept
{
    field = static_cast<Field>(value);
}

// Sets `field`, one choice of several, to `value` (0 is none), but leaves alone a choice
// other than `own` that a word turning `own` off finds on.
template <class Field> void SetUnlessOtherIsOn(Field& field, Field own, int value) noexcept
{
    if (value != 0 || field == own) field = static_cast<Field>(value);
}

// A format word's field beside the member that the word sets to its value.
template <auto Field, auto Member> struct FieldSets
{
    static constexpr auto field = Field;
    static constexpr auto member = Member;
};

// Sets the member of `object` that `field` names among the pairs `Members`; false when none
// names it.
template <class... Members, class Object, class Field>
bool SetNamedMember(std::tuple<Members...>, Object& object, Field field, int value) noexcept
{
    return ((field == Members::field && (SetByValue(object.*Members::member, value), true)) || ...);
}

// The character format's fields that a word sets to its value.
using CharacterFormatMembers = std::tuple<
    FieldSets<CharacterField::Bold, &CharacterFormat::bold>,
    FieldSets<CharacterField::Italic, &CharacterFormat::italic>,
    FieldSets<CharacterField::StrikeThrough, &CharacterFormat::strikeThrough>,
    FieldSets<CharacterField::DoubleStrikeThrough, &CharacterFormat::doubleStrikeThrough>,
    FieldSets<CharacterField::Underline, &CharacterFormat::underline>,
    FieldSets<CharacterField::VerticalPosition, &CharacterFormat::verticalPosition>,
    FieldSets<CharacterField::BaselineOffset, &CharacterFormat::baselineOffsetHalfPoints>,
    FieldSets<CharacterField::FontSize, &CharacterFormat::fontSizeHalfPoints>,
    FieldSets<CharacterField::LetterSpacing, &CharacterFormat::letterSpacingTwips>,
    FieldSets<CharacterField::Kerning, &CharacterFormat::kerningHalfPoints>>;

// The paragraph format's fields that a word sets to its value, and the group's beside it.
using ParagraphFormatMembers = std::tuple<
    FieldSets<ParagraphField::Alignment, &ParagraphFormat::alignment>,
    FieldSets<ParagraphField::LeftIndent, &ParagraphFormat::leftIndentTwips>,
    FieldSets<ParagraphField::RightIndent, &ParagraphFormat::rightIndentTwips>,
    FieldSets<ParagraphField::FirstLineIndent, &ParagraphFormat::firstLineIndentTwips>,
    FieldSets<ParagraphField::SpaceBefore, &ParagraphFormat::spaceBeforeTwips>,
    FieldSets<ParagraphField::SpaceAfter, &ParagraphFormat::spaceAfterTwips>,
    FieldSets<ParagraphField::LineSpacing, &ParagraphFormat::lineSpacingTwips>,
    FieldSets<ParagraphField::LineSpacingMultiple, &ParagraphFormat::lineSpacingMultiple>,
    FieldSets<ParagraphField::Style, &ParagraphFormat::style>,
    FieldSets<ParagraphField::ContextualSpacing, &ParagraphFormat::contextualSpacing>>;
using ParagraphStateMembers =
    std::tuple<FieldSets<ParagraphField::NextTabKind, &GroupState::nextTabKind>,
               FieldSets<ParagraphField::NextTabLeader, &GroupState::nextTabLeader>>;

} // namespace

void DocumentReader::OnControlWord(const Token& token)
{
    const ControlWordEntry& entry = LookUpControlWord(token.name, token.nameKey);
    GroupState& state = groups_.Top();
    if (starred_) {
        starred_ = false;
        if (entry.part != WordPart::Destination) {
            state.destination = Destination::Skipped; // a "\*" group that the reader does not know
            return;
        }
    }
    // The body's character format words, the most of a document's words, go the shortest way.
    if (state.destination == Destination::Body && entry.part == WordPart::Character) {
        OnCharacterFormatWord(entry, token);
        return;
    }
    if (state.destination == Destination::Skipped || entry.part == WordPart::Ignored) return;
    if (entry.part == WordPart::Destination) {
        OnDestination(entry);
        return;
    }
    if (entry.part == WordPart::Unicode) {
        if (entry.word == ControlWord::Unicode)
            OnUnicode(token.parameter);
        else
            state.unicodeSkipCount = ValueOfWord(entry, token);
        return;
    }
    if (!OnTableWord(entry, token)) OnBodyWord(entry, token);
}

bool DocumentReader::OnTableWord(const ControlWordEntry& entry, const Token& token)
{
    GroupState& state = groups_.Top();
    switch (state.destination) {
    case Destination::FontTable:
        if (entry.paragraph != ParagraphField::Pard && entry.breaks != BreakKind::Paragraph) {
            fontTable_.OnWord(entry, token.parameter);
            return true;
        }
        // A font table whose closing brace is missing: the document's text has begun.
        fonts_.End();
        state.destination = Destination::Body;
        return false;
    case Destination::ColorTable:
        colorTable_.OnWord(entry, token.parameter);
        return true;
    case Destination::Lists:
        listTables_.OnWord(entry, token.hasParameter, token.parameter);
        return true;
    case Destination::ListLevelText:
    case Destination::NumberingText:
        return true; // a level's text holds no word that the reader needs
    case Destination::Numbering:
        numberingWords_.OnWord(entry, token.hasParameter, token.parameter);
        return true;
    default:
        return false;
    }
}

void DocumentReader::OnBodyWord(const ControlWordEntry& entry, const Token& token)
{
    switch (entry.part) {
    case WordPart::Document:
        OnDocumentWord(entry, token);
        return;
    case WordPart::Break:
        OnBreakWord(entry);
        return;
    case WordPart::NamedCharacter:
        if (ShowsText()) EmitCharacter(static_cast<char32_t>(entry.value));
        return;
    case WordPart::Character:
        OnCharacterFormatWord(entry, token);
        return;
    case WordPart::Paragraph:
        OnParagraphFormatWord(entry, token);
        return;
    case WordPart::Border:
        OnBorderWord(entry, token);
        return;
    case WordPart::Picture:
        if (groups_.Top().destination == Destination::Picture) pictures_.OnWord(entry, token);
        return;
    case WordPart::Structure:
        OnStructureWord(entry, token);
        return;
    case WordPart::Shape:
        shapes_.OnWord(entry, token, groups_.Depth());
        return;
    default:
        return; // a word of the font, colour or list tables outside them
    }
}

void DocumentReader::OnDocumentWord(const ControlWordEntry& entry, const Token& token)
{
    switch (entry.word) {
    case ControlWord::Urtf:
        utf8Document_ = true;
        break;
    case ControlWord::DocumentCodePage:
        documentCodePage_ = entry.value;
        break;
    case ControlWord::AnsiCodePage:
        if (token.parameter > 0) documentCodePage_ = token.parameter;
        break;
    case ControlWord::DefaultFont:
        defaultFont_ = token.parameter;
        break;
    case ControlWord::HtmlRtf:
        htmlRtf_ = ValueOfWord(entry, token) != 0;
        return;
    default:
        return;
    }
    NoteCharacterFormatChange();
}

void DocumentReader::OnDestination(const ControlWordEntry& entry)
{
    GroupState& state = groups_.Top();
    if (entry.opens == Destination::Skipped) {
        state.destination = Destination::Skipped;
        return;
    }
    if (entry.opens == Destination::Lists) {
        OnListDestination(entry.word);
        return;
    }
    if (entry.opens == Destination::Numbering || entry.opens == Destination::NumberingText) {
        OnNumberingDestination(entry.word);
        return;
    }
    if (entry.opens == Destination::ShapeProperty) {
        state.destination = shapes_.OnPropertyGroup(entry.word, groups_.Depth())
                                ? Destination::ShapeProperty
                                : Destination::Skipped;
        return;
    }
    if (state.destination != Destination::Body && state.destination != Destination::Container)
        return;
    const bool shownOutside = ShowsText();
    state.destination = entry.opens;
    if (entry.word == ControlWord::Shape || entry.word == ControlWord::DrawingObject) {
        if (shownOutside) shapes_.Begin(entry.word, groups_.Depth());
        return;
    }
    if (entry.word == ControlWord::ListText) {
        state.listMark = true;
        // The list table gave the paragraph its mark already.
        if (paragraphMarked_) state.destination = Destination::Skipped;
    }
    OnStructureDestination(entry.word, shownOutside);
}

void DocumentReader::OnCharacterFormatWord(const ControlWordEntry& entry, const Token& token)
{
    GroupState& state = groups_.Top();
    if (ApplyCharacterWord(entry, token, state)) NoteCharacterFormatChange();
}

bool DocumentReader::ApplyCharacterWord(const ControlWordEntry& entry, const Token& token,
                                        CharacterWords target) const noexcept
{
    CharacterFormat& format = target.character;
    const int value = ValueOfWord(entry, token);
    if (SetNamedMember(CharacterFormatMembers(), format, entry.character, value)) return true;
    switch (entry.character) {
    case CharacterField::None:
        return false;
    case CharacterField::Plain:
        format = CharacterFormat();
        target.fontNumber = -1;
        target.hidden = false;
        return true;
    // Each kind of capitals, and each effect, is turned off by its own word only.
    case CharacterField::Capitals:
        SetUnlessOtherIsOn(format.capitals, static_cast<Capitals>(entry.value), value);
        return true;
    case CharacterField::Effect:
        SetUnlessOtherIsOn(format.effect, static_cast<TextEffect>(entry.value), value);
        return true;
    case CharacterField::TextColor:
        format.textColor = colors_.Find(token.parameter);
        return true;
    case CharacterField::BackgroundColor:
        format.backgroundColor = colors_.Find(token.parameter);
        return true;
    case CharacterField::Font:
        SetByValue(target.fontNumber, value);
        return true;
    case CharacterField::Hidden:
        SetByValue(target.hidden, value);
        return false; // not a format: hidden text never reaches the sink
    default:
        return true; // a member set above
    }
}

void DocumentReader::OnParagraphFormatWord(const ControlWordEntry& entry, const Token& token)
{
    // A word after a group's close is the paragraph's own again, and its group's format is.
    paragraphKept_ = false;
    if (htmlRtf_ && groups_.Depth() > 0) htmlRtfParagraphDepth_ = groups_.Depth();
    GroupState& state = groups_.Top();
    ParagraphFormat& format = state.paragraph;
    const int value = ValueOfWord(entry, token);
    if (SetNamedMember(ParagraphFormatMembers(), format, entry.paragraph, value) ||
        SetNamedMember(ParagraphStateMembers(), state, entry.paragraph, value))
        return;
    switch (entry.paragraph) {
    case ParagraphField::Pard:
        ResetParagraphFormat();
        break;
    case ParagraphField::TabPosition:
        // Word processors keep a few dozen stops a paragraph; a bound keeps each copy of the
        // format (at every group and paragraph end) from growing with a hostile document.
        if (format.tabStops.size() < kMaxTabStops)
            format.tabStops.push_back({value, state.nextTabKind, state.nextTabLeader});
        state.nextTabKind = TabStop::Kind::Left;
        state.nextTabLeader = TabStop::Leader::None;
        break;
    case ParagraphField::ListOverride:
        SetByValue(state.listOverride, value);
        format.listMarkAlignment = lists_.MarkAlignment(state.listOverride, state.listLevel);
        break;
    case ParagraphField::ListLevel:
        SetByValue(state.listLevel, value);
        format.listMarkAlignment = lists_.MarkAlignment(state.listOverride, state.listLevel);
        break;
    case ParagraphField::ShadingFill:
        format.shading.fill = colors_.Find(token.parameter);
        break;
    case ParagraphField::ShadingPattern:
        format.shading.pattern = colors_.Find(token.parameter);
        break;
    case ParagraphField::ShadingPercent:
        SetByValue(format.shading.patternHundredths, value);
        break;
    default:
        break; // none, or a member set above
    }
}

void DocumentReader::ResetParagraphFormat()
{
    GroupState& state = groups_.Top();
    ParagraphFormat& format = state.paragraph;
    auto tabStops = std::move(format.tabStops); // keeps its storage for the next paragraph's stops
    tabStops.clear();
    format = ParagraphFormat();
    format.tabStops = std::move(tabStops);
    state.nextTabKind = TabStop::Kind::Left;
    state.nextTabLeader = TabStop::Leader::None;
    state.inTable = false;
    state.tableLevel = 0;
    writer_.SetTableDepth(0);
    state.listOverride = state.listLevel = 0;
    numbering_.kind = NumberingWords::Kind::None;
    if (openBorder_.owner == BorderOwner::Paragraph) openBorder_ = {};
}

void DocumentReader::OnBorderWord(const ControlWordEntry& entry, const Token& token)
{
    if (OpensBorder(entry)) {
        openBorder_ = BorderOpenedBy(entry);
        return;
    }
    switch (openBorder_.owner) {
    case BorderOwner::Paragraph:
        DescribeBorder(groups_.Top().paragraph.borders, openBorder_.sides, entry, token, colors_);
        break;
    case BorderOwner::Cell:
        DescribeBorder(rowDefinitions_.PendingCellBorders(), openBorder_.sides, entry, token,
                       colors_);
        break;
    case BorderOwner::None:
        break;
    }
}

void DocumentReader::OnListDestination(ControlWord word)
{
    GroupState& state = groups_.Top();
    if (word == ControlWord::ListTable || word == ControlWord::ListOverrideTable) {
        state.destination = Destination::Lists;
        return;
    }
    // A list, a level or an override outside the tables is not read.
    if (state.destination != Destination::Lists) {
        state.destination = Destination::Skipped;
        return;
    }
    listTables_.OnGroup(word);
    if (word == ControlWord::LevelText || word == ControlWord::LevelNumbers)
        state.destination = Destination::ListLevelText;
}

} // namespace rtf
