#include "Fields.h"

#include "Ascii.h"

#include <algorithm>

namespace rtf {
namespace {

// Fields nest a few deep in real documents (a page number in a link); deeper ones are
// read as plain results.
constexpr std::size_t kMaxOpenFields = 32;
constexpr std::size_t kMaxInstructionBytes = 8192;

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

} // namespace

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

} // namespace rtf
