#include "Ascii.h"
#include "Utf8.h"
#include "Windows1252.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Windows-1252's 0x80 to 0x9F, written out from the code page's own chart rather than taken
// from the library: a wrong but unique character would survive a round trip unseen.
struct HighByte
{
    unsigned char byte;
    char32_t character;
};

constexpr HighByte kHighBytes[] = {
    {0x80, U'\u20AC'}, // euro sign
    {0x81, 0x0081},    // undefined: the C1 control of the same value
    {0x82, U'\u201A'}, // single low-9 quotation mark
    {0x83, U'\u0192'}, // f with hook
    {0x84, U'\u201E'}, // double low-9 quotation mark
    {0x85, U'\u2026'}, // horizontal ellipsis
    {0x86, U'\u2020'}, // dagger
    {0x87, U'\u2021'}, // double dagger
    {0x88, U'\u02C6'}, // modifier letter circumflex
    {0x89, U'\u2030'}, // per mille sign
    {0x8A, U'\u0160'}, // S with caron
    {0x8B, U'\u2039'}, // single left-pointing angle quotation mark
    {0x8C, U'\u0152'}, // ligature OE
    {0x8D, 0x008D},    // undefined
    {0x8E, U'\u017D'}, // Z with caron
    {0x8F, 0x008F},    // undefined
    {0x90, 0x0090},    // undefined
    {0x91, U'\u2018'}, // left single quotation mark
    {0x92, U'\u2019'}, // right single quotation mark
    {0x93, U'\u201C'}, // left double quotation mark
    {0x94, U'\u201D'}, // right double quotation mark
    {0x95, U'\u2022'}, // bullet
    {0x96, U'\u2013'}, // en dash
    {0x97, U'\u2014'}, // em dash
    {0x98, U'\u02DC'}, // small tilde
    {0x99, U'\u2122'}, // trade mark sign
    {0x9A, U'\u0161'}, // s with caron
    {0x9B, U'\u203A'}, // single right-pointing angle quotation mark
    {0x9C, U'\u0153'}, // ligature oe
    {0x9D, 0x009D},    // undefined
    {0x9E, U'\u017E'}, // z with caron
    {0x9F, U'\u0178'}, // Y with diaeresis
};

TEST(Windows1252, EveryByteFrom0x80To0x9FIsItsOwnCharacter)
{
    ASSERT_EQ(std::size(kHighBytes), 32u);
    for (const auto [byte, character] : kHighBytes) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int(byte));
        EXPECT_EQ(char32_t(windows1252::ToUnicode(byte)), character);
        EXPECT_EQ(windows1252::FromUnicode(character), int(byte));
    }
}

TEST(Windows1252, EveryOtherByteIsTheCharacterOfTheSameValue)
{
    for (int byte = 0; byte < 0x100; ++byte) {
        if (byte >= 0x80 && byte <= 0x9F) continue;
        EXPECT_EQ(char32_t(windows1252::ToUnicode(static_cast<unsigned char>(byte))),
                  char32_t(byte));
        EXPECT_EQ(windows1252::FromUnicode(char32_t(byte)), byte);
    }
}

TEST(Windows1252, CharactersTheCodePageLacksHaveNoByte)
{
    // The C1 controls that the code page replaces, Latin beyond it, U+FFFD, and past the BMP.
    for (const char32_t character : {U'\u0080', U'\u009F', U'\u0100', U'\u017C', U'\u20AD',
                                     U'\uFFFD', U'\U0001F600', char32_t(0xD800)})
        EXPECT_EQ(windows1252::FromUnicode(character), -1) << std::hex << unsigned(character);
}

TEST(Windows1252, TextToAndFromUtf8)
{
    EXPECT_EQ(windows1252::ToUtf8("caf\xE9 \x80\x8E\x81\0z"s), "caf\u00E9 \u20AC\u017D\u0081\0z"s);
    EXPECT_EQ(windows1252::FromUtf8("caf\u00E9 \u20AC\u017D\u0081\0z"s),
              "caf\xE9 \x80\x8E\x81\0z"s);
    // Characters the code page lacks, and each malformed sequence, become "?".
    EXPECT_EQ(windows1252::FromUtf8("\u017C\U0001F600|\xE2\x82|\xC0\xAF|\xFF"), "??|?|??|?");
}

std::string Utf8Of(char32_t character)
{
    std::string out;
    AppendUtf8(out, character);
    return out;
}

TEST(Utf8, Encoding)
{
    struct Case
    {
        char32_t character;
        std::string bytes;
    };
    const Case cases[] = {
        {0x00, "\0"s},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        // No surrogate and nothing past U+10FFFF is written: U+FFFD stands for them.
        {0xD7FF, "\xED\x9F\xBF"},
        {0xD800, "\xEF\xBF\xBD"},
        {0xDBFF, "\xEF\xBF\xBD"},
        {0xDC00, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0xE000, "\xEE\x80\x80"},
        {0x110000, "\xEF\xBF\xBD"},
        {0xFFFFFFFF, "\xEF\xBF\xBD"},
    };
    for (const auto& [character, bytes] : cases)
        EXPECT_EQ(Utf8Of(character), bytes) << "U+" << std::hex << unsigned(character);
}

