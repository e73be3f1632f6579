#pragma once
// The scan of the whole source: the fastest path that this processor has for each stretch
// of it, and the literal step for everything the fast paths leave.

#include <cstddef>
#include <string_view>

namespace conversion {

struct Converter;

// Bytes past the end of the output that the fast paths may store into (they store whole
// pieces and keep only their first bytes); they also hold the three bytes of the cut's "...".
inline constexpr std::size_t kOutputSlack = 16;

// Runs the rules over every byte of `source`; false when a malformed escape stopped the
// conversion. The output buffer holds the source's size and kOutputSlack.
bool Scan(Converter& converter, std::string_view source) noexcept;

} // namespace conversion
