/*
 * Assembles a completed sequence's character once Feed has stored its last byte.
 */
#include "Utf8.h"

char32_t Utf8Decoder::Finish() noexcept
{
    // For length 3 the mask is 0x0F, so a lead of 0xE2 gives 2.
    char32_t c = pending_[0] & (0x7F >> expectedLength_);
    for (int i = 1; i < expectedLength_; ++i)
        c = (c << 6) | (pending_[i] & 0x3F);
    pendingLength_ = 0;
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Overlong forms and surrogates are no characters.
    if (c < kSmallest[expectedLength_] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return kReplacementCharacter;
    return c;
}
