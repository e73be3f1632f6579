#pragma once
// Our RTF reader: one pass over the bytes, the document reported to a sink.

#include "DocumentSink.h"

#include <string_view>

namespace rtf {

// True when the bytes begin the way an RTF document does.
bool LooksLikeRtf(std::string_view bytes) noexcept;

// Reads an RTF document and reports it to `sink`. Returns false, reporting nothing,
// when the bytes are not RTF. Past a valid start it never fails: it reports what can be read.
bool ReadRtf(std::string_view bytes, DocumentSink& sink);

} // namespace rtf
