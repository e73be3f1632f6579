// The reading loop: tokens, groups, text and the characters of the body.
#include "DocumentReader.h"

#include "SymbolSets.h"
#include "Utf8.h"

#include <algorithm>

namespace rtf {
namespace {

bool IsHighSurrogate(char32_t c) noexcept
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c) noexcept
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The character of \uN; writers give codes past U+7FFF as negative 16-bit values.
char32_t UnicodeOfParameter(int parameter) noexcept
{
    if (parameter < 0 && parameter >= -32768) return static_cast<char32_t>(parameter + 65536);
    if (parameter >= 0 && parameter <= 0x10FFFF) return static_cast<char32_t>(parameter);
    return kReplacementCharacter;
}

// The \u of a low surrogate, which some writers (macOS's) put straight after the high one,
// with the fallback of the pair after both.
bool IsLowSurrogateWord(const Token& token) noexcept
{
    return token.kind == Token::Kind::ControlWord && token.name == "u" &&
           IsLowSurrogate(UnicodeOfParameter(token.parameter));
}

} // namespace

// Body output runs from writer_ through tables_ to the sink. Notes get a table stage of their own
// that writes into notes_, built on the same row definitions and layouts as the body's.
DocumentReader::DocumentReader(std::string_view bytes, DocumentSink& sink)
    : tokenizer_(bytes), tables_(sink, rowDefinitions_, tableLayouts_),
      noteTables_(notes_, rowDefinitions_, tableLayouts_), writer_(tables_),
      fontTable_(fonts_, codePages_, documentCodePage_), colorTable_(colors_), listTables_(lists_)
{
    // LookUpGroupFont compares page numbers through the decoder's current page, so a page has to
    // be set before the first text arrives.
    decoder_.SetCodePage(&codePages_.Get(documentCodePage_));
}

// Pulls one token at a time and hands it to the handler for its kind, until the input ends or
// OnGroupEnd reports that the document's own group has closed.
void DocumentReader::Read()
{
    Token token;
    tokenizer_.Next(token); // the document's opening brace
    bool open = true;
    while (open) {
        tokenizer_.Next(token);
        if (fallbackToSkip_ > 0 || decoder_.HasPending()) [[unlikely]] {
            // Only text or a \'hh byte can supply the trail of a waiting lead byte. Any other
            // token settles it first, so that the replacement character comes before whatever the
            // token does.
            if (decoder_.HasPending() && token.kind != Token::Kind::Text &&
                token.kind != Token::Kind::HexByte)
                FinishDoubleByte();
            // Plain text is absent here because one token can hold more characters than are left
            // to skip; OnText counts those off byte by byte.
            const bool standsInForUnicode = token.kind == Token::Kind::ControlWord ||
                                            token.kind == Token::Kind::ControlSymbol ||
                                            token.kind == Token::Kind::HexByte ||
                                            token.kind == Token::Kind::Binary;
            if (fallbackToSkip_ > 0 && standsInForUnicode &&
                !(highSurrogate_ != 0 && IsLowSurrogateWord(token))) {
                --fallbackToSkip_; // an escape, a control word or a \bin block is one fallback
                                   // character
                continue;
            }
        }
        switch (token.kind) {
        case Token::Kind::End:
            open = false;
            break;
        case Token::Kind::GroupStart:
            fallbackToSkip_ = 0; // a brace ends the characters that stand in for a \uN
            starred_ = false;
            OnGroupStart();
            break;
        case Token::Kind::GroupEnd:
            fallbackToSkip_ = 0;
            starred_ = false;
            open = OnGroupEnd();
            break;
        case Token::Kind::ControlWord:
            OnControlWord(token);
            break;
        case Token::Kind::ControlSymbol:
            OnControlSymbol(token.symbol);
            break;
        case Token::Kind::HexByte:
            OnByte(token.symbol);
            break;
        case Token::Kind::Text:
            OnText(token.bytes, token.printableAscii);
            break;
        case Token::Kind::Binary:
            // The data of a \bin block is never text.
            if (groups_.Top().destination == Destination::Picture) pictures_.OnBinary(token.bytes);
            break;
        }
    }
    // Input can stop in the middle of a two-byte character or a surrogate pair. Both are settled
    // before the structure and the last paragraph are closed, while the text can still join that
    // paragraph.
    if (decoder_.HasPending()) FinishDoubleByte();
    if (ShowsText()) ReplaceUnpairedSurrogate();
    FinishStructure();
    writer_.DocumentEnd(EndingParagraph(), notes_);
}

void DocumentReader::OnGroupStart()
{
    groups_.Push();
}

