/*
 * Builds the font table from the words, bytes and characters of \fonttbl. A \f word opens an
 * entry, further words and the bytes of its name fill it, and ";" or the next \f completes it
 * through FontTable::End. Until then the entry can't be found by its number, since only End enters
 * it for lookup. Input that comes while no entry is open is dropped.
 */
#include "FontTable.h"

#include "Utf8.h"

namespace rtf {

namespace {
// \fcharset2: the bytes of text in the font draw its signs.
constexpr int kSymbolCharset = 2;
} // namespace

void FontTable::Begin(int number)
{
    End();
    // A deque leaves earlier fonts in place as it grows, so the lookup pointers stay valid.
    current_ = &fonts_.emplace_back();
    currentNumber_ = number;
}

void FontTable::End()
{
    if (current_ == nullptr) return;
    std::string& name = current_->name;
    const auto first = name.find_first_not_of(' ');
    name.erase(0, first == std::string::npos ? name.size() : first);
    // A name of only spaces is empty by now: npos + 1 is 0, and nothing is left to erase.
    name.erase(name.find_last_not_of(' ') + 1);
    current_->symbols = SymbolSetOfFont(name);
    // A font defined twice keeps its last definition, as the text after it expects.
    if (currentNumber_ >= 0 && currentNumber_ < kDirectNumbers) {
        // If font 5 comes first, the list grows to 6 slots and 0 to 4 stay null, which means no
        // such font.
        if (byLowNumber_.size() <= static_cast<std::size_t>(currentNumber_))
            byLowNumber_.resize(static_cast<std::size_t>(currentNumber_) + 1);
        byLowNumber_[static_cast<std::size_t>(currentNumber_)] = current_;
    } else {
        byHighNumber_[currentNumber_] = current_;
    }
    // Find may remember an older font of this number.
    lastFont_ = nullptr;
    current_ = nullptr;
}

const Font* FontTable::FindInTable(int number) const noexcept
{
    if (number >= 0 && number < kDirectNumbers)
        return static_cast<std::size_t>(number) < byLowNumber_.size()
                   ? byLowNumber_[static_cast<std::size_t>(number)]
                   : nullptr;
    const auto found = byHighNumber_.find(number);
    return found == byHighNumber_.end() ? nullptr : found->second;
}

void FontTableReader::OnWord(const ControlWordEntry& entry, int parameter)
{
    if (entry.word == ControlWord::Font) {
        fonts_.Begin(parameter);
        return;
    }
    Font* font = fonts_.Current();
    if (font == nullptr) return;
    switch (entry.word) {
    case ControlWord::FontCharset:
        if (!font->codePageGiven) font->codePage = CodePageOfCharset(parameter);
        font->symbolCharset = parameter == kSymbolCharset;
        break;
    case ControlWord::FontCodePage:
        if (parameter > 0) {
            font->codePage = parameter;
            font->codePageGiven = true;
        }
        break;
    case ControlWord::FontPitch:
        font->fixedPitch = parameter == 1;
        break;
    case ControlWord::FontFamily:
        font->kind = static_cast<FontKind>(entry.value);
        break;
    default:
        break;
    }
}

void FontTableReader::OnByte(unsigned char byte, int page)
{
    Font* font = fonts_.Current();
    if (font == nullptr) return;
    if (byte == ';') {
        decoder_.DropPending(); // no double-byte page has ";" for a trail byte
        fonts_.End();
        return;
    }
    // After a lead byte, even a value below 0x80 can be a trail byte and must reach the decoder.
    if (byte < 0x80 && !decoder_.HasPending()) {
        // Most names are ASCII: their font's code page is not built unless text needs it.
        if (byte >= 0x20) font->name.push_back(static_cast<char>(byte));
        return;
    }
    if (decoder_.Page()->Number() != page) decoder_.SetCodePage(&pages_.Get(page));
    decoder_.Feed(byte, [font](char32_t c) {
        if (c >= 0x20) AppendUtf8(font->name, c);
    });
}

void FontTableReader::OnCharacter(char32_t c)
{
    if (Font* font = fonts_.Current()) AppendUtf8(font->name, c);
}

} // namespace rtf
