/*
 * Turns a stream of RTF tokens into characters, breaks and formats for the writer. Read takes one
 * token at a time and hands it to a handler for its kind; braces push and pop a group state, and
 * the destination on top of that stack decides whether input becomes text, a font name, a colour,
 * a list definition or structure. Text bytes go through a decoder whose code page follows the
 * group's font, looked up only once text needs it. A waiting lead byte, a held high surrogate and
 * a count of fallback characters carry over from one token to the next, so each handler has to
 * respect them.
 */
#include "DocumentReader.h"

#include "SymbolSets.h"
#include "Utf8.h"

#include <algorithm>

namespace rtf {
namespace {

constexpr int kDefaultShiftHalfPoints = 6; // \up and \dn without a parameter
// Once a paragraph has this many stops, further ones are dropped.
constexpr std::size_t kMaxTabStops = 64;
// 100 percent in hundredths of a percent: a parameter of 2500 is a quarter-strength pattern.
constexpr int kFullShadingHundredths = 10000;
// Word's widest spacing between letters: 1584 points either way.
constexpr int kLargestLetterSpacingTwips = 31680;

// Lets the four effect words share one case in OnCharacterFormatWord. The effects exclude one
// another, since a format holds a single TextEffect.
TextEffect TextEffectOf(ControlWord word) noexcept
{
    switch (word) {
    case ControlWord::Embossed:
        return TextEffect::Embossed;
    case ControlWord::Engraved:
        return TextEffect::Engraved;
    case ControlWord::Outlined:
        return TextEffect::Outlined;
    case ControlWord::Shadowed:
        return TextEffect::Shadowed;
    default:
        return TextEffect::None;
    }
}

// A toggle word is on unless its parameter is exactly 0: \b and \b1 turn bold on, \b0 turns it
// off.
bool IsOn(const Token& token) noexcept
{
    return !token.hasParameter || token.parameter != 0;
}

// A length parameter, 0 if missing, held within the largest page length in both directions so that
// later sums stay small. Negative lengths pass through; callers that cannot use them apply their
// own lower bound of 0.
int Twips(const Token& token) noexcept
{
    return std::clamp(token.hasParameter ? token.parameter : 0, -kLargestPageLengthTwips,
                      kLargestPageLengthTwips);
}

// OnControlWord asks this twice: to decide whether a "\*" group is known, and to route the word to
// OnDestination. A new destination word has to be listed here, or its "\*" groups are skipped
// whole, and it needs a case in OnDestination, whose default makes the group body text.
bool IsDestinationWord(ControlWord word) noexcept
{
    switch (word) {
    case ControlWord::FontTable:
    case ControlWord::ColorTable:
    case ControlWord::SkippedDestination:
    case ControlWord::Field:
    case ControlWord::FieldResult:
    case ControlWord::ListText:
    case ControlWord::ShapePicture:
    case ControlWord::Upr:
    case ControlWord::UnicodeDestination:
    case ControlWord::Object:
    case ControlWord::ObjectResult:
    case ControlWord::ShapeInstructions:
    case ControlWord::ShapeText:
    case ControlWord::NestedTableProperties:
    case ControlWord::Picture:
    case ControlWord::FieldInstruction:
    case ControlWord::Footnote:
    case ControlWord::ListTable:
    case ControlWord::ListOverrideTable:
    case ControlWord::ListDefinition:
    case ControlWord::ListLevel:
    case ControlWord::ListOverride:
        return true;
    default:
        return false;
    }
}

// The first half of a UTF-16 pair, which OnUnicode holds back until the second half arrives.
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
    // For example -10179 becomes 55357, which is U+D83D. The result may be half of a surrogate
    // pair, so callers have to test for that before using it as a character.
    if (parameter < 0 && parameter >= -32768) return static_cast<char32_t>(parameter + 65536);
    if (parameter >= 0 && parameter <= 0x10FFFF) return static_cast<char32_t>(parameter);
    return kReplacementCharacter;
}

// The \u of a low surrogate, which some writers (macOS's) put straight after the high one,
// with the fallback of the pair after both.
bool IsLowSurrogateWord(const Token& token) noexcept
{
    // The name is compared directly because Read asks this before the word has been looked up.
    return token.kind == Token::Kind::ControlWord && token.name == "u" &&
           IsLowSurrogate(UnicodeOfParameter(token.parameter));
}

} // namespace

DocumentReader::DocumentReader(std::string_view bytes, DocumentSink& sink)
    : tokenizer_(bytes), tables_(sink, rowDefinitions_), noteTables_(notes_, rowDefinitions_),
      writer_(tables_)
{
    // Both decoders get a page at once, because later code reads Page()->Number() without a null
    // check.
    decoder_.SetCodePage(&codePages_.Get(documentCodePage_));
    nameDecoder_.SetCodePage(&codePages_.Get(documentCodePage_));
}

