// libFuzzer driver, differential: the converter as built (with whichever fast paths this
// build and this machine take) against its rules written out byte by byte, on any bytes
// and flags. The first byte gives the flags: bit 0 one line, bits 1-7 the length limit
// (0 to 127, where 0 and 1..3 meet the edge cases; 127 stands for -1, no limit). Any
// difference aborts, and the inputs that differed once are kept under regressions/.
#include "LiteralRtfToPlainText.h"
#include "RtfToPlainText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const bool singleLine = (data[0] & 1) != 0;
    const std::int32_t limit = data[0] >> 1;
    const std::int32_t maxLen = limit == 127 ? -1 : limit;
    const std::string_view source(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Text fast = RtfToPlainText(source, singleLine, maxLen);
    const std::string model = literal::RtfToPlainText(source, singleLine, maxLen);
    if (fast != model) {
        std::fprintf(stderr,
                     "converter and literal rules differ (SingleLine %d, MaxLen %d): "
                     "%zu bytes against %zu\n",
                     singleLine, maxLen, fast.size(), model.size());
        std::abort();
    }
    return 0;
}
