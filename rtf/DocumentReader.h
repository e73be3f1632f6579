#pragma once
// The state of one reading: tokens in, the document out to a sink through a RunWriter.
// DocumentReader.cpp reads the tokens, groups and text; DocumentReaderWords.cpp applies the
// control words; DocumentReaderStructure.cpp builds tables, pictures, fields and notes;
// DocumentReaderListMarks.cpp writes the marks of list paragraphs.

#include "Borders.h"
#include "CodePage.h"
#include "ColorTable.h"
#include "ControlWords.h"
#include "Fields.h"
#include "FontTable.h"
#include "GroupState.h"
#include "Lists.h"
#include "ParagraphNumbering.h"
#include "Pictures.h"
#include "RecordedEvents.h"
#include "RunWriter.h"
#include "Shapes.h"
#include "Tables.h"
#include "Tokenizer.h"
#include "Utf8.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace rtf {

class DocumentReader
{
public:
    // `bytes` start at the document's opening brace.
    DocumentReader(std::string_view bytes, DocumentSink& sink);
    void Read();

private:
    void OnGroupStart();
    // False once the document's own group has closed.
    bool OnGroupEnd();
    // The control words (DocumentReaderWords.cpp).
    void OnControlWord(const Token& token);
    void OnControlSymbol(unsigned char symbol);
    void OnText(std::string_view bytes, bool printableAscii);
    void OnByte(unsigned char byte);
    // The words of the font, colour and list tables while one is read; false for a word that
    // the body takes.
    bool OnTableWord(const ControlWordEntry& entry, const Token& token);
    // The words of the body, and of the groups inside it.
    void OnBodyWord(const ControlWordEntry& entry, const Token& token);
    void OnDocumentWord(const ControlWordEntry& entry, const Token& token);
    void OnDestination(const ControlWordEntry& entry);
    // Each sets the field of the group's format that its word's row names.
    void OnCharacterFormatWord(const ControlWordEntry& entry, const Token& token);
    // What a character word does to a format, for the groups and for the marks of lists;
    // false for a word that changes no format.
    bool ApplyCharacterWord(const ControlWordEntry& entry, const Token& token,
                            CharacterWords target) const noexcept;
    void OnParagraphFormatWord(const ControlWordEntry& entry, const Token& token);
    void ResetParagraphFormat();
    // The format of the paragraph that ends here; what is kept of the \htmlrtf words of its
    // groups goes with it.
    const ParagraphFormat& EndingParagraph();
    // A side word opens a paragraph's or a cell's border; the words after it describe it.
    void OnBorderWord(const ControlWordEntry& entry, const Token& token);
    // The list tables: what the view needs of them is each level's mark and how it aligns.
    void OnListDestination(ControlWord word);
    void OnUnicode(int parameter);
    // Tables, pictures, fields and notes (DocumentReaderStructure.cpp).
    void OnStructureWord(const ControlWordEntry& entry, const Token& token);
    // `shownOutside`: the text of the group around the destination was shown.
    void OnStructureDestination(ControlWord word, bool shownOutside);
    void OnStructureText(std::string_view bytes);
    void OnInstructionCharacter(char32_t c);
    void OnStructureGroupClosing(std::size_t depth);
    void OnStructureGroupClosed(std::size_t depth);
    // A group of the shape being read closes: the shape's own reports it, if it is drawn.
    void OnShapeGroupEnd(std::size_t depth);
    void FinishPicture();
    void FinishStructure();
    // A SYMBOL field's character, in its face and size, where its result shows nothing.
    void ShowFieldSymbol(const FieldSymbol& symbol);
    // The character that `symbol` names, set in a face whose bytes draw `set`.
    char32_t CharacterOfSymbol(const FieldSymbol& symbol, SymbolSet set);
    int TableDepth() noexcept
    {
        const GroupState& state = groups_.Top();
        return state.inTable ? std::max<int>(state.tableLevel, 1) : state.tableLevel;
    }

    // Whether a table's cells and rows are built where the group is.
    bool StructureShown() noexcept
    {
        const Destination destination = groups_.Top().destination;
        return destination == Destination::Body || destination == Destination::Container;
    }

    bool ShowsText() noexcept
    {
        const GroupState& state = groups_.Top();
        return state.destination == Destination::Body && !state.hidden;
    }

