#pragma once
// The state of one reading: tokens in, the document out to a sink through a RunWriter.

#include "CodePage.h"
#include "ColorTable.h"
#include "ControlWords.h"
#include "FontTable.h"
#include "GroupState.h"
#include "RunWriter.h"
#include "Tokenizer.h"
#include "Utf8.h"

#include <string_view>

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
    void OnControlWord(const Token& token);
    void OnControlSymbol(unsigned char symbol);
    void OnText(std::string_view bytes, bool printableAscii);
    void OnByte(unsigned char byte);
    void OnDestination(ControlWord word);
    void OnFontTableWord(ControlWord word, const Token& token);
    void OnCharacterFormatWord(ControlWord word, const Token& token);
    void OnParagraphFormatWord(ControlWord word, const Token& token);
    void OnUnicode(int parameter);

    bool ShowsText() noexcept
    {
        const GroupState& state = groups_.Top();
        return state.destination == Destination::Body && !state.hidden;
    }
    // Makes the decoder and the run's format follow the group's state after a change.
    void Refresh();
    const CharacterFormat& Format();
    // Where text of the group's format goes.
    std::string& Run()
    {
        if (formatChanged_) Refresh();
        if (writerFormatStale_) {
            writer_.SetFormat(groups_.Top().character, face_);
            writerFormatStale_ = false;
        }
        return writer_.RunText();
    }
    void EmitCharacter(char32_t c)
    {
        EmitPendingSurrogate();
        AppendUtf8(Run(), c);
    }
    void EmitPendingSurrogate()
    {
        if (highSurrogate_ != 0) EmitHeldSurrogate();
    }
    void EmitHeldSurrogate();
    void EmitBreak(ControlWord word);
    void FormatChanged() noexcept
    {
        formatChanged_ = true;
        groups_.Top().changedCharacterFormat = true;
    }
    void FinishDoubleByte();
    void OnFontNameByte(unsigned char byte);

    Tokenizer tokenizer_;
    RunWriter writer_;
    GroupStack groups_;
    FontTable fonts_;
    ColorTable colors_;
    CodePages codePages_;
    ByteDecoder decoder_;
    FontFace face_; // what the group's font is
    CharacterFormat
        format_; // the group's character format with its font's face, for tabs and breaks
    SymbolSet symbols_ = SymbolSet::None; // what the bytes of the group's font draw
    bool formatChanged_ = true;
    bool writerFormatStale_ = true;
    ByteDecoder nameDecoder_; // for the font names of the font table
    int documentCodePage_ = kWindowsLatin1;
    bool utf8Document_ = false;
    int defaultFont_ = -1;
    bool starred_ = false;   // "\*" seen: the group is skipped unless its word is known
    int fallbackToSkip_ = 0; // what is left of the characters after \uN that stand in for it
    char32_t highSurrogate_ = 0;
};

} // namespace rtf
