// libFuzzer driver: any bytes through the reader into a sink that checks what it is told
// (runs never empty, valid UTF-8, exactly one document end, nothing after it).
#include "Reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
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