    // The group's character format changed, or the code page that its characters are read in:
    // the group's font is looked up again before its next character, and closing the group
    // changes the format back.
    void NoteCharacterFormatChange() noexcept
    {
        fontLookupStale_ = true;
        groups_.Top().characterFormatChanged = true;
    }
    void EnsureGroupFontLookedUp()
    {
        if (fontLookupStale_) [[unlikely]]
            LookUpGroupFont();
    }
    // What the group's font gives its characters: the face, what its bytes draw and the code
    // page that decodes them.
    void LookUpGroupFont();
    // The code page of text set in `font` (nullptr: in no font of the table).
    int CodePageOfFont(const Font* font) const noexcept;
    // The face that text set in `font` shows in.
    static FontFace FaceOf(const Font& font) noexcept
    {
        return {font.name, font.kind, font.fixedPitch, font.symbolCharset};
    }
    // The group's character format set in its font's face, as tabs and line breaks carry it.
    const CharacterFormat& CharacterFormatWithFace();

    // Text at the end of the current run, in the group's format.
    void AppendToRun(std::string_view utf8)
    {
        if (!paragraphHasText_ && HeldAsListText(utf8)) [[unlikely]]
            return;
        EnsureRunInGroupFormat();
        writer_.AppendText(utf8);
    }
    void AppendToRun(char32_t c)
    {
        if (!paragraphHasText_ && HeldAsListText(c)) [[unlikely]]
            return;
        EnsureRunInGroupFormat();
        writer_.AppendCharacter(c);
    }
    // List marks (DocumentReaderListMarks.cpp). The paragraph's first text: that of a
    // \listtext before the paragraph's own content is held (true), for the paragraph's list
    // may say its mark and its words come later; other text begins the paragraph's text.
    [[gnu::noinline]] bool HeldAsListText(std::string_view utf8)
    {
        if (!paragraphBegun_ && groups_.Top().listMark) return HoldListText(utf8);
        BeginParagraphContent();
        paragraphHasText_ = true;
        return false;
    }
    [[gnu::noinline]] bool HeldAsListText(char32_t c)
    {
        std::string utf8;
        AppendUtf8(utf8, c);
        return HeldAsListText(utf8);
    }
    bool HoldListText(std::string_view utf8);
    // The paragraph's first content comes: its mark goes before it, from the list table where
    // the paragraph's list has a level there, else the \listtext held.
    // `atItsEnd`: the paragraph ends here, and its first content is that end.
    void BeginParagraphContent(bool atItsEnd = false)
    {
        if (paragraphBegun_) [[likely]]
            return;
        if (listTextHeld_ || groups_.Top().listOverride != 0 ||
            numbering_.kind != NumberingWords::Kind::None) {
            WriteListMark(atItsEnd);
        } else {
            paragraphBegun_ = true; // a paragraph of no list
            paragraphNumbers_.Interrupt();
        }
    }
    void WriteListMark(bool atParagraphEnd);
    // Text that is not shown: a list level's or a numbering's text takes its bytes. Out of
    // line, for it keeps the text's path short.
    [[gnu::noinline]] void OnHiddenText(std::string_view bytes);
    // A unit of a level's or a numbering's text, read in font `fontNumber` (-1: none).
    char32_t DecodeMarkUnit(char32_t unit, int fontNumber);
    // The paragraph's numbering words' mark, in UTF-8; nullopt where they give none.
    std::optional<std::string> NumberingMark();
    // The format of a list paragraph's mark, held for it: the paragraph mark's (the group's,
    // `atParagraphEnd`), with the level's own words over it (or the numbering's, where `level`
    // is nullptr).
    void HoldMarkFormat(const ListLevel* level, bool atParagraphEnd);
    // A group of the paragraph's rest, as the reading ahead to its mark opens it.
    struct GroupAhead
    {
        CharacterFormat character;
        int fontNumber = -1;
        bool hidden = false;
        Destination destination = Destination::Body;
    };
    // The group `up` levels out from the innermost, as the reading ahead starts it.
    GroupAhead EnclosingGroupAhead(std::size_t up);
    // The character format at the end of the paragraph whose first content is being read,
    // and its font: read ahead to the paragraph's end as the groups will be read.
    void ReadParagraphMarkAhead(CharacterFormat& format, int& fontNumber);
    // A word of the paragraph's rest, read ahead; true where the reading ahead stops (at the
    // paragraph's end). `skipped` counts the groups entered that are not read.
    bool WordAhead(const Token& token, bool afterStar, std::size_t& skipped);
    // The held \listtext, or the mark's text, in the format held for the mark.
    void WriteMarkText(std::string_view utf8, int follow);
    // {\*\pn and the {\pntxtb and {\pntxta inside it.
    void OnNumberingDestination(ControlWord word);
    // Inlined into each caller, whichever file of the class it stands in: the text's path
    // through them is the reader's hottest.
    [[gnu::always_inline]] void EnsureRunInGroupFormat()
    {
        EnsureGroupFontLookedUp();
        if (runFormatStale_) {
            writer_.SetFormat(groups_.Top().character, face_);
            runFormatStale_ = false;
        }
    }
    // A character of the text, after any high surrogate that waited for it in vain. A list's
    // mark that cannot be read (a bullet's byte in a font of unknown signs, taken for half of
    // a double-byte character) is a bullet, as word processors draw it.
    [[gnu::always_inline]] void EmitCharacter(char32_t c)
    {
        ReplaceUnpairedSurrogate();
        if (c == kReplacementCharacter && groups_.Top().listMark) [[unlikely]]
            c = U'\u2022';
        AppendToRun(c);
    }
    // A high surrogate with no low one after it is a character that cannot be read.
    void ReplaceUnpairedSurrogate()
    {
        if (highSurrogate_ == 0) return;
        highSurrogate_ = 0;
        AppendToRun(kReplacementCharacter);
    }
    // A break that the row of \par, \line, \cell... names (DocumentReaderStructure.cpp for
    // a cell's and a row's end).
    void OnBreakWord(const ControlWordEntry& entry);
    void EmitBreak(BreakKind kind);
    void EndTableCellOrRow(BreakKind ends, int depth);
    void FinishDoubleByte();
    void OnFontNameByte(unsigned char byte);

