// The reader's part for the document's structure: tables, pictures, fields and notes.
#include "DocumentReader.h"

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
        BeginParagraphContent(true);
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
    case ControlWord::FieldResult: {
        const std::optional<FieldSymbol> symbol = fields_.SymbolOfResult(groups_.Depth());
        if (!ShowsText()) return;
        if (symbol && !ResultShowsText(tokenizer_.Rest())) {
            ShowFieldSymbol(*symbol);
            state.destination = Destination::Skipped; // the result's spaces
            return;
        }
        if (std::optional<std::string> target = fields_.ResultBegins(groups_.Depth())) {
            ReplaceUnpairedSurrogate();
            BeginParagraphContent();
            writer_.LinkBegin(*target);
        }
        return;
    }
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

void DocumentReader::ShowFieldSymbol(const FieldSymbol& symbol)
{
    EnsureGroupFontLookedUp();
    const SymbolSet set = symbol.face.empty() ? symbols_ : SymbolSetOfFont(symbol.face);
    const char32_t c = CharacterOfSymbol(symbol, set);
    if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) return; // no character to show
    ReplaceUnpairedSurrogate();
    if (!paragraphHasText_ && HeldAsListText(c)) return;
    CharacterFormat format;
    CopyFieldByField(format, groups_.Top().character);
    if (symbol.sizeHalfPoints != 0) format.fontSizeHalfPoints = symbol.sizeHalfPoints;
    const FontFace face = symbol.face.empty()
                              ? face_
                              : FontFace{fields_.KeptFace(symbol.face), FontKind::Unknown, false,
                                         set != SymbolSet::None};
    writer_.SetFormat(format, face);
    writer_.AppendCharacter(c);
    runFormatStale_ = true; // the text after it is in the group's own format
}

char32_t DocumentReader::CharacterOfSymbol(const FieldSymbol& symbol, SymbolSet set)
{
    const char32_t number = symbol.number;
    if (symbol.code == SymbolCode::ShiftJis) {
        constexpr int kShiftJis = 932;
        CodePage& page = codePages_.Get(kShiftJis);
        if (number <= 0xFF) return page.Single(static_cast<unsigned char>(number));
        if (number > 0xFFFF || !page.IsLeadByte(static_cast<unsigned char>(number >> 8)))
            return kReplacementCharacter;
        return page.Pair(static_cast<unsigned char>(number >> 8),
                         static_cast<unsigned char>(number & 0xFF));
    }
    // A number past a byte's is a character whatever its kind, as a \uN's.
    if (symbol.code == SymbolCode::Unicode || number > 0xFF)
        return SymbolSetPrivateUse(set, number);
    const auto byte = static_cast<unsigned char>(number);
    if (set != SymbolSet::None) return SymbolSetCharacter(set, byte);
    const int pageNumber = CodePageOfFont(nullptr);
    return codePages_.Get(pageNumber == kUtf8 ? kWindowsLatin1 : pageNumber).Single(byte);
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
    // A SYMBOL field with no result at all shows its character as one with an empty result.
    if (const std::optional<FieldSymbol> symbol = fields_.SymbolWithoutResult(depth)) [[unlikely]]
        if (ShowsText()) ShowFieldSymbol(*symbol);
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

void DocumentReader::FinishStructure()
{
    // Groups that the end of the bytes leaves open end with them.
    if (fields_.GroupEnds(1)) writer_.LinkEnd();
    if (noteDepth_ != kNoGroup) EndNote();
}

} // namespace rtf
