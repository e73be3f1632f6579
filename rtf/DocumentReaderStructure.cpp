// The reader's part for the document's structure: tables, pictures, fields, notes and the
// marks of list paragraphs.
#include "DocumentReader.h"

#include "SymbolSets.h"
#include "Utf8.h"

#include <algorithm>
#include <string>

namespace rtf {

void DocumentReader::OnStructureWord(const ControlWordEntry& entry, const Token& token)
{
    const ControlWord word = entry.word;
    GroupState& state = groups_.Top();
    // A new row's or cell's definition: the border words no longer describe the last cell.
    if ((word == ControlWord::RowDefaults || word == ControlWord::CellRightEdge) &&
        openBorder_.owner == BorderOwner::Cell)
        openBorder_ = {};
    switch (word) {
    case ControlWord::InTable:
        state.inTable = true;
        writer_.SetTableDepth(TableDepth());
        return;
    case ControlWord::TableLevel:
        state.tableLevel =
            static_cast<std::uint8_t>(std::clamp(token.parameter, 0, kMaxTableDepth));
        writer_.SetTableDepth(TableDepth());
        return;
    case ControlWord::RowDefaults:
        // Some writers give no \intbl: the paragraphs after a row's definition are its cells.
        if (TableDepth() == 0 && StructureShown()) {
            state.inTable = true;
            writer_.SetTableDepth(1);
        }
        break;
    case ControlWord::FootnoteMark:
        // The note's number: in the body the next note's, in a note its own.
        if (!ShowsText()) return;
        ReplaceUnpairedSurrogate();
        AppendToRun(std::to_string(noteDepth_ != kNoGroup ? currentNote_ : notesSeen_ + 1));
        return;
    default:
        break;
    }
    // A picture's description is not a row's.
    if (state.destination != Destination::Picture) rowDefinitions_.OnWord(entry, token, colors_);
}

// \cell and \row end the outermost table's cells and rows; \nestcell and \nestrow those of
// the paragraph's own depth. In a paragraph outside tables a cell's end reads as a tab and a
// row's as a paragraph's end, so that its text still reads in lines.
void DocumentReader::EndTableCellOrRow(BreakKind ends, int depth)
{
    if (!StructureShown()) return;
    if (TableDepth() == 0) {
        EmitBreak(ends == BreakKind::Cell ? BreakKind::Tab : BreakKind::Paragraph);
        return;
    }
    ReplaceUnpairedSurrogate();
    GroupState& state = groups_.Top();
    const int ended = depth != kParagraphsTable ? depth : TableDepth();
    if (ends == BreakKind::Cell) {
        BeginParagraphContent();
        writer_.EndCell(ended, EndingParagraph());
        return;
    }
    writer_.EndRow(ended);
    if (depth == kOutermostTable) {
        // What follows a table's last row is outside it, unless it says otherwise.
        state.inTable = false;
        state.tableLevel = 0;
        writer_.SetTableDepth(0);
    }
}

void DocumentReader::OnStructureDestination(ControlWord word, bool shownOutside)
{
    GroupState& state = groups_.Top();
    switch (word) {
    case ControlWord::Picture:
        pictures_.Begin();
        pictureDepth_ = groups_.Depth();
        return;
    case ControlWord::Field:
        fields_.Open(groups_.Depth());
        return;
    case ControlWord::FieldResult:
        if (!ShowsText()) return;
        if (std::optional<std::string> target = fields_.ResultBegins(groups_.Depth())) {
            ReplaceUnpairedSurrogate();
            BeginParagraphContent();
            writer_.LinkBegin(*target);
        }
        return;
    case ControlWord::Footnote:
        // A note inside a note, or one that is hidden, is not shown.
        if (!shownOutside || noteDepth_ != kNoGroup) {
            state.destination = Destination::Skipped;
            return;
        }
        ReplaceUnpairedSurrogate();
        noteDepth_ = groups_.Depth();
        currentNote_ = ++notesSeen_;
        // The note's paragraphs are not in the table that its mark may stand in.
        state.inTable = false;
        state.tableLevel = 0;
        writer_.SetTableDepth(0);
        writer_.BeginNote(noteTables_);
        // The note's first paragraph goes on from its mark, as the body's paragraph would.
        SwapParagraphProgress();
        paragraphBegun_ = paragraphHasText_ = true;
        paragraphMarked_ = false;
        return;
    default:
        return;
    }
}

void DocumentReader::OnStructureText(std::string_view bytes)
{
    if (groups_.Top().destination == Destination::Picture) {
        pictures_.OnHex(bytes);
        return;
    }
    for (const char c : bytes)
        OnInstructionCharacter(decoder_.Page()->Single(static_cast<unsigned char>(c)));
}

void DocumentReader::OnInstructionCharacter(char32_t c)
{
    std::string utf8;
    AppendUtf8(utf8, c);
    fields_.AppendInstruction(utf8);
}

void DocumentReader::OnStructureGroupClosing(std::size_t depth)
{
    if (depth == noteDepth_) EndNote();
}

void DocumentReader::EndNote()
{
    noteDepth_ = kNoGroup;
    writer_.EndNote(groups_.Top().paragraph);
    SwapParagraphProgress(); // the body's paragraph goes on
}

void DocumentReader::OnStructureGroupClosed(std::size_t depth)
{
    if (depth == pictureDepth_) [[unlikely]]
        FinishPicture();
    if (fields_.GroupEnds(depth)) writer_.LinkEnd();
    writer_.SetTableDepth(TableDepth());
}

void DocumentReader::FinishPicture()
{
    pictureDepth_ = kNoGroup;
    if (!ShowsText()) return;
    ReplaceUnpairedSurrogate();
    BeginParagraphContent();
    writer_.PictureAt(pictures_.Finish(), CharacterFormatWithFace());
}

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

void DocumentReader::WriteListMark()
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
        WriteMarkText(mark->text, mark->follow, listTextHeld_);
    } else if (listTextHeld_) {
        WriteMarkText(heldListText_, 2, true);
    } else if (numbered) {
        HoldNumberingFormat();
        WriteMarkText(*numbered, 0, true); // a tab after it, as after the list table's marks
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

void DocumentReader::HoldNumberingFormat()
{
    EnsureGroupFontLookedUp();
    CopyFieldByField(heldListFormat_, groups_.Top().character);
    heldListFace_ = face_;
    if (const Font* font = numbering_.font >= 0 ? fonts_.Find(numbering_.font) : nullptr)
        heldListFace_ = FaceOf(*font);
    if (numbering_.sizeHalfPoints) heldListFormat_.fontSizeHalfPoints = *numbering_.sizeHalfPoints;
    if (numbering_.bold) heldListFormat_.bold = *numbering_.bold;
    if (numbering_.italic) heldListFormat_.italic = *numbering_.italic;
    if (numbering_.color) heldListFormat_.textColor = colors_.Find(*numbering_.color);
}

void DocumentReader::WriteMarkText(std::string_view utf8, int follow, bool formatHeld)
{
    if (!formatHeld) {
        EnsureGroupFontLookedUp();
        CopyFieldByField(heldListFormat_, groups_.Top().character);
        heldListFace_ = face_;
    }
    writer_.SetFormat(heldListFormat_, heldListFace_);
    runFormatStale_ = true; // the text after the mark takes its group's format again
    CharacterFormat tabFormat;
    CopyFieldByField(tabFormat, heldListFormat_);
    tabFormat.fontFamily = heldListFace_.family;
    tabFormat.fontKind = heldListFace_.kind;
    tabFormat.fixedPitch = heldListFace_.fixedPitch;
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

void DocumentReader::FinishStructure()
{
    // Groups that the end of the bytes leaves open end with them.
    if (fields_.GroupEnds(1)) writer_.LinkEnd();
    if (noteDepth_ != kNoGroup) EndNote();
}

} // namespace rtf