// Returns false once the document's own group has closed, which ends the reading loop. Whatever is
// needed from the closing group is read before Pop, since afterwards Top is the group outside it.
bool DocumentReader::OnGroupEnd()
{
    const bool fontTable = groups_.Top().destination == Destination::FontTable;
    if (fontTable) fonts_.End(); // a font entry without its ";" ends with its group
    // A new font may be the one the text is set in, and decides its code page.
    const bool changed = groups_.Top().characterFormatChanged || fontTable;
    const std::size_t closing = groups_.Depth();
    // The paragraph format of this group would be lost with Pop although the paragraph's text was
    // set under it. It is copied here for EndingParagraph to return; a format already kept for the
    // same paragraph is not overwritten.
    if (closing == htmlRtfParagraphDepth_) {
        if (paragraphHasText_ && !paragraphKept_) {
            CopyFieldByField(keptParagraph_, groups_.Top().paragraph);
            paragraphKept_ = true;
        }
        htmlRtfParagraphDepth_ = 0;
    }
    if (shapes_.Reading()) [[unlikely]]
        OnShapeGroupEnd(closing);
    // This hook runs with the closing group still on the stack, and OnStructureGroupClosed runs
    // with the outer group on top. Both get the depth as it was before the pop.
    OnStructureGroupClosing(closing);
    if (!groups_.Pop()) return false; // what follows the document's closing brace is not part of it
    if (changed) fontLookupStale_ = true; // the outer group's format differs from the run's
    OnStructureGroupClosed(closing);
    return true;
}

void DocumentReader::OnShapeGroupEnd(std::size_t depth)
{
    if (const std::optional<Shape> shape = shapes_.GroupClosed(depth)) writer_.ShapeAt(*shape);
}

// Not a plain getter: it also resets the state kept for the current paragraph, so call it once for
// each paragraph's end. A second call would return the group's format in place of a kept one. The
// result refers to a member or to the group's state, so use it before either changes.
const ParagraphFormat& DocumentReader::EndingParagraph()
{
    paragraphHasText_ = false;
    paragraphBegun_ = paragraphMarked_ = listTextHeld_ = false;
    heldListText_.clear();
    if (!paragraphKept_) return groups_.Top().paragraph;
    paragraphKept_ = false;
    return keptParagraph_;
}

void DocumentReader::FinishDoubleByte()
{
    // A lead byte whose trail never came is a character that cannot be read.
    decoder_.DropPending();
    if (ShowsText()) EmitCharacter(kReplacementCharacter);
}

// Brings the face, symbol set and decoder page in line with the group on top. It marks the run's
// format stale too, since text that follows may need another face.
void DocumentReader::LookUpGroupFont()
{
    fontLookupStale_ = false;
    runFormatStale_ = true;
    const GroupState& state = groups_.Top();
    // A negative font number means that the group has named no font, so the default font applies.
    // A number missing from the table leaves an empty face, no symbol set and the document's code
    // page.
    const Font* font = fonts_.Find(state.fontNumber >= 0 ? state.fontNumber : defaultFont_);
    face_ = font != nullptr ? FaceOf(*font) : FontFace();
    symbols_ = font != nullptr ? font->symbols : SymbolSet::None;
    const int page = CodePageOfFont(font);
    // The page is set only when its number differs, so changing between fonts of one code page
    // leaves the decoder alone.
    if (decoder_.Page()->Number() != page) decoder_.SetCodePage(&codePages_.Get(page));
}

// A UTF-8 document overrides its fonts; otherwise the font's own page wins, and 0 means that it
// has none. A font with page 1251 in a document of page 1252 is read as 1251.
int DocumentReader::CodePageOfFont(const Font* font) const noexcept
{
    if (utf8Document_) return kUtf8;
    if (font != nullptr && font->codePage != 0) return font->codePage;
    return documentCodePage_;
}

// The result is one shared buffer that the next call overwrites. The font lookup has to come
// first, as it sets face_.
const CharacterFormat& DocumentReader::CharacterFormatWithFace()
{
    EnsureGroupFontLookedUp();
    CopyInFace(formatWithFace_, groups_.Top().character, face_);
    return formatWithFace_;
}

void DocumentReader::OnBreakWord(const ControlWordEntry& entry)
{
    if (entry.breaks == BreakKind::Cell || entry.breaks == BreakKind::Row)
        EndTableCellOrRow(entry.breaks, entry.value);
    else
        EmitBreak(entry.breaks);
}

