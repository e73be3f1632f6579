#include "CodePage.h"

#include <cerrno>
#include <cstdio>
#include <iconv.h>

namespace rtf {
namespace {

// Windows-1252's characters for 0x80..0x9F; the five bytes it leaves undefined keep their C1 codes.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// iconv's name for a Windows code page number.
void IconvName(int number, char* name, std::size_t size)
{
    switch (number) {
    case 10000:
        std::snprintf(name, size, "MACINTOSH");
        return;
    case 10001:
        std::snprintf(name, size, "SHIFT_JIS");
        return;
    case 10006:
        std::snprintf(name, size, "MACGREEK");
        return;
    case 10007:
        std::snprintf(name, size, "MACCYRILLIC");
        return;
    case 10029:
        std::snprintf(name, size, "MACCENTRALEUROPE");
        return;
    case 10079:
        std::snprintf(name, size, "MACICELAND");
        return;
    case 10081:
        std::snprintf(name, size, "MACTURKISH");
        return;
    case 20127:
        std::snprintf(name, size, "ASCII");
        return;
    case 20932:
    case 51932:
        std::snprintf(name, size, "EUC-JP");
        return;
    case 51949:
        std::snprintf(name, size, "EUC-KR");
        return;
    default:
        break;
    }
    if (number >= 28591 && number <= 28599) {
        std::snprintf(name, size, "ISO-8859-%d", number - 28590);
        return;
    }
    std::snprintf(name, size, "CP%d", number);
}

} // namespace

int CodePageOfCharset(int charset) noexcept
{
    switch (charset) {
    case 0:
        return 1252;
    case 77:
        return 10000;
    case 78:
        return 10001;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
    case 179:
    case 180:
    case 181:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0; // 1 (default) and 2 (symbol) name no page of their own
    }
}

CodePage::CodePage(int number) : number_(number)
{
    for (int byte = 0; byte < 0x80; ++byte)
        singles_[byte] = static_cast<char32_t>(byte);
    if (number == kUtf8) return; // ByteDecoder reads UTF-8 itself
    if (number != kWindowsLatin1) {
        char name[32];
        IconvName(number, name, sizeof name);
        BuildFromIconv(name);
        if (converter_ != nullptr) return;
        number_ = kWindowsLatin1; // a page that iconv does not know reads as the default one
    }
    for (int byte = 0x80; byte < 0x100; ++byte)
        singles_[byte] = byte < 0xA0 ? kWindows1252High[byte - 0x80] : static_cast<char32_t>(byte);
}

CodePage::~CodePage()
{
    if (converter_ != nullptr) iconv_close(static_cast<iconv_t>(converter_));
}

void CodePage::BuildFromIconv(const char* name)
{
    const iconv_t converter = iconv_open("UTF-32LE", name);
    if (converter == reinterpret_cast<iconv_t>(-1)) return;
    converter_ = converter;
    for (int byte = 0x80; byte < 0x100; ++byte) {
        const char single = static_cast<char>(byte);
        bool incomplete = false;
        singles_[byte] = Convert(&single, 1, incomplete);
        leadBytes_[byte] = incomplete;
    }
}

char32_t CodePage::Convert(const char* bytes, std::size_t length, bool& incomplete)
{
    const auto converter = static_cast<iconv_t>(converter_);
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes);
    std::size_t inLeft = length;
    unsigned char out[16];
    char* outPointer = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    const std::size_t result = iconv(converter, &in, &inLeft, &outPointer, &outLeft);
    incomplete = result == static_cast<std::size_t>(-1) && errno == EINVAL;
    // Pages that join a letter with the marks after it (Hebrew's, Vietnamese's) hold the
    // letter back until they are told that the input has ended.
    if (result != static_cast<std::size_t>(-1))
        iconv(converter, nullptr, nullptr, &outPointer, &outLeft);
    if (sizeof out - outLeft < 4) return U'\uFFFD';
    // Some pages decode a byte as a base letter and a combining mark; the base letter is kept.
    return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) |
                                 (static_cast<unsigned>(out[3]) << 24));
}

char32_t CodePage::Pair(unsigned char lead, unsigned char trail)
{
    const auto key = static_cast<std::uint16_t>(lead << 8 | trail);
    if (const auto found = pairs_.find(key); found != pairs_.end()) return found->second;
    char32_t c = U'\uFFFD';
    if (converter_ != nullptr) {
        const char bytes[] = {static_cast<char>(lead), static_cast<char>(trail)};
        bool incomplete = false;
        c = Convert(bytes, 2, incomplete);
    }
    pairs_.emplace(key, c);
    return c;
}

namespace {

// The code pages that documents name and iconv may know; any other number reads as the
// default page, so that a document naming thousands of pages builds no more than these.
bool IsKnownCodePage(int number) noexcept
{
    return number == 437 || (number >= 708 && number <= 720) || number == 737 || number == 775 ||
           (number >= 850 && number <= 869) || number == 874 || number == 932 || number == 936 ||
           number == 949 || number == 950 || (number >= 1250 && number <= 1258) || number == 1361 ||
           (number >= 10000 && number <= 10081) || number == 20127 || number == 20866 ||
           number == 20932 || number == 21866 || (number >= 28591 && number <= 28599) ||
           number == 51932 || number == 51949 || number == kUtf8;
}

} // namespace

CodePage& CodePages::Find(int number)
{
    if (!IsKnownCodePage(number)) number = kWindowsLatin1;
    auto& page = pages_[number];
    if (!page) page = std::make_unique<CodePage>(number);
    return *page;
}

char32_t ByteDecoder::FinishUtf8() noexcept
{
    char32_t c = pending_[0] & (0x7F >> expectedLength_);
    for (int i = 1; i < expectedLength_; ++i)
        c = (c << 6) | (pending_[i] & 0x3F);
    pendingLength_ = 0;
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Overlong forms and surrogates are no characters.
    if (c < kSmallest[expectedLength_] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return U'\uFFFD';
    return c;
}

} // namespace rtf
