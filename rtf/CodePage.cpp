#include "CodePage.h"

#include "Windows1252.h"

#include <cerrno>
#include <iconv.h>
#include <string>

namespace rtf {
namespace {

// iconv's name for a Windows code page number.
std::string IconvName(int number)
{
    switch (number) {
    case kMacRoman:
        return "MACINTOSH";
    case 10001:
        return "SHIFT_JIS";
    case 10006:
        return "MACGREEK";
    case 10007:
        return "MACCYRILLIC";
    case 10029:
        return "MACCENTRALEUROPE";
    case 10079:
        return "MACICELAND";
    case 10081:
        return "MACTURKISH";
    case 20127:
        return "ASCII";
    case 20932:
    case 51932:
        return "EUC-JP";
    case 51949:
        return "EUC-KR";
    default:
        break;
    }
    if (number >= 28591 && number <= 28599) return "ISO-8859-" + std::to_string(number - 28590);
    return "CP" + std::to_string(number);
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
        BuildFromIconv(IconvName(number).c_str());
        if (converter_ != nullptr) return;
        number_ = kWindowsLatin1; // a page that iconv does not know reads as the default one
    }
    for (int byte = 0x80; byte < 0x100; ++byte)
        singles_[byte] = windows1252::ToUnicode(static_cast<unsigned char>(byte));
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
    if (sizeof out - outLeft < 4) return kReplacementCharacter;
    // Some pages decode a byte as a base letter and a combining mark; the base letter is kept.
    return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) |
                                 (static_cast<unsigned>(out[3]) << 24));
}

char32_t CodePage::Pair(unsigned char lead, unsigned char trail)
{
    const auto key = static_cast<std::uint16_t>(lead << 8 | trail);
    if (const auto found = pairs_.find(key); found != pairs_.end()) return found->second;
    char32_t c = kReplacementCharacter;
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

} // namespace rtf
