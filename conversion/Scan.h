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

// What a scan may write beyond one byte for each byte of its source: a break keyword of four
// bytes or more writes two, and when it began in the piece before, one more than its bytes
// in this one.
inline constexpr std::size_t kCarriedOutput = 1;

// Whether a malformed escape stops the conversion of `source` at a backslash at `from` or
// later (a byte-by-byte test of the place: an escape's bytes follow one another, and whether
// a backslash starts a control word depends only on the byte before it).
bool StopsAtOrAfter(std::string_view source, std::size_t from) noexcept;

// Runs the rules over every byte of `source`, from the converter's state and into its output;
// false when a malformed escape stopped the conversion. The converter's state is left as it
// stands at the end, so that one source may be scanned in consecutive pieces. The output
// buffer holds the source's size, kOutputSlack and kCarriedOutput.
bool Scan(Converter& converter, std::string_view source) noexcept;

} // namespace conversion
