#pragma once
// Fields (\field): the instruction of each open field, so that a HYPERLINK's result can be
// reported as a link. No field is ever carried out: every other field shows the result that
// the document stores for it, and nothing outside the document is read. A SYMBOL field is
// no computation: its instruction names a character, which word processors show where the
// stored result shows nothing (writers often store an empty one).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rtf {

// What a SYMBOL field's number is: a byte of the face (\a, the default), a Shift-JIS code
// (\j) or a Unicode character (\u).
enum class SymbolCode : std::uint8_t
{
    Ansi,
    ShiftJis,
    Unicode
};

// The character that a SYMBOL field's instruction names, and how it is set.
struct FieldSymbol
{
    char32_t number = 0;
    SymbolCode code = SymbolCode::Ansi;
    std::string face;       // \f; empty: the face of the text around the field
    int sizeHalfPoints = 0; // \s, given in points; 0: the size of the text around the field
};

// The character of a "SYMBOL number \f "face" \s points" instruction, the number decimal or
// 0x hexadecimal; nullopt for another field, or a number that names no character.
std::optional<FieldSymbol> SymbolOfInstruction(std::string_view instruction);

// Whether the stored result whose bytes `rest` begins (just after its \fldrslt word) shows
// anything but spaces before its group closes. Only a bounded prefix is looked at: a result
// still undecided there counts as showing something, and so does any word that makes text.
bool ResultShowsText(std::string_view rest) noexcept;

// The address that a field's instruction links to ("HYPERLINK "url"", "HYPERLINK \l "mark""
// as "#mark"); nullopt when the field is not a link or names no address.
std::optional<std::string> HyperlinkTarget(std::string_view instruction);

class FieldReader
{
public:
    // A \field group opens at group depth `depth`.
    void Open(std::size_t depth);
    // Text of the innermost field's instruction (UTF-8).
    void AppendInstruction(std::string_view utf8);
    // A \fldrslt group opens at `depth`: the address its text links to, if any.
    std::optional<std::string> ResultBegins(std::size_t depth);
    // The group at `depth` closes: true when that ends a link's text.
    bool GroupEnds(std::size_t depth);
    // True while a link's text is open.
    bool InLink() const noexcept;
    // A \fldrslt group opens at `depth`: the innermost field's symbol if it is a SYMBOL field.
    std::optional<FieldSymbol> SymbolOfResult(std::size_t depth);
    // The group at `depth` is about to end: the symbol of the SYMBOL field that it is, when
    // that field had no result.
    std::optional<FieldSymbol> SymbolWithoutResult(std::size_t depth) const;
    // A face that symbols are set in, kept for the whole reading (formats point at it); empty
    // once the document has named too many.
    std::string_view KeptFace(std::string_view name);

private:
    struct Field
    {
        std::size_t depth = 0;
        std::string instruction;
        std::size_t linkDepth = 0; // the result group that is a link's text; 0: none
        bool resultSeen = false;
    };
    std::vector<Field> open_;
    std::deque<std::string> faces_; // a deque, for names must not move
};

} // namespace rtf
