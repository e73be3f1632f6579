#pragma once
// Fields (\field): the instruction of each open field, so that a HYPERLINK's result can be
// reported as a link. No field is ever carried out: every other field shows the result that
// the document stores for it, and nothing outside the document is read.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rtf {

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

private:
    struct Field
    {
        std::size_t depth = 0;
        std::string instruction;
        std::size_t linkDepth = 0; // the result group that is a link's text; 0: none
    };
    std::vector<Field> open_;
};

} // namespace rtf