std::vector<char32_t> Decoded(const std::string& bytes)
{
    std::vector<char32_t> characters;
    DecodeUtf8(bytes, [&characters](char32_t c) { characters.push_back(c); });
    return characters;
}

TEST(Utf8, Decoding)
{
    constexpr char32_t R = kReplacementCharacter;
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<char32_t> characters;
    };
    const Case cases[] = {
        // well formed, each length at its bounds
        {"Empty", "", {}},
        {"Ascii", "a\0z"s, {U'a', 0, U'z'}},
        {"TwoBytes", "\xC2\x80\xDF\xBF", {0x80, 0x7FF}},
        {"ThreeBytes", "\xE0\xA0\x80\xEF\xBF\xBF", {0x800, 0xFFFF}},
        {"FourBytes", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", {0x10000, 0x10FFFF}},
        {"AroundTheSurrogates", "\xED\x9F\xBF\xEE\x80\x80", {0xD7FF, 0xE000}},
        // bytes that begin no sequence: each is one U+FFFD
        {"StrayContinuation", "a\x80z", {U'a', R, U'z'}},
        {"TwoStrayContinuations", "\x80\xBF", {R, R}},
        {"OverlongLeads", "\xC0\xC1", {R, R}},
        {"LeadsPastTheLargest", "\xF5\xFF", {R, R}},
        // a sequence cut short is one U+FFFD, and the byte that cuts it counts on its own
        {"CutByAscii", "\xE2\x82z", {R, U'z'}},
        {"CutByALead", "\xE2\x82\xC3\xA9", {R, 0xE9}},
        {"CutByTheEnd", "a\xF0\x9F\x98", {U'a', R}},
        {"LeadAtTheEnd", "\xC3", {R}},
        // complete in length but no character: one U+FFFD
        {"OverlongThreeBytes", "\xE0\x80\xAF", {R}},
        {"OverlongFourBytes", "\xF0\x80\x80\xAF", {R}},
        {"HighSurrogate", "\xED\xA0\x80", {R}},
        {"LowSurrogate", "\xED\xBF\xBF", {R}},
        {"PastTheLargest", "\xF4\x90\x80\x80", {R}},
        // a sequence completes only when its length is reached; a continuation beyond is stray
        {"ExtraContinuation", "\xC3\xA9\xA9", {0xE9, R}},
    };
    for (const auto& [name, bytes, characters] : cases)
        EXPECT_EQ(Decoded(bytes), characters) << name;
}

TEST(Utf8, DecoderHoldsASequenceUntilItsLastByte)
{
    Utf8Decoder decoder;
    std::vector<char32_t> characters;
    const auto emit = [&characters](char32_t c) { characters.push_back(c); };
    decoder.Feed(0xE2, emit);
    decoder.Feed(0x82, emit);
    EXPECT_TRUE(decoder.HasPending());
    EXPECT_TRUE(characters.empty());
    decoder.Feed(0xAC, emit);
    EXPECT_FALSE(decoder.HasPending());
    EXPECT_EQ(characters, std::vector<char32_t>{0x20AC});
    // Dropping an unfinished sequence emits nothing and says there was one.
    decoder.Feed(0xC3, emit);
    EXPECT_TRUE(decoder.DropPending());
    EXPECT_FALSE(decoder.DropPending());
    decoder.Feed(0xA9, emit);
    EXPECT_EQ(characters, (std::vector<char32_t>{0x20AC, kReplacementCharacter}));
}

} // namespace

// Only ASCII's letters meet their other case: a byte that differs from another by the case
// bit alone is no letter's other case, whatever the two look like.
TEST(Ascii, EqualsIgnoringCase)
{
    struct Case
    {
        const char* name;
        std::string a;
        std::string b;
        bool equal;
    };
    const Case cases[] = {
        {"letters of either case", "HyperLink", "HYPERLINK", true},
        {"the same bytes", "Zapf Dingbats", "Zapf Dingbats", true},
        {"empty", "", "", true},
        {"a prefix is not the name", "Symbo", "Symbol", false},
        {"a longer name is not the name", "Symbols", "Symbol", false},
        {"at sign and grave accent", "@", "`", false},
        {"brackets and braces", "[]", "{}", false},
        {"a zero byte and a space", " CE"s, "\0CE"s, false},
        {"letters beyond ASCII keep their case", "\xC9", "\xE9", false},
        {"digits and their neighbours", "1", "\x11", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ascii::EqualsIgnoringCase(c.a, c.b), c.equal) << c.name;
        EXPECT_EQ(ascii::EqualsIgnoringCase(c.b, c.a), c.equal) << c.name;
    }
}