void DocumentReader::Read()
{
    Token token;
    // This brace pushes no group: the state already on the stack serves as the document's own, so
    // the matching closing brace is the one for which Pop fails and reading stops.
    tokenizer_.Next(token); // the document's opening brace
    bool open = true;
    while (open) {
        tokenizer_.Next(token);
        if (fallbackToSkip_ > 0 || decoder_.HasPending()) [[unlikely]] {
            // Only text or a hex byte can complete a waiting character. For any other token the
            // character is finished now, before the token can change the group, destination or
            // format that it belongs to.
            if (decoder_.HasPending() && token.kind != Token::Kind::Text &&
                token.kind != Token::Kind::HexByte)
                FinishDoubleByte();
            // Text is missing from this list because one text token can hold several fallback
            // characters, which OnText counts off byte by byte.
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
            // A "\*" applies to the next control word of its own group, so neither kind of brace
            // lets it through.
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
    // A high surrogate still held here can no longer get its other half.
    if (ShowsText()) ReplaceUnpairedSurrogate();
    FinishStructure();
    // The closing paragraph takes the format of the group on top. If the input ended with groups
    // still open, that is the innermost of them.
    writer_.DocumentEnd(groups_.Top().paragraph, notes_);
}

void DocumentReader::OnGroupStart()
{
    groups_.Push();
}

// Returns false at the document's own closing brace, which ends the loop in Read. What is needed
// from the closing group is read before Pop, since Top() is the outer group afterwards.
bool DocumentReader::OnGroupEnd()
{
    const bool fontTable = groups_.Top().destination == Destination::FontTable;
    if (fontTable) fonts_.End(); // a font entry without its ";" ends with its group
    // A new font may be the one the text is set in, and decides its code page.
    const bool changed = groups_.Top().characterFormatChanged || fontTable;
    // Both structure calls get the depth from before the pop, so that they speak of the same
    // group, once while its state is still on top and once when the outer state is back.
    const std::size_t closing = groups_.Depth();
    OnStructureGroupClosing(closing);
    if (!groups_.Pop()) return false; // what follows the document's closing brace is not part of it
    if (changed) fontLookupStale_ = true; // the outer group's format differs from the run's
    OnStructureGroupClosed(closing);
    return true;
}

// The waiting byte is dropped even where no text is shown; otherwise it would join with the first
// byte of some later text.
void DocumentReader::FinishDoubleByte()
{
    // A lead byte whose trail never came is a character that cannot be read.
    decoder_.DropPending();
    if (ShowsText()) EmitCharacter(kReplacementCharacter);
}

// Works out the face, symbol set and decoder page from the group's font number, where a negative
// number stands for the document's default font. A number that is not in the font table gives an
// empty face, no symbol set and the document's code page.
void DocumentReader::LookUpGroupFont()
{
    fontLookupStale_ = false;
    // The run's format includes the face, so it has to be built again after a lookup.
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

// The group's character format completed with the face that LookUpGroupFont found. The result
// refers to a member that the next call overwrites, so it must not be kept.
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
    // A held high surrogate precedes the break in the document, so it has to be settled before the
    // break is written.
    ReplaceUnpairedSurrogate();
    switch (word) {
    case ControlWord::Line:
        writer_.LineBreak(CharacterFormatWithFace());
        break;
    case ControlWord::Tab:
        writer_.Tab(CharacterFormatWithFace());
        break;
    case ControlWord::Page:
        // The page break is set on a copy. Set on the group's own format, it would stay there and
        // break the page again after each following paragraph.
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
    // Text between "\*" and a control word cancels the star.
    starred_ = false;
    switch (groups_.Top().destination) {
    case Destination::FontTable:
        for (const char c : bytes)
            OnFontNameByte(static_cast<unsigned char>(c));
        return;
    case Destination::ColorTable:
        for (const char c : bytes)
            if (c == ';') colors_.EndEntry();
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
    // The bytes can be copied unread only if nothing changes their meaning: a symbol font maps
    // ASCII to other characters, a waiting lead byte would claim the first byte as its trail, and
    // a held surrogate has to be settled first.
    if (printableAscii && symbols_ == SymbolSet::None && !decoder_.HasPending() &&
        highSurrogate_ == 0) {
        AppendToRun(bytes); // printable ASCII is the same in every code page that the reader meets
        return;
    }
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    while (at != end) {
        // Copies stretches of ASCII whole and leaves the rest to OnByte. The state is tested again
        // on each pass because OnByte may leave a lead byte waiting, and its trail can lie in the
        // ASCII range. In Shift-JIS, "ab" 82 A0 "c" becomes the run "ab", two calls of OnByte,
        // then the run "c".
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
        // In Shift-JIS, for instance, the bytes 95 5C are one character although 5C is a
        // backslash. The byte is taken from the tokenizer before it can be read as markup. A \'
        // escape is left alone, since it comes back as a hex byte and supplies the trail that way.
        if (((next == '\\' && !tokenizer_.AtHexEscape()) || next == '{' || next == '}') &&
            tokenizer_.TakeRawByte(trail))
            OnByte(trail);
    }
}

// Takes one byte of content, from a hex escape or from OnText, and treats it according to the
// destination. The order of the tests matters: control characters are filtered before symbol
// fonts, and symbol fonts bypass the code page.
void DocumentReader::OnByte(unsigned char byte)
{
    const Destination destination = groups_.Top().destination;
    if (destination == Destination::FontTable) {
        OnFontNameByte(byte);
        return;
    }
    if (destination == Destination::ColorTable) {
        if (byte == ';') colors_.EndEntry();
        return;
    }
    if (destination == Destination::FieldInstruction) {
        OnInstructionCharacter(decoder_.Page()->Single(byte));
        return;
    }
    if (!ShowsText()) return;
    EnsureGroupFontLookedUp();
    // With a lead byte waiting, a low byte is passed on to the decoder instead, which has to judge
    // it as a trail.
    if (!decoder_.HasPending() && byte < 0x20) {
        if (byte == '\t') EmitBreak(ControlWord::Tab);
        return; // other control characters are not text
    }
    if (symbols_ != SymbolSet::None) {
        EmitCharacter(SymbolSetCharacter(symbols_, byte));
        return;
    }
    // On a page other than UTF-8, a byte that neither starts nor continues a character maps
    // straight to one character, without the decoder's state.
    if (!decoder_.HasPending() && !decoder_.Page()->IsUtf8() &&
        !decoder_.Page()->IsLeadByte(byte)) {
        EmitCharacter(decoder_.Page()->Single(byte));
        return;
    }
    // A lead byte produces nothing yet: it stays pending until the next byte, or until Read finds
    // that none can follow.
    decoder_.Feed(byte, [this](char32_t c) { EmitCharacter(c); });
}

// Collects a font's name as UTF-8 up to the ";" that ends its entry. It uses a decoder of its own,
// so that the pages of the names do not disturb the one set for text. Bytes outside an entry are
// ignored.
void DocumentReader::OnFontNameByte(unsigned char byte)
{
    Font* font = fonts_.Current();
    if (font == nullptr) return;
    if (byte == ';') {
        nameDecoder_.DropPending(); // no double-byte page has ";" for a trail byte
        fonts_.End();
        return;
    }
    if (byte < 0x80 && !nameDecoder_.HasPending()) {
        // Most names are ASCII: their font's code page is not built unless text needs it.
        if (byte >= 0x20) font->name.push_back(static_cast<char>(byte));
        return;
    }
    // The page comes from the entry being read, so the charset or page has to stand before the
    // name to affect it, as in {\f1\fcharset204 Name;}.
    const int page = CodePageOfFont(font);
    if (nameDecoder_.Page()->Number() != page) nameDecoder_.SetCodePage(&codePages_.Get(page));
    nameDecoder_.Feed(byte, [font](char32_t c) {
        if (c >= 0x20) AppendUtf8(font->name, c);
    });
}

void DocumentReader::OnControlSymbol(unsigned char symbol)
{
    switch (symbol) {
    case '*':
        // Only noted here: the next control word shows whether the reader knows the group.
        starred_ = true;
        return;
    case '\\':
    case '{':
    case '}': {
        const char c = static_cast<char>(symbol);
        // Escaped characters take the same path as ordinary text, so that destinations, symbol
        // fonts, fallback counts and waiting lead bytes apply to them too. The view points at a
        // local, which is enough because it is used only during the call.
        OnText(std::string_view(&c, 1), false);
        return;
    }
    case '\n':
        // A backslash before a line break means the same as \par.
        EmitBreak(ControlWord::Par);
        return;
    default:
        break;
    }
    char32_t c = 0;
    switch (symbol) {
    case '~':
        // RTF writes a no-break space as \~, an optional hyphen as \- and a non-breaking hyphen as
        // \_.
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

// Narrows a word down in stages: the star, skipped groups, destinations, Unicode words that work
// in every remaining destination, then the words of the font, colour and list tables. What is left
// applies to the document or its text.
void DocumentReader::OnControlWord(const Token& token)
{
    const ControlWordEntry entry = LookUpControlWord(token.name, token.nameKey);
    GroupState& state = groups_.Top();
    if (starred_) {
        starred_ = false;
        if (!IsDestinationWord(entry.word)) {
            state.destination = Destination::Skipped; // a "\*" group that the reader does not know
            return;
        }
    }
    // Tested after the star, so that a known "\*" destination inside a skipped group is ignored as
    // well.
    if (state.destination == Destination::Skipped || entry.word == ControlWord::Unknown) return;
    if (IsDestinationWord(entry.word)) {
        OnDestination(entry.word);
        return;
    }
    switch (entry.word) {
    case ControlWord::UnicodeSkipCount:
        state.unicodeSkipCount = std::max(token.hasParameter ? token.parameter : 1, 0);
        return;
    case ControlWord::Unicode:
        OnUnicode(token.parameter);
        return;
    default:
        break;
    }
    if (state.destination == Destination::FontTable) {
        if (entry.word != ControlWord::Pard && entry.word != ControlWord::Par) {
            OnFontTableWord(entry.word, token);
            return;
        }
        // A font table whose closing brace is missing: the document's text has begun.
        fonts_.End();
        // There is no return here: the \pard or \par that revealed the missing brace goes on to be
        // handled as a word of the body.
        state.destination = Destination::Body;
    }
    if (state.destination == Destination::ColorTable) {
        switch (entry.word) {
        case ControlWord::Red:
            colors_.SetRed(token.parameter);
            break;
        case ControlWord::Green:
            colors_.SetGreen(token.parameter);
            break;
        case ControlWord::Blue:
            colors_.SetBlue(token.parameter);
            break;
        default:
            break;
        }
        return;
    }
    if (state.destination == Destination::Lists) {
        OnListTableWord(entry.word, token);
        return;
    }
    switch (entry.word) {
    case ControlWord::Urtf:
        utf8Document_ = true;
        NoteCharacterFormatChange();
        return;
    case ControlWord::Ansi:
        documentCodePage_ = kWindowsLatin1;
        break;
    case ControlWord::Mac:
        documentCodePage_ = kMacRoman;
        break;
    case ControlWord::Pc:
        documentCodePage_ = kOemUnitedStates;
        break;
    case ControlWord::Pca:
        documentCodePage_ = kOemMultilingualLatin1;
        break;
    case ControlWord::AnsiCodePage:
        // A parameter of 0 or less names no page and leaves the earlier choice in force.
        if (token.parameter > 0) documentCodePage_ = token.parameter;
        break;
    case ControlWord::DefaultFont:
        defaultFont_ = token.parameter;
        break;
    case ControlWord::Par:
    case ControlWord::Sect:
    case ControlWord::Page:
    case ControlWord::Line:
    case ControlWord::Tab:
        EmitBreak(entry.word);
        return;
    case ControlWord::NamedCharacter:
        if (ShowsText()) EmitCharacter(entry.character);
        return;
    default:
        // Routing relies on the order of the ControlWord enumeration: border words form one range,
        // and InTable and everything after it are words of structure. Cell and Row stand earlier
        // among the characters and are named singly. A word that OnParagraphFormatWord declines is
        // offered to OnCharacterFormatWord, and one that both decline has no effect.
        if (IsBorderWord(entry.word))
            OnBorderWord(entry.word, token);
        else if (entry.word >= ControlWord::InTable || entry.word == ControlWord::Cell ||
                 entry.word == ControlWord::Row)
            OnStructureWord(entry.word, token);
        else if (!OnParagraphFormatWord(entry.word, token))
            OnCharacterFormatWord(entry.word, token);
        return;
    }
    // Reached by the words that set the document's code page or default font. They change how the
    // group's text is decoded even though its own format is the same, so the font has to be looked
    // up again.
    NoteCharacterFormatChange();
}

// Sets what the current group's content is read as. Skipping works from any destination and the
// list words have their own rules; the others count only inside body text or a container, so a
// font or colour table cannot be turned into something else from within.
void DocumentReader::OnDestination(ControlWord word)
{
    GroupState& state = groups_.Top();
    if (word == ControlWord::SkippedDestination) {
        state.destination = Destination::Skipped;
        return;
    }
    // Relies on the five list words standing next to each other in the enumeration.
    if (word >= ControlWord::ListTable && word <= ControlWord::ListOverride) {
        OnListDestination(word);
        return;
    }
    if (state.destination != Destination::Body && state.destination != Destination::Container)
        return;
    switch (word) {
    case ControlWord::Picture:
    case ControlWord::FieldInstruction:
    case ControlWord::Footnote:
        OnStructureDestination(word);
        return;
    case ControlWord::NestedTableProperties:
        state.destination = Destination::Container; // a nested row's definition and its end
        break;
    case ControlWord::FontTable:
        state.destination = Destination::FontTable;
        break;
    case ControlWord::ColorTable:
        state.destination = Destination::ColorTable;
        break;
    case ControlWord::Field:
    case ControlWord::Upr:
    case ControlWord::Object:
    case ControlWord::ShapeInstructions:
        // A container's inner groups carry the content: a field's result, for example, turns its
        // own group back into body text through the default case.
        state.destination = Destination::Container;
        break;
    case ControlWord::ListText:
        state.destination = Destination::Body;
        state.listMark = true;
        break;
    default:
        state.destination = Destination::Body;
        break; // a result, a list marker, \ud, a shape's text
    }
    // These two set the destination above and are also reported to the structure code, which
    // follows the field as a whole.
    if (word == ControlWord::Field || word == ControlWord::FieldResult)
        OnStructureDestination(word);
}

// \f opens an entry, and the words after it describe that entry until its ";". Description words
// with no entry open are ignored.
void DocumentReader::OnFontTableWord(ControlWord word, const Token& token)
{
    if (word == ControlWord::Font) {
        fonts_.Begin(token.parameter);
        return;
    }
    Font* font = fonts_.Current();
    if (font == nullptr) return;
    switch (word) {
    case ControlWord::FontCharset:
        // An explicit \cpg wins over the charset in either order: \cpg1251\fcharset0 keeps 1251,
        // and \fcharset0\cpg1251 ends with 1251 too.
        if (!font->codePageGiven) font->codePage = CodePageOfCharset(token.parameter);
        break;
    case ControlWord::FontCodePage:
        if (token.parameter > 0) {
            font->codePage = token.parameter;
            font->codePageGiven = true;
        }
        break;
    case ControlWord::FontPitch:
        // Pitch 1 is fixed; the other values, 0 for default and 2 for variable, are not.
        font->fixedPitch = token.parameter == 1;
        break;
    // Word writes \fbidi before the family of the face's look: the last word given wins.
    case ControlWord::FamilyNil:
        font->kind = FontKind::Unknown;
        break;
    case ControlWord::FamilyRoman:
        font->kind = FontKind::Roman;
        break;
    case ControlWord::FamilySwiss:
        font->kind = FontKind::Swiss;
        break;
    case ControlWord::FamilyModern:
        font->kind = FontKind::Modern;
        break;
    case ControlWord::FamilyScript:
        font->kind = FontKind::Script;
        break;
    case ControlWord::FamilyDecor:
        font->kind = FontKind::Decorative;
        break;
    case ControlWord::FamilyTech:
        font->kind = FontKind::Technical;
        break;
    case ControlWord::FamilyBidi:
        font->kind = FontKind::Bidirectional;
        break;
    default:
        break;
    }
}

void DocumentReader::OnUnicode(int parameter)
{
    GroupState& state = groups_.Top();
    // Set before the destination is looked at, because the fallback has to be skipped even where
    // the character itself is not used.
    fallbackToSkip_ = state.unicodeSkipCount;
    const char32_t c = UnicodeOfParameter(parameter);
    if (state.destination == Destination::FieldInstruction) {
        if (!IsHighSurrogate(c) && !IsLowSurrogate(c)) OnInstructionCharacter(c);
        return;
    }
    if (state.destination == Destination::FontTable) {
        if (Font* font = fonts_.Current();
            font != nullptr && !IsHighSurrogate(c) && !IsLowSurrogate(c))
            AppendUtf8(font->name, c);
        return;
    }
    if (!ShowsText()) return;
    if (IsHighSurrogate(c)) {
        // Two high halves in a row: the first will never be completed, so it is settled before the
        // new one takes its place.
        ReplaceUnpairedSurrogate();
        highSurrogate_ = c;
        return;
    }
    if (IsLowSurrogate(c)) {
        if (highSurrogate_ == 0) {
            EmitCharacter(kReplacementCharacter);
        } else {
            // For U+D83D and U+DE00 this gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            const char32_t joined = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00);
            highSurrogate_ = 0;
            AppendToRun(joined);
        }
        return;
    }
    EnsureGroupFontLookedUp();
    // The lookup comes first because symbols_ belongs to the group's font and may be out of date.
    EmitCharacter(SymbolSetPrivateUse(symbols_, c));
}

// Returns whether the word was a character format word. Cases that break go on to
// NoteCharacterFormatChange, which makes the new format reach the text that follows; a new case
// that returns early would skip that.
bool DocumentReader::OnCharacterFormatWord(ControlWord word, const Token& token)
{
    GroupState& state = groups_.Top();
    CharacterFormat& format = state.character;
    const bool on = IsOn(token);
    switch (word) {
    case ControlWord::Plain:
        // The font number and the hidden flag live in the group state rather than in the format,
        // so they are reset separately. A font number of -1 selects the default font.
        format = CharacterFormat();
        state.fontNumber = -1;
        state.hidden = false;
        break;
    case ControlWord::Bold:
        format.bold = on;
        break;
    case ControlWord::Italic:
        format.italic = on;
        break;
    case ControlWord::Strike:
        format.strikeThrough = on;
        break;
    case ControlWord::StrikeDouble:
        format.doubleStrikeThrough = on;
        break;
    case ControlWord::Embossed:
    case ControlWord::Engraved:
    case ControlWord::Outlined:
    case ControlWord::Shadowed: {
        const TextEffect effect = TextEffectOf(word);
        // Turning an effect off clears it only if it is the one in force: after \embo, \impr0
        // leaves the text embossed, while \impr replaces the embossing.
        if (on || format.effect == effect) format.effect = on ? effect : TextEffect::None;
        break;
    }
    case ControlWord::Expand: // in quarter points
        // A quarter point is 5 twips, so \expnd4 gives 20 twips, one point. The clamp to 6336
        // comes before the multiplication, which then ends at 31680 at most and cannot overflow.
        format.letterSpacingTwips =
            std::clamp(token.hasParameter ? token.parameter : 0, -kLargestLetterSpacingTwips / 5,
                       kLargestLetterSpacingTwips / 5) *
            5;
        break;
    case ControlWord::ExpandTwips:
        format.letterSpacingTwips =
            std::clamp(token.hasParameter ? token.parameter : 0, -kLargestLetterSpacingTwips,
                       kLargestLetterSpacingTwips);
        break;
    case ControlWord::Kerning:
        format.kerningHalfPoints =
            std::clamp(token.hasParameter ? token.parameter : 0, 0, kLargestFontHalfPoints);
        break;
    case ControlWord::Underline:
        // The underline styles share one field, so the latest word replaces the style before it,
        // and the 0 form of any of them removes whatever underline is set.
        format.underline = on ? Underline::Single : Underline::None;
        break;
    case ControlWord::UnderlineDouble:
        format.underline = on ? Underline::Double : Underline::None;
        break;
    case ControlWord::UnderlineDotted:
        format.underline = on ? Underline::Dotted : Underline::None;
        break;
    case ControlWord::UnderlineDashed:
        format.underline = on ? Underline::Dashed : Underline::None;
        break;
    case ControlWord::UnderlineWave:
        format.underline = on ? Underline::Wave : Underline::None;
        break;
    case ControlWord::UnderlineThick:
        format.underline = on ? Underline::Thick : Underline::None;
        break;
    case ControlWord::UnderlineWords:
        format.underline = on ? Underline::Words : Underline::None;
        break;
    case ControlWord::UnderlineNone:
        format.underline = Underline::None;
        break;
    case ControlWord::Superscript:
        format.verticalPosition = on ? VerticalPosition::Superscript : VerticalPosition::Baseline;
        break;
    case ControlWord::Subscript:
        format.verticalPosition = on ? VerticalPosition::Subscript : VerticalPosition::Baseline;
        break;
    case ControlWord::NoSuperSub:
        format.verticalPosition = VerticalPosition::Baseline;
        break;
    case ControlWord::Up:
    case ControlWord::Down: {
        const int shift = std::clamp(token.hasParameter ? token.parameter : kDefaultShiftHalfPoints,
                                     0, kLargestFontHalfPoints);
        format.baselineOffsetHalfPoints = word == ControlWord::Up ? shift : -shift;
        break;
    }
    // Each word turns its own capitals off, and leaves the other's alone.
    case ControlWord::SmallCaps:
        if (on || format.capitals == Capitals::Small)
            format.capitals = on ? Capitals::Small : Capitals::None;
        break;
    case ControlWord::Caps:
        if (on || format.capitals == Capitals::All)
            format.capitals = on ? Capitals::All : Capitals::None;
        break;
    case ControlWord::Hidden:
        // Returns without noting a format change, since being hidden is part of the group state
        // and not of the character format.
        state.hidden = on;
        return true;
    case ControlWord::Font:
        // Negative numbers are reserved for "no font chosen", so a negative parameter is taken as
        // font 0.
        state.fontNumber = std::max(token.parameter, 0);
        break;
    case ControlWord::FontSize:
        // \fs0 (or no size at all) is the default size.
        format.fontSizeHalfPoints =
            token.parameter > 0
                ? std::clamp(token.parameter, kSmallestFontHalfPoints, kLargestFontHalfPoints)
                : CharacterFormat().fontSizeHalfPoints;
        break;
    case ControlWord::TextColor:
        // Colours are resolved as the word is read, so the colour table has to come before it. A
        // font keeps only its number here and is looked up later.
        format.textColor = colors_.Find(token.parameter);
        break;
    case ControlWord::BackgroundColor:
        format.backgroundColor = colors_.Find(token.parameter);
        break;
    default:
        return false;
    }
    NoteCharacterFormatChange();
    return true;
}

// Applies a word to the current group's paragraph format, and passes what it does not know to
// OnParagraphShadingWord. A result of false tells OnControlWord to try the character words.
bool DocumentReader::OnParagraphFormatWord(ControlWord word, const Token& token)
{
    GroupState& state = groups_.Top();
    ParagraphFormat& format = state.paragraph;
    switch (word) {
    case ControlWord::Pard: {
        auto tabStops =
            std::move(format.tabStops); // keeps its storage for the next paragraph's stops
        tabStops.clear();
        format = ParagraphFormat();
        format.tabStops = std::move(tabStops);
        state.nextTabKind = TabStop::Kind::Left;
        state.nextTabLeader = TabStop::Leader::None;
        // A paragraph after \pard is outside any table until the table words say otherwise. The
        // writer keeps a depth of its own, which has to be reset together with the state's.
        state.inTable = false;
        state.tableLevel = 0;
        writer_.SetTableDepth(0);
        state.listOverride = state.listLevel = 0;
        // A paragraph's open border ends with the old format, but a cell's stays open, because its
        // row definition is not affected by \pard.
        if (openBorder_.owner == BorderOwner::Paragraph) openBorder_ = {};
        break;
    }
    case ControlWord::AlignLeft:
        format.alignment = Alignment::Left;
        break;
    case ControlWord::AlignCenter:
        format.alignment = Alignment::Center;
        break;
    case ControlWord::AlignRight:
        format.alignment = Alignment::Right;
        break;
    case ControlWord::AlignJustified:
        format.alignment = Alignment::Justified;
        break;
    case ControlWord::LeftIndent:
        format.leftIndentTwips = Twips(token);
        break;
    case ControlWord::RightIndent:
        format.rightIndentTwips = Twips(token);
        break;
    case ControlWord::FirstLineIndent:
        format.firstLineIndentTwips = Twips(token);
        break;
    case ControlWord::SpaceBefore:
        // Space around a paragraph cannot be negative, whereas the indents above may be.
        format.spaceBeforeTwips = std::max(Twips(token), 0);
        break;
    case ControlWord::SpaceAfter:
        format.spaceAfterTwips = std::max(Twips(token), 0);
        break;
    case ControlWord::LineSpacing:
        // The sign is kept because it carries meaning in RTF: a negative \sl is an exact line
        // height, a positive one a minimum.
        format.lineSpacingTwips = Twips(token);
        break;
    case ControlWord::LineSpacingMultiple:
        format.lineSpacingMultiple = IsOn(token);
        break;
    case ControlWord::TabPosition:
        // Word processors keep a few dozen stops a paragraph; a bound keeps each copy of the
        // format (at every group and paragraph end) from growing with a hostile document.
        if (format.tabStops.size() < kMaxTabStops)
            format.tabStops.push_back(
                {std::max(Twips(token), 0), state.nextTabKind, state.nextTabLeader});
        // Kind and leader words stand before the position and apply to that one stop. In
        // \tqr\tldot\tx9000\tx720 the stop at 9000 is right-aligned with dots, and the one at 720
        // is a plain left stop. They are reset even if the stop was dropped.
        state.nextTabKind = TabStop::Kind::Left;
        state.nextTabLeader = TabStop::Leader::None;
        break;
    case ControlWord::TabLeaderDots:
        state.nextTabLeader = TabStop::Leader::Dots;
        break;
    case ControlWord::TabLeaderMiddleDots:
        state.nextTabLeader = TabStop::Leader::MiddleDots;
        break;
    case ControlWord::TabLeaderHyphens:
        state.nextTabLeader = TabStop::Leader::Hyphens;
        break;
    case ControlWord::TabLeaderUnderline:
        state.nextTabLeader = TabStop::Leader::Underline;
        break;
    case ControlWord::TabLeaderThickLine:
        state.nextTabLeader = TabStop::Leader::ThickLine;
        break;
    case ControlWord::TabLeaderEquals:
        state.nextTabLeader = TabStop::Leader::Equals;
        break;
    case ControlWord::TabRight:
        state.nextTabKind = TabStop::Kind::Right;
        break;
    case ControlWord::TabCenter:
        state.nextTabKind = TabStop::Kind::Center;
        break;
    case ControlWord::TabDecimal:
        state.nextTabKind = TabStop::Kind::Decimal;
        break;
    case ControlWord::ParagraphStyle:
        format.style = token.parameter;
        break;
    case ControlWord::ContextualSpacing:
        format.contextualSpacing = IsOn(token);
        break;
    case ControlWord::ListOverrideNumber:
        state.listOverride = token.parameter;
        // The mark's alignment depends on both the override and the level, which may come in
        // either order, so each of the two words looks it up again with the latest value of the
        // other.
        format.listMarkAlignment = lists_.MarkAlignment(state.listOverride, state.listLevel);
        break;
    case ControlWord::ListLevelNumber:
        state.listLevel = token.parameter;
        format.listMarkAlignment = lists_.MarkAlignment(state.listOverride, state.listLevel);
        break;
    default:
        return OnParagraphShadingWord(word, token);
    }
    return true;
}

// The last stop for paragraph words: false means that the word formats no paragraph at all.
bool DocumentReader::OnParagraphShadingWord(ControlWord word, const Token& token)
{
    ParagraphFormat& format = groups_.Top().paragraph;
    switch (word) {
    case ControlWord::PatternBackground:
        format.shading.fill = colors_.Find(token.parameter);
        break;
    case ControlWord::PatternForeground:
        format.shading.pattern = colors_.Find(token.parameter);
        break;
    case ControlWord::ShadingPercent:
        format.shading.patternHundredths =
            std::clamp(token.hasParameter ? token.parameter : 0, 0, kFullShadingHundredths);
        break;
    default:
        return false;
    }
    return true;
}

// A side word only chooses which border is open; the style, width, colour and spacing words after
// it fill that border in. In \brdrt\brdrs\brdrw10 the first word opens the paragraph's top border,
// and the other two make it a single line of width 10.
void DocumentReader::OnBorderWord(ControlWord word, const Token& token)
{
    // Relies on the enumeration listing the side words first, up to OtherBorder, and the
    // describing words after them.
    if (word <= ControlWord::OtherBorder) {
        openBorder_ = BorderOpenedBy(word);
        return;
    }
    switch (openBorder_.owner) {
    case BorderOwner::Paragraph:
        DescribeBorder(groups_.Top().paragraph.borders, openBorder_.sides, word, token.parameter,
                       token.hasParameter, colors_);
        break;
    case BorderOwner::Cell:
        // A cell's borders are collected in the row definition rather than in the group state, so
        // they do not vanish when the group closes.
        DescribeBorder(rowDefinitions_.PendingCellBorders(), openBorder_.sides, word,
                       token.parameter, token.hasParameter, colors_);
        break;
    case BorderOwner::None:
        // With no paragraph or cell border open, the describing words have nothing to act on and
        // are dropped.
        break;
    }
}

// The two table words open the Lists destination from wherever they stand. Lists, levels and
// overrides count only inside it, and each one starts a new entry that OnListTableWord then fills
// in.
void DocumentReader::OnListDestination(ControlWord word)
{
    GroupState& state = groups_.Top();
    switch (word) {
    case ControlWord::ListTable:
    case ControlWord::ListOverrideTable:
        state.destination = Destination::Lists;
        return;
    default:
        break;
    }
    // A list, a level or an override outside the tables is not read.
    if (state.destination != Destination::Lists) {
        state.destination = Destination::Skipped;
        return;
    }
    // OnDestination sends only the five list words here and the two tables have returned above, so
    // the last branch is an override.
    if (word == ControlWord::ListDefinition)
        lists_.BeginList();
    else if (word == ControlWord::ListLevel)
        lists_.BeginLevel();
    else
        lists_.BeginOverride();
}

// Sets properties of the entry that OnListDestination began last, so the group's opening word has
// to be read before them.
void DocumentReader::OnListTableWord(ControlWord word, const Token& token)
{
    switch (word) {
    case ControlWord::ListId:
        lists_.SetListId(token.parameter);
        break;
    case ControlWord::ListLevelAlignment:
        lists_.SetLevelAlignment(token.parameter);
        break;
    case ControlWord::ListOverrideNumber:
        // The same word selects an override when it stands in a paragraph; here it gives the
        // override the number that paragraphs will use.
        lists_.SetOverrideNumber(token.parameter);
        break;
    default:
        break; // the rest of a list's definition is its own, not the paragraph's
    }
}

} // namespace rtf
