#pragma once
// The Wingdings font draws pictographs, shapes, arrows and check marks where its bytes (and
// the private-use codes U+F020 to U+F0FF that writers give them) name Latin letters. Lists
// take their bullets from it most of all.

#include "SymbolSets.h"

namespace rtf {

const GlyphTable& WingdingsGlyphs() noexcept;

} // namespace rtf
