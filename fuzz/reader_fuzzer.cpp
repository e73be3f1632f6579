// libFuzzer driver: any bytes through the reader into a sink that checks what it is told
// (runs never empty, valid UTF-8, exactly one document end, nothing after it).
#include "Reader.h"
#include "Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Valid UTF-8 decodes and encodes back to itself; a malformed sequence comes back as U+FFFD.
bool IsValidUtf8(std::string_view text)
{
    std::string again;
    DecodeUtf8(text, [&again](char32_t c) { AppendUtf8(again, c); });
    return again == text;
}

class CheckingSink : public rtf::DocumentSink
{
public:
    void Text(std::string_view utf8, const rtf::CharacterFormat& format) override
    {
        Check(!utf8.empty() && IsValidUtf8(utf8) && IsValidUtf8(format.fontFamily));
    }
    void Tab(const rtf::CharacterFormat&) override { Check(true); }
    void LineBreak(const rtf::CharacterFormat&) override { Check(true); }
    void ParagraphEnd(const rtf::ParagraphFormat&) override { Check(true); }
    void DocumentEnd(const rtf::ParagraphFormat&) override
    {
        Check(true);
        ended = true;
    }

    bool ended = false;

private:
    void Check(bool condition) const
    {
        if (!condition || ended) std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckingSink sink;
    const bool read = rtf::ReadRtf(bytes, sink);
    if (read != rtf::LooksLikeRtf(bytes) || read != sink.ended) std::abort();
    return 0;
}
