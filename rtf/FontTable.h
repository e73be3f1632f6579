#pragma once
// The fonts of \fonttbl: each one's name, kind and pitch (for the sink) and code page (for
// the bytes of text set in it). Names never move once a font is complete, so a format may
// point at them for the whole reading.

#include "CodePage.h"
#include "ControlWords.h"
#include "DocumentSink.h"
#include "SymbolSets.h"

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtf {

struct Font
{
    std::string name;
    int codePage = 0;           // 0: the document's code page
    bool codePageGiven = false; // by \cpg, which outranks \fcharset
    FontKind kind = FontKind::Unknown;
    bool fixedPitch = false;
    // \fcharset2: its bytes draw signs.
    bool symbolCharset = false;
    SymbolSet symbols = SymbolSet::None; // what the bytes draw in a font of signs
};

class FontTable
{
public:
    // Starts the entry of font `number`; the previous one, if any, is complete.
    void Begin(int number);
    // The entry being read, or nullptr between entries.
    Font* Current() noexcept { return current_; }
    // Completes the entry being read (at its ";" or the end of its group).
    void End();
    // The font of `number`, or nullptr when the table has none.
    const Font* Find(int number) noexcept
    {
        if (number != lastNumber_ || lastFont_ == nullptr) {
            lastNumber_ = number;
            lastFont_ = FindInTable(number);
        }
        return lastFont_;
    }

private:
    const Font* FindInTable(int number) const noexcept;

    std::deque<Font> fonts_;
    static constexpr int kDirectNumbers = 1024; // most writers number fonts from 0 upwards
    std::vector<const Font*> byLowNumber_;
    std::unordered_map<int, const Font*> byHighNumber_;
    Font* current_ = nullptr;
    int currentNumber_ = 0;
    // The last font looked up: text changes font far less often than it asks for one.
    int lastNumber_ = 0;
    const Font* lastFont_ = nullptr;
};

// The words and bytes of \fonttbl, as the reader meets them.
class FontTableReader
{
public:
    FontTableReader(FontTable& fonts, CodePages& pages, int documentPage)
        : fonts_(fonts), pages_(pages)
    {
        decoder_.SetCodePage(&pages_.Get(documentPage));
    }
    // \f starts an entry; the other words of the table describe the entry being read.
    void OnWord(const ControlWordEntry& entry, int parameter);
    // A byte of the entry's name, in code page `page` (the font's); ";" ends the entry.
    void OnByte(unsigned char byte, int page);
    // A character of the entry's name given as \uN.
    void OnCharacter(char32_t c);

private:
    FontTable& fonts_;
    CodePages& pages_;
    ByteDecoder decoder_;
};

} // namespace rtf
