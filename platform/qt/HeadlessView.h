#pragma once
// The rich-text view's text without a window, from the view's own document: what the
// text made straight from the reader (ViewText) is checked against.

#include "ViewCapacity.h"

#include <cstddef>
#include <string>
#include <string_view>

// Loads bytes as the rich-text view does (a long document a part at a time) and returns its
// plain text: Windows-1252, or
// UTF-8 straight from the document's Unicode text when `utf8`. Where no application
// exists yet, one runs for the call on Qt's offscreen platform, so no display is needed.
// Throws EStreamError as the view's load does.
std::string ViewTextOfBytes(std::string_view bytes, bool utf8,
                            std::size_t capacityCharacters = kViewCapacityCharacters);
