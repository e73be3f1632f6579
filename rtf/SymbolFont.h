#pragma once
// The Symbol font draws Greek letters and mathematical signs where its bytes (and the
// private-use codes U+F020 to U+F0FF that writers give them) name Latin ones.

#include "SymbolSets.h"

namespace rtf {

const GlyphTable& SymbolFontGlyphs() noexcept;

} // namespace rtf