void DocumentReader::EmitBreak(BreakKind kind)
{
    if (!ShowsText()) return;
    // A high surrogate still waiting belongs to the text before the break, so it is settled first.
    ReplaceUnpairedSurrogate();
    if (!paragraphBegun_) [[unlikely]] {
        // A tab inside a list mark, before the paragraph has begun, is held with the mark's text
        // and does not begin the paragraph by itself.
        if (kind == BreakKind::Tab && groups_.Top().listMark) {
            HoldListText("\t");
            return;
        }
        // The argument is true for breaks that end the paragraph and false for a line break or
        // tab, which are content within it.
        BeginParagraphContent(kind != BreakKind::Line && kind != BreakKind::Tab);
    }
    switch (kind) {
    case BreakKind::Line:
        writer_.LineBreak(CharacterFormatWithFace());
        break;
    case BreakKind::Tab:
        writer_.Tab(CharacterFormatWithFace());
        break;
    case BreakKind::Page:
        // The page break is set on a copy, because EndingParagraph may return the group's own
        // format, which the following paragraphs go on using.
        CopyFieldByField(pageEnd_, EndingParagraph());
        pageEnd_.pageBreakAfter = true;
        writer_.ParagraphEnd(pageEnd_);
        break;
    default:
        writer_.ParagraphMark(CharacterFormatWithFace());
        writer_.ParagraphEnd(EndingParagraph());
        break;
    }
}

// Sends text to whatever the current destination feeds, or to the run when it is shown. Pass
// printableAscii as true only if every byte is known to be printable ASCII, as the fast path below
// does not check.
void DocumentReader::OnText(std::string_view bytes, bool printableAscii)
{
    if (fallbackToSkip_ > 0) {
        const auto skipped = std::min(bytes.size(), static_cast<std::size_t>(fallbackToSkip_));
        bytes.remove_prefix(skipped);
        fallbackToSkip_ -= static_cast<int>(skipped);
    }
    if (bytes.empty()) return;
    starred_ = false;
    switch (groups_.Top().destination) {
    case Destination::FontTable:
        for (const char c : bytes)
            OnFontNameByte(static_cast<unsigned char>(c));
        return;
    case Destination::ColorTable:
        colorTable_.OnText(bytes);
        return;
    case Destination::Picture:
    case Destination::FieldInstruction:
        OnStructureText(bytes);
        return;
    case Destination::ShapeProperty:
        shapes_.OnText(bytes);
        return;
    default:
        break;
    }
    if (!ShowsText()) {
        OnHiddenText(bytes);
        return;
    }
    EnsureGroupFontLookedUp();
    // Each condition guards a case where ASCII bytes are not simply themselves: a symbol font maps
    // them to other characters, a waiting lead byte takes the first as its trail, and a waiting
    // high surrogate must be settled before more text.
    if (printableAscii && symbols_ == SymbolSet::None && !decoder_.HasPending() &&
        highSurrogate_ == 0) {
        AppendToRun(bytes); // printable ASCII is the same in every code page that the reader meets
        return;
    }
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at != end) {
        // Checked again on each turn, since OnByte can start or finish a two-byte character. In
        // code page 932, "ab" 0x82 0xA0 "c" appends "ab" as one piece, sends the two bytes through
        // OnByte, then appends "c".
        if (symbols_ == SymbolSet::None && !decoder_.HasPending() && highSurrogate_ == 0) {
            const char* start = at;
            while (at != end && static_cast<unsigned char>(*at) >= 0x20 &&
                   static_cast<unsigned char>(*at) < 0x80)
                ++at;
            if (at != start)
                AppendToRun(std::string_view(start, static_cast<std::size_t>(at - start)));
            if (at == end) break;
        }
        OnByte(static_cast<unsigned char>(*at++));
    }
    if (decoder_.HasPending()) {
        // A raw lead byte takes the next byte as its trail even when that is a backslash or a
        // brace.
        const int next = tokenizer_.PeekByte();
        unsigned char trail;
        // A backslash that begins a \'hh escape is left in place, because the tokenizer will
        // deliver that escape as a byte which can itself be the trail.
        if (((next == '\\' && !tokenizer_.AtHexEscape()) || next == '{' || next == '}') &&
            tokenizer_.TakeRawByte(trail))
            OnByte(trail);
    }
}

// Only list level text and numbering text keep their bytes; for other destinations the text is
// dropped here.
void DocumentReader::OnHiddenText(std::string_view bytes)
{
    // Skipped text, a document's most bytes at times, is not looked at byte by byte.
    const Destination destination = groups_.Top().destination;
    if (destination == Destination::ListLevelText)
        for (const char c : bytes)
            lists_.OnLevelByte(static_cast<unsigned char>(c));
    if (destination == Destination::NumberingText)
        for (const char c : bytes)
            numberingWords_.OnByte(static_cast<unsigned char>(c));
}

