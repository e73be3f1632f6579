// The reader's part for the marks of list paragraphs: the list table's, the older paragraph
// numbering's, or the writer's \listtext, and the format that each is drawn in.
#include "DocumentReader.h"

#include "SymbolSets.h"
#include "Utf8.h"

#include <string>
#include <utility>

namespace rtf {
namespace {

// Past this the paragraph's end is not looked for: its mark takes the format found so far.
constexpr std::size_t kMaxTokensAhead = std::size_t(1) << 16;

// A destination whose group the reading ahead goes into: one of the paragraph's text (a
// field's result), or around such (a field). A note's paragraphs and the \listtext are not
// the paragraph's, nor any destination that shows nothing.
bool EntersAhead(const ControlWordEntry& entry) noexcept
{
    if (entry.part != WordPart::Destination) return false; // an unknown "\*" group
    if (entry.word == ControlWord::Footnote || entry.word == ControlWord::ListText) return false;
    return entry.opens == Destination::Body || entry.opens == Destination::Container;
}

bool EndsParagraphAhead(const ControlWordEntry& entry) noexcept
{
    if (entry.part != WordPart::Break) return false;
    switch (entry.breaks) {
    case BreakKind::Paragraph:
    case BreakKind::Section:
    case BreakKind::Page:
    case BreakKind::Cell:
    case BreakKind::Row:
        return true;
    default:
        return false;
    }
}

} // namespace

bool DocumentReader::HoldListText(std::string_view utf8)
{
    if (!listTextHeld_) {
        EnsureGroupFontLookedUp();
        CopyFieldByField(heldListFormat_, groups_.Top().character);
        heldListFace_ = face_;
        heldListSymbols_ = symbols_;
        listTextHeld_ = true;
    }
    heldListText_ += utf8;
    return true;
}

// A level without a font of its own draws its signs as the \listtext does; its private signs,
// without either, are Word's bullets, of its Symbol font.
char32_t DocumentReader::DecodeMarkUnit(char32_t unit, int fontNumber)
{
    const Font* own = fontNumber >= 0 ? fonts_.Find(fontNumber) : nullptr;
    const SymbolSet symbols = own != nullptr  ? own->symbols
                              : listTextHeld_ ? heldListSymbols_
                                              : SymbolSet::None;
    if (unit < ListLevel::kByte)
        return SymbolSetPrivateUse(symbols != SymbolSet::None ? symbols : SymbolSet::Symbol, unit);
    const auto byte = static_cast<unsigned char>(unit - ListLevel::kByte);
    if (symbols != SymbolSet::None) return SymbolSetCharacter(symbols, byte);
    const Font* font = own != nullptr ? own : fonts_.Find(defaultFont_);
    return codePages_.Get(CodePageOfFont(font)).Single(byte);
}

void DocumentReader::WriteListMark(bool atParagraphEnd)
{
    paragraphBegun_ = true;
    const GroupState& state = groups_.Top();
    const auto decode = [this](char32_t unit, int font) { return DecodeMarkUnit(unit, font); };
    std::optional<ListNumbering::Mark> mark;
    if (state.listOverride != 0)
        mark = listNumbers_.Next(lists_, state.listOverride, state.listLevel, decode);
    // Counted even where the paragraph's \listtext is its mark, so that the numbers of those
    // after it without one go on.
    const std::optional<std::string> numbered =
        !mark && state.listOverride == 0 ? NumberingMark() : std::nullopt;
    if (mark) {
        paragraphMarked_ = true;
        paragraphNumbers_.Interrupt();
        HoldMarkFormat(mark->level, atParagraphEnd);
        WriteMarkText(mark->text, mark->follow);
    } else if (listTextHeld_) {
        // The writer's \pntext is the numbering's mark as it counted it, drawn as the mark is.
        if (numbered) HoldMarkFormat(nullptr, atParagraphEnd);
        WriteMarkText(heldListText_, 2);
    } else if (numbered) {
        HoldMarkFormat(nullptr, atParagraphEnd);
        WriteMarkText(*numbered, 0); // a tab after it, as after the list table's marks
    }
    listTextHeld_ = false;
    heldListText_.clear();
}

std::optional<std::string> DocumentReader::NumberingMark()
{
    if (numbering_.kind == NumberingWords::Kind::None) {
        paragraphNumbers_.Interrupt();
        return std::nullopt;
    }
    const std::optional<std::u32string> units = paragraphNumbers_.Next(numbering_);
    if (!units) return std::nullopt;
    std::string utf8;
    for (const char32_t unit : *units)
        AppendUtf8(utf8, DecodeMarkUnit(unit, numbering_.font));
    return utf8;
}

// Word draws a list's mark as the paragraph's mark, in the format at the paragraph's end,
// and a level's or a numbering's own words change that.
void DocumentReader::HoldMarkFormat(const ListLevel* level, bool atParagraphEnd)
{
    int fontNumber = groups_.Top().fontNumber;
    if (atParagraphEnd)
        CopyFieldByField(heldListFormat_, groups_.Top().character);
    else
        ReadParagraphMarkAhead(heldListFormat_, fontNumber);
    if (level != nullptr) {
        bool hidden = false;
        Token token;
        token.kind = Token::Kind::ControlWord;
        for (const LevelCharacterWord& word : level->characterWords) {
            token.hasParameter = word.hasParameter;
            token.parameter = word.parameter;
            ApplyCharacterWord(*word.entry, token, {heldListFormat_, fontNumber, hidden});
        }
    } else {
        if (numbering_.font >= 0) fontNumber = numbering_.font;
        if (numbering_.sizeHalfPoints)
            heldListFormat_.fontSizeHalfPoints = *numbering_.sizeHalfPoints;
        if (numbering_.bold) heldListFormat_.bold = *numbering_.bold;
        if (numbering_.italic) heldListFormat_.italic = *numbering_.italic;
        if (numbering_.color) heldListFormat_.textColor = colors_.Find(*numbering_.color);
    }
    // Signs that the \listtext's font gave, the mark naming no font of its own, keep its face.
    const int ownFont = level != nullptr ? level->font : numbering_.font;
    if (ownFont < 0 && listTextHeld_ && heldListSymbols_ != SymbolSet::None) return;
    const Font* font = fonts_.Find(fontNumber >= 0 ? fontNumber : defaultFont_);
    heldListFace_ = font != nullptr ? FaceOf(*font) : FontFace();
}

DocumentReader::GroupAhead DocumentReader::EnclosingGroupAhead(std::size_t up)
{
    const GroupState& state = groups_.Enclosing(up);
    GroupAhead group{{}, state.fontNumber, state.hidden, state.destination};
    CopyFieldByField(group.character, state.character);
    return group;
}

void DocumentReader::ReadParagraphMarkAhead(CharacterFormat& format, int& fontNumber)
{
    groupsAhead_.assign(1, EnclosingGroupAhead(0));
    std::size_t up = 0;      // the groups around the paragraph's first content closed so far
    std::size_t skipped = 0; // the groups open inside one whose text is not the paragraph's
    bool starred = false;
    Tokenizer ahead = tokenizer_;
    Token token;
    for (std::size_t read = 0; read < kMaxTokensAhead; ++read) {
        ahead.Next(token);
        if (token.kind == Token::Kind::End) break;
        const bool afterStar = std::exchange(starred, false);
        if (token.kind == Token::Kind::GroupStart) {
            if (skipped > 0) {
                ++skipped;
            } else {
                GroupAhead inner = groupsAhead_.back();
                groupsAhead_.push_back(std::move(inner));
            }
        } else if (token.kind == Token::Kind::GroupEnd) {
            if (skipped > 0)
                --skipped;
            else if (groupsAhead_.size() > 1)
                groupsAhead_.pop_back();
            else if (groups_.Depth() - up == noteDepth_ || ++up > groups_.Depth())
                break; // the note whose paragraph this is ends, or the document
            else
                groupsAhead_.back() = EnclosingGroupAhead(up);
        } else if (token.kind == Token::Kind::ControlSymbol) {
            starred = token.symbol == '*';
        } else if (token.kind == Token::Kind::ControlWord && skipped == 0) {
            if (WordAhead(token, afterStar, skipped)) break;
        }
    }
    CopyFieldByField(format, groupsAhead_.back().character);
    fontNumber = groupsAhead_.back().fontNumber;
}

bool DocumentReader::WordAhead(const Token& token, bool afterStar, std::size_t& skipped)
{
    const ControlWordEntry& entry = LookUpControlWord(token.name, token.nameKey);
    GroupAhead& group = groupsAhead_.back();
    if (entry.part == WordPart::Destination || afterStar) {
        if (EntersAhead(entry)) {
            group.destination = entry.opens;
            return false;
        }
        if (groupsAhead_.size() == 1) return true; // not a group of the paragraph's own
        groupsAhead_.pop_back();
        skipped = 1;
        return false;
    }
    if (entry.part == WordPart::Character) {
        ApplyCharacterWord(entry, token, {group.character, group.fontNumber, group.hidden});
        return false;
    }
    return EndsParagraphAhead(entry) && group.destination == Destination::Body && !group.hidden;
}

void DocumentReader::WriteMarkText(std::string_view utf8, int follow)
{
    writer_.SetFormat(heldListFormat_, heldListFace_);
    runFormatStale_ = true; // the text after the mark takes its group's format again
    CharacterFormat tabFormat;
    CopyInFace(tabFormat, heldListFormat_, heldListFace_);
    for (std::size_t tab; (tab = utf8.find('\t')) != std::string_view::npos;
         utf8.remove_prefix(tab + 1)) {
        if (tab != 0) writer_.AppendText(utf8.substr(0, tab));
        writer_.Tab(tabFormat);
    }
    if (!utf8.empty()) writer_.AppendText(utf8);
    if (follow == 0) writer_.Tab(tabFormat);
    if (follow == 1) writer_.AppendText(" ");
}

void DocumentReader::OnNumberingDestination(ControlWord word)
{
    GroupState& state = groups_.Top();
    if (word == ControlWord::ParagraphNumbering && StructureShown()) {
        numberingWords_.Begin();
        state.destination = Destination::Numbering;
    } else if (word != ControlWord::ParagraphNumbering &&
               state.destination == Destination::Numbering) {
        numberingWords_.BeginText(word);
        state.destination = Destination::NumberingText;
    } else {
        state.destination = Destination::Skipped; // numbering words elsewhere are not read
    }
}

} // namespace rtf
