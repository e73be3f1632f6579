#pragma once
// What rtfstrip makes of its input under its options, short of reading and writing.

#include "Options.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Takes the output a piece at a time; false stops the work (the output could not be written).
using StripWriter = std::function<bool(std::string_view)>;
// Told of the input's bytes that the converter has gone through and seldom comes back to.
using StripInputRead = std::function<void(std::size_t begin, std::size_t end)>;

// Writes the converter's result for `input` (or, by the options, the rich-text view's plain
// text of it, or the converter's result for that text), Windows-1252 or UTF-8, in pieces as
// it is made, in memory that does not grow with the input. False when `write` refused a piece;
// throws what the view's load throws, and std::bad_alloc when memory runs out.
bool StripInPieces(const StripOptions& options, std::string_view input, const StripWriter& write,
                   const StripInputRead& inputRead = {});

// The same output in one string.
std::string Strip(const StripOptions& options, std::string_view input);
