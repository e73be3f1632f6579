#include "Fields.h"

#include "Ascii.h"
#include "ControlWords.h"
#include "DocumentSink.h"

#include <algorithm>

namespace rtf {
namespace {

// Fields nest a few deep in real documents (a page number in a link); deeper ones are
// read as plain results.
constexpr std::size_t kMaxOpenFields = 32;
constexpr std::size_t kMaxInstructionBytes = 8192;
// A stored result is looked at this far for something that it shows; the results of real
// documents show their first character within a few hundred bytes.
constexpr std::size_t kMaxResultScan = 4096;
constexpr std::size_t kMaxSymbolFaces = 64;
constexpr char32_t kLastCharacter = 0x10FFFF;

bool IsSpace(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Splits an instruction into its words: a quoted argument is one word without its quotes,
// and "\\" inside one stands for a backslash.
std::vector<std::string> Words(std::string_view instruction)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < instruction.size()) {
        if (IsSpace(instruction[i])) {
            ++i;
            continue;
        }
        std::string word;
        if (instruction[i] == '"') {
            for (++i; i < instruction.size() && instruction[i] != '"'; ++i) {
                if (instruction[i] == '\\' && i + 1 < instruction.size() &&
                    (instruction[i + 1] == '\\' || instruction[i + 1] == '"'))
                    ++i;
                word += instruction[i];
            }
            ++i; // the closing quote
        } else {
            while (i < instruction.size() && !IsSpace(instruction[i]) && instruction[i] != '"')
                word += instruction[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

bool IsDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

// True when the instruction's first word is `name`: asked of every field, before its words
// are split.
bool FirstWordIs(std::string_view instruction, std::string_view name) noexcept
{
    std::size_t start = 0;
    while (start < instruction.size() && IsSpace(instruction[start]))
        ++start;
    const std::string_view word = instruction.substr(start, name.size());
    const std::size_t after = start + name.size();
    return ascii::EqualsIgnoringCase(word, name) &&
           (after == instruction.size() || IsSpace(instruction[after]));
}

// The character number of a SYMBOL field: decimal, or hexadecimal after "0x".
std::optional<char32_t> SymbolNumber(std::string_view word) noexcept
{
    unsigned base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] | 0x20) == 'x') {
        base = 16;
        word.remove_prefix(2);
    }
    if (word.empty()) return std::nullopt;
    char32_t number = 0;
    for (const char c : word) {
        const char lower = char(c | 0x20);
        const bool hex = base == 16 && lower >= 'a' && lower <= 'f';
        if (!IsDigit(c) && !hex) return std::nullopt;
        number = number * base + char32_t(hex ? lower - 'a' + 10 : c - '0');
        if (number > kLastCharacter) return std::nullopt;
    }
    return number;
}

// A size in points ("12", "10.5") as half-points, within the sizes that a format takes; 0
// for a word that is no size.
int SymbolSizeHalfPoints(std::string_view word) noexcept
{
    int points = 0;
    std::size_t i = 0;
    for (; i < word.size() && IsDigit(word[i]); ++i)
        points = std::min(points * 10 + (word[i] - '0'), kLargestFontHalfPoints);
    if (i == 0) return 0;
    const bool half =
        i + 1 < word.size() && word[i] == '.' && word[i + 1] >= '5' && word[i + 1] <= '9';
    return std::clamp(points * 2 + (half ? 1 : 0), kSmallestFontHalfPoints, kLargestFontHalfPoints);
}

bool IsLetter(char c) noexcept
{
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}

// Whether a control word of the stored result makes something that the view shows. Hidden
// text counts too: its result, hidden, is kept as it is.
bool WordShows(const ControlWordEntry& entry) noexcept
{
    switch (entry.part) {
    case WordPart::Character:
        return entry.character == CharacterField::Hidden;
    case WordPart::NamedCharacter:
    case WordPart::Break:
        return true;
    case WordPart::Unicode:
        return entry.word == ControlWord::Unicode;
    case WordPart::Structure:
        return entry.word == ControlWord::FootnoteMark;
    case WordPart::Destination:
        return entry.opens == Destination::Body || entry.opens == Destination::Container ||
               entry.opens == Destination::Picture;
    default:
        return false;
    }
}

// The index just past the group that is open at `i` in `bytes` (its closing brace's); the
// escaped braces inside it are not counted.
std::size_t PastGroup(std::string_view bytes, std::size_t i) noexcept
{
    for (int depth = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\\')
            ++i;
        else if (bytes[i] == '{')
            ++depth;
        else if (bytes[i] == '}' && depth-- == 0)
            return i; // the closing brace is read as the group's end
    }
    return i;
}

} // namespace

std::optional<FieldSymbol> SymbolOfInstruction(std::string_view instruction)
{
    if (!FirstWordIs(instruction, "SYMBOL")) return std::nullopt;
    const std::vector<std::string> words = Words(instruction);
    const std::optional<char32_t> number = words.size() > 1 ? SymbolNumber(words[1]) : std::nullopt;
    if (!number) return std::nullopt;
    FieldSymbol symbol;
    symbol.number = *number;
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word.size() != 2 || word[0] != '\\') continue;
        const char kind = char(word[1] | 0x20);
        const bool hasArgument = i + 1 < words.size();
        if (kind == 'f' && hasArgument) symbol.face = words[++i];
        if (kind == 's' && hasArgument) symbol.sizeHalfPoints = SymbolSizeHalfPoints(words[++i]);
        if (kind == 'a') symbol.code = SymbolCode::Ansi;
        if (kind == 'j') symbol.code = SymbolCode::ShiftJis;
        if (kind == 'u') symbol.code = SymbolCode::Unicode;
    }
    return symbol;
}

