#include "DocumentReader.h"

#include "SymbolSets.h"
#include "Utf8.h"

#include <algorithm>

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

DocumentReader::DocumentReader(std::string_view bytes, DocumentSink& sink)
    : tokenizer_(bytes), tables_(sink, rowDefinitions_), noteTables_(notes_, rowDefinitions_),
      writer_(tables_), fontTable_(fonts_, codePages_, documentCodePage_), colorTable_(colors_),
      listTables_(lists_)
{
    decoder_.SetCodePage(&codePages_.Get(documentCodePage_));
}

void DocumentReader::Read()
{
    Token token;
    tokenizer_.Next(token); // the document's opening brace
    bool open = true;
    while (open) {
        tokenizer_.Next(token);
        if (fallbackToSkip_ > 0 || decoder_.HasPending()) [[unlikely]] {
            if (decoder_.HasPending() && token.kind != Token::Kind::Text &&
                token.kind != Token::Kind::HexByte)
                FinishDoubleByte();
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
    if (decoder_.HasPending()) FinishDoubleByte();
    if (ShowsText()) ReplaceUnpairedSurrogate();
    FinishStructure();
    writer_.DocumentEnd(groups_.Top().paragraph, notes_);
}

void DocumentReader::OnGroupStart()
{
    groups_.Push();
}

bool DocumentReader::OnGroupEnd()
{
    const bool fontTable = groups_.Top().destination == Destination::FontTable;
    if (fontTable) fonts_.End(); // a font entry without its ";" ends with its group
    // A new font may be the one the text is set in, and decides its code page.
    const bool changed = groups_.Top().characterFormatChanged || fontTable;
    const std::size_t closing = groups_.Depth();
    OnStructureGroupClosing(closing);
    if (!groups_.Pop()) return false; // what follows the document's closing brace is not part of it
    if (changed) fontLookupStale_ = true; // the outer group's format differs from the run's
    OnStructureGroupClosed(closing);
    return true;
}

void DocumentReader::FinishDoubleByte()
{
    // A lead byte whose trail never came is a character that cannot be read.
    decoder_.DropPending();
    if (ShowsText()) EmitCharacter(kReplacementCharacter);
}

void DocumentReader::LookUpGroupFont()
{
    fontLookupStale_ = false;
    runFormatStale_ = true;
    const GroupState& state = groups_.Top();
    const Font* font = fonts_.Find(state.fontNumber >= 0 ? state.fontNumber : defaultFont_);
    face_ = font != nullptr ? FontFace{font->name, font->kind, font->fixedPitch} : FontFace();
    symbols_ = font != nullptr ? font->symbols : SymbolSet::None;
    const int page = CodePageOfFont(font);
    if (decoder_.Page()->Number() != page) decoder_.SetCodePage(&codePages_.Get(page));
}

int DocumentReader::CodePageOfFont(const Font* font) const noexcept
{
    if (utf8Document_) return kUtf8;
    if (font != nullptr && font->codePage != 0) return font->codePage;
    return documentCodePage_;
}

const CharacterFormat& DocumentReader::CharacterFormatWithFace()
{
    EnsureGroupFontLookedUp();
    CopyFieldByField(formatWithFace_, groups_.Top().character);
    formatWithFace_.fontFamily = face_.family;
    formatWithFace_.fontKind = face_.kind;
    formatWithFace_.fixedPitch = face_.fixedPitch;
    return formatWithFace_;
}

void DocumentReader::EmitBreak(ControlWord word)
{
    if (!ShowsText()) return;
    ReplaceUnpairedSurrogate();
    switch (word) {
    case ControlWord::Line:
        writer_.LineBreak(CharacterFormatWithFace());
        break;
    case ControlWord::Tab:
        writer_.Tab(CharacterFormatWithFace());
        break;
    case ControlWord::Page:
        CopyFieldByField(pageEnd_, groups_.Top().paragraph);
        pageEnd_.pageBreakAfter = true;
        writer_.ParagraphEnd(pageEnd_);
        break;
    default:
        writer_.ParagraphEnd(groups_.Top().paragraph);
        break;
    }
}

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
    default:
        break;
    }
    if (!ShowsText()) return;
    EnsureGroupFontLookedUp();
    if (printableAscii && symbols_ == SymbolSet::None && !decoder_.HasPending() &&
        highSurrogate_ == 0) {
        AppendToRun(bytes); // printable ASCII is the same in every code page that the reader meets
        return;
    }
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at != end) {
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
        if (((next == '\\' && !tokenizer_.AtHexEscape()) || next == '{' || next == '}') &&
            tokenizer_.TakeRawByte(trail))
            OnByte(trail);
    }
}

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
    if (!ShowsText()) return;
    EnsureGroupFontLookedUp();
    if (!decoder_.HasPending() && byte < 0x20) {
        if (byte == '\t') EmitBreak(ControlWord::Tab);
        return; // other control characters are not text
    }
    if (symbols_ != SymbolSet::None) {
        EmitCharacter(SymbolSetCharacter(symbols_, byte));
        return;
    }
    if (!decoder_.HasPending() && !decoder_.Page()->IsUtf8() &&
        !decoder_.Page()->IsLeadByte(byte)) {
        EmitCharacter(decoder_.Page()->Single(byte));
        return;
    }
    decoder_.Feed(byte, [this](char32_t c) { EmitCharacter(c); });
}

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
        OnText(std::string_view(&c, 1), false);
        return;
    }
    case '\n':
        EmitBreak(ControlWord::Par);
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
        if (entry.paragraph != ParagraphField::Pard && entry.word != ControlWord::Par) {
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
        listTables_.OnWord(entry, token.parameter);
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
        EmitBreak(entry.word);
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
        OnBorderWord(entry.word, token);
        return;
    case WordPart::Structure:
        OnStructureWord(entry.word, token);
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
    if (state.destination != Destination::Body && state.destination != Destination::Container)
        return;
    const bool shownOutside = ShowsText();
    state.destination = entry.opens;
    if (entry.word == ControlWord::ListText) state.listMark = true;
    OnStructureDestination(entry.word, shownOutside);
}