    Tokenizer tokenizer_;
    RowDefinitionReader rowDefinitions_;
    TableLayoutBudget tableLayouts_; // the body's tables and the notes' share it
    TableBuilder tables_;
    RecordedEvents notes_; // shown after the body
    TableBuilder noteTables_;
    RunWriter writer_;
    GroupStack groups_;
    FontTable fonts_;
    ColorTable colors_;
    CodePages codePages_;
    ByteDecoder decoder_;
    FontFace face_;                  // what the group's font is
    CharacterFormat formatWithFace_; // for tabs and line breaks
    ParagraphFormat pageEnd_;        // of a paragraph that a page break ends
    OpenBorder openBorder_;          // that the border words describe
    ListTable lists_;
    ListNumbering listNumbers_;
    bool paragraphBegun_ = false;  // the paragraph's mark has gone out, if it has one
    bool paragraphMarked_ = false; // by the list table
    bool listTextHeld_ = false;    // since the paragraph's end
    SymbolSet heldListSymbols_ = SymbolSet::None; // what the held text's font draws
    std::string heldListText_;                    // a tab as '\t'
    CharacterFormat heldListFormat_;
    FontFace heldListFace_;
    std::vector<GroupAhead> groupsAhead_; // of the paragraph's rest, read ahead
    // HTML carried in RTF opens a group for each element, and the element's paragraph words
    // inside it, for RTF readers (\htmlrtf); the element's groups close before its \par. A
    // paragraph with text in such a group keeps the format that the words gave the group.
    bool htmlRtf_ = false;                  // inside \htmlrtf ... \htmlrtf0
    std::size_t htmlRtfParagraphDepth_ = 0; // the group that one set, while it is open; 0: none
    bool paragraphHasText_ = false;         // since the last paragraph end
    bool paragraphKept_ = false;            // keptParagraph_ is the paragraph's
    ParagraphFormat keptParagraph_;
    SymbolSet symbols_ = SymbolSet::None; // what the bytes of the group's font draw
    bool fontLookupStale_ = true;         // the group's font is looked up before its next character
    bool runFormatStale_ = true;          // the run takes the group's format before its next text
    int documentCodePage_ = kWindowsLatin1;
    bool utf8Document_ = false;
    int defaultFont_ = -1;
    bool starred_ = false;   // "\*" seen: the group is skipped unless its word is known
    int fallbackToSkip_ = 0; // what is left of the characters after \uN that stand in for it
    char32_t highSurrogate_ = 0;
    FontTableReader fontTable_;
    ColorTableReader colorTable_;
    ListTableReader listTables_;

    static constexpr std::size_t kNoGroup = ~std::size_t(0);
    PictureReader pictures_;
    std::size_t pictureDepth_ = kNoGroup; // the \pict group being read
    FieldReader fields_;
    ShapeReader shapes_;
    std::size_t noteDepth_ = kNoGroup; // the \footnote group being read
    // What the body's paragraph around a note has had, for its text after the note: the
    // note's paragraph ends are its own.
    struct ParagraphProgress
    {
        bool begun = false;
        bool hasText = false;
        bool marked = false;
    } bodyParagraph_;
    void SwapParagraphProgress() noexcept
    {
        std::swap(bodyParagraph_.begun, paragraphBegun_);
        std::swap(bodyParagraph_.hasText, paragraphHasText_);
        std::swap(bodyParagraph_.marked, paragraphMarked_);
    }
    void EndNote();
    int notesSeen_ = 0;
    int currentNote_ = 0;
    // Last, for the older numbering is seldom met and large beside the members that each
    // character of the text reads.
    NumberingWords numbering_; // the paragraph's {\*\pn, of kind None where it has none
    NumberingWordsReader numberingWords_{numbering_};
    ParagraphNumbers paragraphNumbers_;
};

} // namespace rtf
