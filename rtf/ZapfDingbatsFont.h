#pragma once
// The Zapf Dingbats font draws stars, crosses, arrows, circled digits and other ornaments
// where its bytes (and the private-use codes U+F020 to U+F0FF that writers give them)
// name Latin letters; Unicode's Dingbats block holds nearly all of them.

#include "SymbolSets.h"

namespace rtf {

const GlyphTable& ZapfDingbatsGlyphs() noexcept;

} // namespace rtf
