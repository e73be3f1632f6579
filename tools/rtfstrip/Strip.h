#pragma once
// What rtfstrip makes of its input under its options, short of reading and writing.

#include "Options.h"

#include <string>

// The converter's result for `input` (or, by the options, for the rich-text view's plain
// text of it), Windows-1252 or UTF-8. Throws what the view's load throws.
std::string Strip(const StripOptions& options, const std::string& input);