void DocumentReader::OnUnicode(int parameter)
{
    GroupState& state = groups_.Top();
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
    if (!ShowsText()) return;
    if (IsHighSurrogate(c)) {
        ReplaceUnpairedSurrogate();
        highSurrogate_ = c;
        return;
    }
    if (IsLowSurrogate(c)) {
        if (highSurrogate_ == 0) {
            EmitCharacter(kReplacementCharacter);
        } else {
            const char32_t joined = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00);
            highSurrogate_ = 0;
            AppendToRun(joined);
        }
        return;
    }
    EnsureGroupFontLookedUp();
    EmitCharacter(SymbolSetPrivateUse(symbols_, c));
}

void DocumentReader::OnCharacterFormatWord(const ControlWordEntry& entry, const Token& token)
{
    GroupState& state = groups_.Top();
    CharacterFormat& format = state.character;
    const int value = ValueOfWord(entry, token);
    switch (entry.character) {
    case CharacterField::None:
        return;
    case CharacterField::Plain:
        format = CharacterFormat();
        state.fontNumber = -1;
        state.hidden = false;
        break;
    case CharacterField::Bold:
        SetByValue(format.bold, value);
        break;
    case CharacterField::Italic:
        SetByValue(format.italic, value);
        break;
    case CharacterField::StrikeThrough:
        SetByValue(format.strikeThrough, value);
        break;
    case CharacterField::DoubleStrikeThrough:
        SetByValue(format.doubleStrikeThrough, value);
        break;
    case CharacterField::Underline:
        SetByValue(format.underline, value);
        break;
    case CharacterField::VerticalPosition:
        SetByValue(format.verticalPosition, value);
        break;
    case CharacterField::BaselineOffset:
        SetByValue(format.baselineOffsetHalfPoints, value);
        break;
    // Each kind of capitals, and each effect, is turned off by its own word only.
    case CharacterField::Capitals:
        SetUnlessOtherIsOn(format.capitals, static_cast<Capitals>(entry.value), value);
        break;
    case CharacterField::Effect:
        SetUnlessOtherIsOn(format.effect, static_cast<TextEffect>(entry.value), value);
        break;
    case CharacterField::FontSize:
        SetByValue(format.fontSizeHalfPoints, value);
        break;
    case CharacterField::LetterSpacing:
        SetByValue(format.letterSpacingTwips, value);
        break;
    case CharacterField::Kerning:
        SetByValue(format.kerningHalfPoints, value);
        break;
    case CharacterField::TextColor:
        format.textColor = colors_.Find(token.parameter);
        break;
    case CharacterField::BackgroundColor:
        format.backgroundColor = colors_.Find(token.parameter);
        break;
    case CharacterField::Font:
        SetByValue(state.fontNumber, value);
        break;
    case CharacterField::Hidden:
        SetByValue(state.hidden, value);
        return; // not a format: hidden text never reaches the sink
    }
    NoteCharacterFormatChange();
}

