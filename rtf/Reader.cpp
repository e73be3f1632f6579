#include "Reader.h"

#include "DocumentReader.h"

namespace rtf {
namespace {

// Where the document's opening brace is: after any leading white space, which some
// writers and mail programs put before it; npos when the bytes are not RTF.
std::size_t FindDocumentStart(std::string_view bytes) noexcept
{
    const std::size_t start = bytes.find_first_not_of(" \t\r\n\f\v");
    if (start == std::string_view::npos) return start;
    const std::string_view rest = bytes.substr(start);
    // "{\urtf" is the UTF-8 form that some writers use.
    if (rest.starts_with("{\\rtf") || rest.starts_with("{\\urtf")) return start;
    return std::string_view::npos;
}

} // namespace

bool LooksLikeRtf(std::string_view bytes) noexcept
{
    return FindDocumentStart(bytes) != std::string_view::npos;
}

bool ReadRtf(std::string_view bytes, DocumentSink& sink)
{
    const std::size_t start = FindDocumentStart(bytes);
    if (start == std::string_view::npos) return false;
    DocumentReader(bytes.substr(start), sink).Read();
    return true;
}

} // namespace rtf
