#pragma once
// The paragraph numbering words of older writers, in a paragraph's {\*\pn ...} group: its
// bullet or number where the paragraph is in no list of the list table. Writers give each
// numbered paragraph its group again; a paragraph's \pntext, for readers that do not number,
// is still its mark where it has one.

#include "ControlWords.h"

#include <array>
#include <optional>
#include <string>

namespace rtf {

struct NumberingWords
{
    enum class Kind : unsigned char
    {
        None,
        Bullet,   // \pnlvlblt: the text before, no number
        Body,     // \pnlvlbody: a number of its own
        Outline,  // \pnlvlN: the number of level N, counted under the levels above it
        Continue, // \pnlvlcont: no mark, and the numbers go on after the paragraph
    };
    Kind kind = Kind::None;
    int outlineLevel = 1;  // of \pnlvlN, 1 to 9
    int numberFormat = 0;  // as the list table's \levelnfc: decimal, roman or letters
    int startAt = 1;       // \pnstart
    int font = -1;         // \pnf, which the texts' bytes are read in
    std::u32string before; // \pntxtb: characters, and ListLevel::kByte + each byte
    std::u32string after;  // \pntxta
    // The mark's own format, where it says one.
    std::optional<int> sizeHalfPoints; // \pnfs
    std::optional<bool> bold;          // \pnb
    std::optional<bool> italic;        // \pni
    std::optional<int> color;          // \pncf: the colour table's entry
    friend bool operator==(const NumberingWords&, const NumberingWords&) = default;
};

// The words of a {\*\pn group and of the {\pntxtb and {\pntxta groups inside it.
class NumberingWordsReader
{
public:
    explicit NumberingWordsReader(NumberingWords& words) : words_(words) {}
    // {\*\pn: the paragraph's numbering is described anew.
    void Begin() { words_ = NumberingWords(); }
    // {\pntxtb or {\pntxta.
    void BeginText(ControlWord word);
    void OnWord(const ControlWordEntry& entry, bool hasParameter, int parameter);
    void OnByte(unsigned char byte);
    void OnCharacter(char32_t c);

private:
    NumberingWords& words_;
    bool after_ = false; // in {\pntxta, else in {\pntxtb
};

// The marks of the numbered paragraphs, counted in the order they come: a number goes on
// from the last paragraph's where that had the same numbering, else starts at \pnstart.
class ParagraphNumbers
{
public:
    // The mark of the next paragraph, whose numbering is `words`, with the units of its texts
    // not yet in UTF-8; nullopt for a paragraph that shows none.
    std::optional<std::u32string> Next(const NumberingWords& words);
    // A paragraph of no such numbering came between: the next one starts again.
    void Interrupt() noexcept { counted_ = false; }

private:
    static constexpr std::size_t kLevels = 10; // the body's numbers, and the nine outline levels
    static constexpr int kNotCounted = -1;
    bool counted_ = false; // counts_ holds the numbers since the last interruption
    std::array<int, kLevels> counts_{};
    std::array<NumberingWords, kLevels> last_; // the numbering of each level's last number
};

} // namespace rtf