void DocumentReader::OnParagraphFormatWord(const ControlWordEntry& entry, const Token& token)
{
    GroupState& state = groups_.Top();
    ParagraphFormat& format = state.paragraph;
    const int value = ValueOfWord(entry, token);
    switch (entry.paragraph) {
    case ParagraphField::None:
        break;
    case ParagraphField::Pard:
        ResetParagraphFormat();
        break;
    case ParagraphField::Alignment:
        SetByValue(format.alignment, value);
        break;
    case ParagraphField::LeftIndent:
        SetByValue(format.leftIndentTwips, value);
        break;
    case ParagraphField::RightIndent:
        SetByValue(format.rightIndentTwips, value);
        break;
    case ParagraphField::FirstLineIndent:
        SetByValue(format.firstLineIndentTwips, value);
        break;
    case ParagraphField::SpaceBefore:
        SetByValue(format.spaceBeforeTwips, value);
        break;
    case ParagraphField::SpaceAfter:
        SetByValue(format.spaceAfterTwips, value);
        break;
    case ParagraphField::LineSpacing:
        SetByValue(format.lineSpacingTwips, value);
        break;
    case ParagraphField::LineSpacingMultiple:
        SetByValue(format.lineSpacingMultiple, value);
        break;
    case ParagraphField::TabPosition:
        // Word processors keep a few dozen stops a paragraph; a bound keeps each copy of the
        // format (at every group and paragraph end) from growing with a hostile document.
        if (format.tabStops.size() < kMaxTabStops)
            format.tabStops.push_back({value, state.nextTabKind, state.nextTabLeader});
        state.nextTabKind = TabStop::Kind::Left;
        state.nextTabLeader = TabStop::Leader::None;
        break;
    case ParagraphField::NextTabKind:
        SetByValue(state.nextTabKind, value);
        break;
    case ParagraphField::NextTabLeader:
        SetByValue(state.nextTabLeader, value);
        break;
    case ParagraphField::Style:
        SetByValue(format.style, value);
        break;
    case ParagraphField::ContextualSpacing:
        SetByValue(format.contextualSpacing, value);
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
    if (openBorder_.owner == BorderOwner::Paragraph) openBorder_ = {};
}

void DocumentReader::OnBorderWord(ControlWord word, const Token& token)
{
    if (word <= ControlWord::OtherBorder) {
        openBorder_ = BorderOpenedBy(word);
        return;
    }
    switch (openBorder_.owner) {
    case BorderOwner::Paragraph:
        DescribeBorder(groups_.Top().paragraph.borders, openBorder_.sides, word, token, colors_);
        break;
    case BorderOwner::Cell:
        DescribeBorder(rowDefinitions_.PendingCellBorders(), openBorder_.sides, word, token,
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
}

} // namespace rtf