// Takes one byte from a \'hh escape or from OnText. The destinations that keep raw bytes come
// first, then shown text is turned into characters by the symbol set or the code page.
void DocumentReader::OnByte(unsigned char byte)
{
    const Destination destination = groups_.Top().destination;
    if (destination == Destination::FontTable) {
        OnFontNameByte(byte);
        return;
    }
    if (destination == Destination::ColorTable) {
        const char c = static_cast<char>(byte);
        colorTable_.OnText(std::string_view(&c, 1));
        return;
    }
    if (destination == Destination::FieldInstruction) {
        OnInstructionCharacter(decoder_.Page()->Single(byte));
        return;
    }
    if (!ShowsText()) {
        const char c = static_cast<char>(byte);
        OnHiddenText(std::string_view(&c, 1));
        return;
    }
    EnsureGroupFontLookedUp();
    // The pending test matters: after a lead byte, a low byte goes to the decoder as a possible
    // trail and is not treated as a control character.
    if (!decoder_.HasPending() && byte < 0x20) {
        if (byte == '\t') EmitBreak(BreakKind::Tab);
        return; // other control characters are not text
    }
    // In a symbol font the byte picks a symbol, so the code page plays no part.
    if (symbols_ != SymbolSet::None) {
        EmitCharacter(SymbolSetCharacter(symbols_, byte));
        return;
    }
    // A byte that is a whole character by itself skips the decoder. UTF-8 always goes through it,
    // since its sequences vary in length.
    if (!decoder_.HasPending() && !decoder_.Page()->IsUtf8() &&
        !decoder_.Page()->IsLeadByte(byte)) {
        EmitCharacter(decoder_.Page()->Single(byte));
        return;
    }
    // A lead byte produces no character yet and stays pending in the decoder; the callback runs
    // when a character is ready.
    decoder_.Feed(byte, [this](char32_t c) { EmitCharacter(c); });
}

// A font's name is read in the code page of the entry being described, as far as it is known, and
// not in that of the font used for text.
void DocumentReader::OnFontNameByte(unsigned char byte)
{
    fontTable_.OnByte(byte, CodePageOfFont(fonts_.Current()));
}

void DocumentReader::OnControlSymbol(unsigned char symbol)
{
    switch (symbol) {
    case '*':
        starred_ = true;
        return;
    case '\\':
    case '{':
    case '}': {
        const char c = static_cast<char>(symbol);
        // An escaped backslash or brace is ordinary text, so it takes the same route and reaches
        // whichever destination is open.
        OnText(std::string_view(&c, 1), false);
        return;
    }
    // A backslash at the end of a line means the same as \par.
    case '\n':
        EmitBreak(BreakKind::Paragraph);
        return;
    default:
        break;
    }
    char32_t c = 0;
    switch (symbol) {
    case '~':
        c = U'\u00A0';
        break;
    case '-':
        c = U'\u00AD';
        break;
    case '_':
        c = U'\u2011';
        break;
    default:
        return; // other symbols (index and formula marks, broken escapes) show nothing
    }
    if (ShowsText()) EmitCharacter(c);
}

void DocumentReader::OnUnicode(int parameter)
{
    GroupState& state = groups_.Top();
    // Set before the destination is looked at, so that the fallback is also skipped where the
    // character goes to a font name or is not shown.
    fallbackToSkip_ = state.unicodeSkipCount;
    const char32_t c = UnicodeOfParameter(parameter);
    if (state.destination == Destination::FieldInstruction) {
        if (!IsHighSurrogate(c) && !IsLowSurrogate(c)) OnInstructionCharacter(c);
        return;
    }
    if (state.destination == Destination::FontTable) {
        if (!IsHighSurrogate(c) && !IsLowSurrogate(c)) fontTable_.OnCharacter(c);
        return;
    }
    if (!ShowsText()) {
        if (state.destination == Destination::ListLevelText) lists_.OnLevelCharacter(c);
        if (state.destination == Destination::NumberingText) numberingWords_.OnCharacter(c);
        return;
    }
    // A second high surrogate in a row settles the first as unpaired, then waits for its own low
    // half.
    if (IsHighSurrogate(c)) {
        ReplaceUnpairedSurrogate();
        highSurrogate_ = c;
        return;
    }
    if (IsLowSurrogate(c)) {
        if (highSurrogate_ == 0) {
            EmitCharacter(kReplacementCharacter);
        } else {
            // Each half carries ten bits. For 0xD83D and 0xDE00 this is 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600.
            const char32_t joined = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00);
            highSurrogate_ = 0;
            AppendToRun(joined);
        }
        return;
    }
    // symbols_ must belong to the current group's font before the character is mapped through it.
    EnsureGroupFontLookedUp();
    EmitCharacter(SymbolSetPrivateUse(symbols_, c));
}

} // namespace rtf
