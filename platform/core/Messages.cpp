/*
 * Builds a message in one left-to-right pass over the template, never searching inserted field
 * text again.
 */
#include "Messages.h"

namespace messages {

std::string Format(std::string_view format, std::initializer_list<std::string_view> fields)
{
    constexpr std::string_view kField = "%s";
    std::string out;
    auto field = fields.begin();
    for (;;) {
        const std::size_t at = format.find(kField);
        // At npos this copies the whole remaining tail.
        out.append(format.substr(0, at));
        if (at == std::string_view::npos) return out;
        if (field != fields.end()) out.append(*field++);
        format.remove_prefix(at + kField.size());
    }
}

} // namespace messages