bool ResultShowsText(std::string_view rest) noexcept
{
    const std::string_view bytes = rest.substr(0, kMaxResultScan);
    int depth = 0; // of the groups inside the result
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i++];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (depth-- == 0) return false;
        } else if (c != '\\') {
            if (!IsSpace(c)) return true;
        } else if (i < bytes.size() && bytes[i] == '*') {
            i = PastGroup(bytes, i); // a group that a reader may skip shows nothing
        } else if (i < bytes.size() && !IsLetter(bytes[i])) {
            return true; // an escaped character, or a paragraph's end
        } else {
            const std::size_t start = i;
            while (i < bytes.size() && IsLetter(bytes[i]) && i - start < kMaxControlWordLetters)
                ++i;
            const std::string_view name = bytes.substr(start, i - start);
            const ControlWordEntry& entry = LookUpControlWord(name, ControlWordKey(name));
            if (WordShows(entry) || name == "bin") return true;
            if (entry.part == WordPart::Destination) i = PastGroup(bytes, i);
            if (i < bytes.size() && bytes[i] == '-') ++i;
            while (i < bytes.size() && IsDigit(bytes[i]))
                ++i;
            if (i < bytes.size() && bytes[i] == ' ') ++i;
        }
    }
    return true;
}

std::optional<std::string> HyperlinkTarget(std::string_view instruction)
{
    const std::vector<std::string> words = Words(instruction);
    if (words.empty() || !ascii::EqualsIgnoringCase(words[0], "HYPERLINK")) return std::nullopt;
    std::string address;
    std::string mark;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word.size() == 2 && word[0] == '\\') {
            // \l names a place in the document; \o (tip), \t (frame) take an argument
            // that is not the address; \m, \n, \h take none.
            const char kind = char(word[1] | 0x20);
            if ((kind == 'l' || kind == 'o' || kind == 't') && i + 1 < words.size()) {
                if (kind == 'l') mark = words[i + 1];
                ++i;
            }
            continue;
        }
        if (address.empty()) address = word;
    }
    if (!mark.empty()) address += "#" + mark;
    if (address.empty()) return std::nullopt;
    return address;
}

void FieldReader::Open(std::size_t depth)
{
    if (open_.size() < kMaxOpenFields) open_.push_back({depth, {}, 0});
}

void FieldReader::AppendInstruction(std::string_view utf8)
{
    if (open_.empty()) return;
    std::string& instruction = open_.back().instruction;
    if (instruction.size() + utf8.size() <= kMaxInstructionBytes) instruction.append(utf8);
}

std::optional<std::string> FieldReader::ResultBegins(std::size_t depth)
{
    // The result of the innermost field, not that of a group nested deeper in it.
    if (open_.empty() || open_.back().depth + 1 != depth || open_.back().linkDepth != 0 || InLink())
        return std::nullopt;
    std::optional<std::string> target = HyperlinkTarget(open_.back().instruction);
    if (target) open_.back().linkDepth = depth;
    return target;
}

bool FieldReader::GroupEnds(std::size_t depth)
{
    bool linkEnds = false;
    while (!open_.empty() && open_.back().depth >= depth) {
        linkEnds = linkEnds || open_.back().linkDepth != 0;
        open_.pop_back();
    }
    if (!open_.empty() && open_.back().linkDepth == depth) {
        open_.back().linkDepth = 0;
        linkEnds = true;
    }
    return linkEnds;
}

bool FieldReader::InLink() const noexcept
{
    return std::any_of(open_.begin(), open_.end(),
                       [](const Field& field) { return field.linkDepth != 0; });
}

std::optional<FieldSymbol> FieldReader::SymbolOfResult(std::size_t depth)
{
    if (open_.empty() || open_.back().depth + 1 != depth || open_.back().resultSeen)
        return std::nullopt;
    open_.back().resultSeen = true;
    return SymbolOfInstruction(open_.back().instruction);
}

std::optional<FieldSymbol> FieldReader::SymbolWithoutResult(std::size_t depth) const
{
    if (open_.empty() || open_.back().depth != depth || open_.back().resultSeen)
        return std::nullopt;
    return SymbolOfInstruction(open_.back().instruction);
}

std::string_view FieldReader::KeptFace(std::string_view name)
{
    for (const std::string& face : faces_)
        if (face == name) return face;
    if (faces_.size() == kMaxSymbolFaces) return {};
    return faces_.emplace_back(name);
}

} // namespace rtf
