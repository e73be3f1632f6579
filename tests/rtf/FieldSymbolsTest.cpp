// A SYMBOL field names its character in its instruction: where the stored result shows
// nothing, the reader shows that character, in the field's face and size, as the reader
// reads that face's text; a result that shows something stays what is shown.

#include "Reader.h"
#include "RecordingSink.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using rtf::testing::RecordingSink;

// Font 1 is Wingdings, font 2 Symbol; "a(" and ")b" stand around each field.
std::string Document(std::string_view field)
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
           "{\\f1\\fnil\\fcharset2 Wingdings;}{\\f2\\froman\\fcharset2 Symbol;}}\\fs20 a(" +
           std::string(field) + ")b}";
}

struct SymbolCase
{
    const char* name;
    std::string_view field;
    std::string_view shown; // between "a(" and ")b"
};

const SymbolCase kSymbolCases[] = {
    // What the stored result shows decides.
    {"EmptyResult",
     "{\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings\" \\\\s 12}{\\fldrslt\\f1\\fs24}}",
     "\u263A"},
    {"ResultOfSpacesOnly", "{\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings\"}{\\fldrslt    }}",
     "\u263A"},
    {"NoResult", "{\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings\"}}", "\u263A"},
    {"ResultOfFormatAndSkippedGroups",
     "{\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings\"}{\\fldrslt {\\*\\bkmkstart m}{\\b }"
     "\\f1\\fs24 {\\*\\bkmkend m}}}",
     "\u263A"},
    {"ResultTextStays", "{\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings\"}{\\fldrslt x}}", "x"},
    {"ResultTextInAGroupStays",
     "{\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings\"}{\\fldrslt {\\b }{\\i x}}}", "x"},
    {"ResultEscapeStays", "{\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings\"}{\\fldrslt \\'41}}",
     "A"},
    {"ResultUnicodeStays",
     "{\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings\"}{\\fldrslt \\u945 ?}}", "\u03B1"},
    {"ResultTabStays", "{\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings\"}{\\fldrslt \\tab}}",
     "\t"},
    {"ResultNamedCharacterStays",
     "{\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings\"}{\\fldrslt \\bullet}}", "\u2022"},
    {"HiddenFieldShowsNothing",
     "{\\v {\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings\"}{\\fldrslt }}}", ""},
    {"HiddenResultShowsNothing",
     "{\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings\"}{\\fldrslt\\v }}", ""},
    {"OtherFieldsShowTheirResultOnly", "{\\field{\\*\\fldinst PAGE}{\\fldrslt }}", ""},
    {"OnlyTheWordSymbolNamesIt", "{\\field{\\*\\fldinst SYMBOLS 74}{\\fldrslt }}", ""},

    // How the number and the face name the character.
    {"HexadecimalNumber", "{\\field{\\*\\fldinst symbol 0x4a \\\\f Wingdings}{\\fldrslt }}",
     "\u263A"},
    {"SymbolFace", "{\\field{\\*\\fldinst SYMBOL 97 \\\\f \"Symbol\"}{\\fldrslt }}", "\u03B1"},
    {"NoFaceIsTheTextsFace", "{\\f1 {\\field{\\*\\fldinst SYMBOL 74}{\\fldrslt }}}", "\u263A"},
    {"ByteOfTheCodePage", "{\\field{\\*\\fldinst SYMBOL 233}{\\fldrslt }}", "\u00E9"},
    {"UnicodeNumber", "{\\field{\\*\\fldinst SYMBOL 945 \\\\u}{\\fldrslt }}", "\u03B1"},
    {"PrivateUseCodeOfASymbolFace",
     "{\\field{\\*\\fldinst SYMBOL 61514 \\\\f \"Wingdings\" \\\\u}{\\fldrslt }}", "\u263A"},
    {"ShiftJisNumber", "{\\field{\\*\\fldinst SYMBOL 33440 \\\\j}{\\fldrslt }}", "\u3042"},

    // Instructions that name no character show nothing, and cost nothing.
    {"NumberPastUnicode", "{\\field{\\*\\fldinst SYMBOL 99999999999999999999}{\\fldrslt }}", ""},
    {"NoNumber", "{\\field{\\*\\fldinst SYMBOL \\\\f \"Wingdings\"}{\\fldrslt }}", ""},
    {"NumberWithJunk", "{\\field{\\*\\fldinst SYMBOL 74x}{\\fldrslt }}", ""},
    {"ControlCharacter", "{\\field{\\*\\fldinst SYMBOL 7}{\\fldrslt }}", ""},
    {"Surrogate", "{\\field{\\*\\fldinst SYMBOL 55357 \\\\u}{\\fldrslt }}", ""},
    // A face without its closing quote takes the rest: no face of signs, the byte's letter.
    {"FaceWithoutClosingQuote",
     "{\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings \\\\s 12}{\\fldrslt }}", "J"},
};

void PrintTo(const SymbolCase& c, std::ostream* out)
{
    *out << c.name;
}

class FieldSymbols : public ::testing::TestWithParam<SymbolCase>
{
};

TEST_P(FieldSymbols, ShowTheNamedCharacterWhereTheResultShowsNothing)
{
    RecordingSink sink;
    ASSERT_TRUE(rtf::ReadRtf(Document(GetParam().field), sink));
    EXPECT_EQ(sink.PlainText(), "a(" + std::string(GetParam().shown) + ")b");
}

INSTANTIATE_TEST_SUITE_P(Table, FieldSymbols, ::testing::ValuesIn(kSymbolCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The symbol is set in the instruction's face and size; the text after it is back in its own.
TEST(FieldSymbolFormat, FaceAndSizeOfTheInstruction)
{
    RecordingSink sink;
    ASSERT_TRUE(rtf::ReadRtf(
        Document("{\\field{\\*\\fldinst SYMBOL 74 \\\\f \"Wingdings\" \\\\s 10.5}{\\fldrslt }}"),
        sink));
    const rtf::testing::Event* symbol = sink.RunContaining("\u263A");
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->font, "Wingdings");
    EXPECT_EQ(symbol->character.fontSizeHalfPoints, 21);
    EXPECT_TRUE(symbol->character.symbolCharset);
    const rtf::testing::Event* after = sink.RunContaining(")b");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->font, "Times New Roman");
    EXPECT_EQ(after->character.fontSizeHalfPoints, 20);
}

TEST(FieldSymbolFormat, WithoutFaceOrSizeTheTextsOwn)
{
    RecordingSink sink;
    ASSERT_TRUE(
        rtf::ReadRtf(Document("{\\b {\\field{\\*\\fldinst SYMBOL 65}{\\fldrslt }}}"), sink));
    const rtf::testing::Event* symbol = sink.RunContaining("A");
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->font, "Times New Roman");
    EXPECT_EQ(symbol->character.fontSizeHalfPoints, 20);
    EXPECT_TRUE(symbol->character.bold);
}

} // namespace
