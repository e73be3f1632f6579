/*
 * Turns the words and texts of a paragraph's numbering group into the mark shown before it. The
 * reader fills a NumberingWords it only refers to, sending text to one of two strings as BeginText
 * last chose. Next then compares that finished description with the last one counted at the same
 * level, to go on counting or start again.
 */
#include "ParagraphNumbering.h"

#include "DocumentSink.h"
#include "Lists.h"

#include <algorithm>

namespace rtf {
namespace {

void Append(std::u32string& text, char32_t unit)
{
    if (text.size() < kMaxMarkText) text += unit;
}

} // namespace

void NumberingWordsReader::BeginText(ControlWord word)
{
    after_ = word == ControlWord::NumberingTextAfter;
    (after_ ? words_.after : words_.before).clear();
}

void NumberingWordsReader::OnWord(const ControlWordEntry& entry, bool hasParameter, int parameter)
{
    // A bare word turns the format on and a parameter of 0 turns it off, which stays distinct from
    // a word never given.
    const bool on = !hasParameter || parameter != 0;
    switch (entry.word) {
    case ControlWord::NumberingKind:
        words_.kind = static_cast<NumberingWords::Kind>(entry.value);
        break;
    case ControlWord::NumberingOutlineLevel:
        words_.kind = NumberingWords::Kind::Outline;
        // The clamp keeps the level a valid index into the counts, where 0 is the body's.
        words_.outlineLevel = std::clamp(parameter, 1, 9);
        break;
    case ControlWord::NumberingFormat:
        words_.numberFormat = entry.value;
        break;
    case ControlWord::NumberingStart:
        // A start below 0 could equal kNotCounted and make a counted level look uncounted.
        words_.startAt = std::max(parameter, 0);
        break;
    case ControlWord::NumberingFont:
        words_.font = parameter;
        break;
    case ControlWord::NumberingSize:
        if (parameter > 0) words_.sizeHalfPoints = std::min(parameter, kLargestFontHalfPoints);
        break;
    case ControlWord::NumberingBold:
        words_.bold = on;
        break;
    case ControlWord::NumberingItalic:
        words_.italic = on;
        break;
    case ControlWord::NumberingColor:
        words_.color = parameter;
        break;
    default:
        break; // the indents and the rest of the numbering's words are the paragraph's layout
    }
}

void NumberingWordsReader::OnByte(unsigned char byte)
{
    if (byte >= 0x20) Append(after_ ? words_.after : words_.before, ListLevel::kByte + byte);
}

void NumberingWordsReader::OnCharacter(char32_t c)
{
    if (c >= 0x20) Append(after_ ? words_.after : words_.before, c);
}

std::optional<std::u32string> ParagraphNumbers::Next(const NumberingWords& words)
{
    using Kind = NumberingWords::Kind;
    // Returns before counted_ changes, so the numbers go on past this paragraph.
    if (words.kind == Kind::Continue || words.kind == Kind::None) return std::nullopt;
    if (words.kind == Kind::Bullet) {
        counted_ = false;
        return words.before + words.after;
    }
    if (!counted_) counts_.fill(kNotCounted);
    counted_ = true;
    const auto at = std::size_t(words.kind == Kind::Outline ? words.outlineLevel : 0);
    // Numbering described otherwise, or after a deeper level's, starts again.
    const bool same = counts_[at] != kNotCounted && last_[at] == words;
    counts_[at] = same ? counts_[at] + 1 : words.startAt;
    last_[at] = words;
    // Levels 1, 2, 2, 1, 2, each starting at 1, count 1, 1, 2, 2, 1. Body numbers leave the
    // outline's counts alone.
    if (at != 0) std::fill(counts_.begin() + std::ptrdiff_t(at) + 1, counts_.end(), kNotCounted);
    std::u32string mark = words.before;
    for (const char c : FormatListNumber(counts_[at], words.numberFormat))
        mark += char32_t(static_cast<unsigned char>(c));
    return mark + words.after;
}

} // namespace rtf
