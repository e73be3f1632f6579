// The reader's syntax and character rules, one table: each row a small document and the
// text that the sink receives ("\n" a paragraph end, "\v" a line break, "\t" a tab).

#include "Reader.h"
#include "RecordingSink.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using rtf::testing::RecordingSink;

struct Case
{
    const char* name;
    std::string_view rtf;
    std::string_view text;
};

// Builds documents with bytes that a C++ literal cannot hold plainly.
constexpr std::string_view operator""_bytes(const char* bytes, std::size_t size)
{
    return {bytes, size};
}

const Case kCases[] = {
    // The start and the end
    {"EmptyDocument", "{\\rtf1}", ""},
    {"LastParEndsTheLastParagraph", "{\\rtf1 a\\par}", "a"},
    {"TwoParsLeaveAnEmptyLastParagraph", "{\\rtf1 a\\par\\par}", "a\n"},
    {"LeadingWhiteSpace", " \r\n{\\rtf1 a}", "a"},
    {"TextAfterTheClosingBraceIsNotRead", "{\\rtf1 a}b", "a"},
    {"Utf8Rtf", "{\\urtf1 caf\xC3\xA9 \\'e2\\'82\\'ac}", "caf\xC3\xA9 \xE2\x82\xAC"},

    // Control words, symbols and their delimiters
    {"DelimitingSpaceIsConsumed", "{\\rtf1 \\b bold\\b0  two}", "bold two"},
    {"ParameterEndsAWord", "{\\rtf1 \\fs20x}", "x"},
    {"HyphenNotFollowedByDigitIsText", "{\\rtf1 \\b- x}", "- x"},
    {"UnknownWordsAreIgnored", "{\\rtf1 \\foo \\bar12 x}", "x"},
    {"WordLongerThan32LettersIsIgnoredWhole",
     "{\\rtf1 \\abcdefghijklmnopqrstuvwxyzabcdefghijklmnop x}", "x"},
    {"ParameterLongerThan10DigitsIsIgnoredWhole", "{\\rtf1 \\fs123456789012345 x}", "x"},
    {"EscapedBackslashAndBraces", "{\\rtf1 \\\\ \\{ \\}}", "\\ { }"},
    {"BareLineEndsAreIgnored", "{\\rtf1 a\r\nb\rc\nd}", "abcd"},
    {"BackslashLineEndIsAParagraph", "{\\rtf1 a\\\r\nb\\\nc}", "a\nb\nc"},
    {"BrokenEscapeIsDropped", "{\\rtf1 a\\'zzb}", "azzb"},
    {"ControlCharactersAreNotText",
     "{\\rtf1 a\x01\x7F"
     "b}",
     "a\x7F"
     "b"},
    {"RawTabIsATab", "{\\rtf1 a\tb}", "a\tb"},

    // Breaks
    {"LineTabPar", "{\\rtf1 a\\line b\\tab c\\par d}", "a\vb\tc\nd"},
    {"PageAndSectEndParagraphs", "{\\rtf1 a\\page b\\sect c}", "a\nb\nc"},
    // A row's definition makes a table of what follows, with or without \intbl.
    {"TableCellsAndRows", "{\\rtf1 \\trowd\\cellx100\\cellx200 a\\cell b\\cell\\row c}", "a|b\nc"},
    // Outside tables, a cell's end is a tab and a row's a paragraph's end.
    {"CellOutsideTablesIsATab", "{\\rtf1 a\\nestcell b\\cell c\\row d}", "a\tb\tc\nd"},

    // Destinations
    {"FontColourAndStyleTablesAreNotShown",
     "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s0 "
     "Normal;}}x}",
     "x"},
    {"FontTableWithoutClosingBraceEndsAtTheText", "{\\rtf1{\\fonttbl{\\f0 Verdana;}\\pard a\\par}}",
     "a"},
    {"InfoHeaderFooterAnnotationAreSkipped",
     "{\\rtf1{\\info{\\title T}}{\\header H}{\\footer F}a{\\*\\annotation A}b}", "ab"},
    {"UnknownStarredDestinationIsSkipped", "{\\rtf1 a{\\*\\unknown{x}y}b}", "ab"},
    {"KnownStarredDestinationIsRead", "{\\rtf1 a{\\*\\shppict{\\pict 0102}}b}", "a*b"},
    // The picture's own properties say nothing of whether it shows, a shape type of 0 neither.
    {"ShapePictureWithPicturePropertiesIsShown",
     "{\\rtf1 a{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn shapeType}{\\sv 0}}}"
     "\\pngblip 0102}}b}",
     "a*b"},
    {"PictureDataIsNeverShown", "{\\rtf1 a{\\pict\\pngblip 89504e47{\\*\\blipuid 01}}b}", "a*b"},
    {"PictureInHiddenTextIsNotShown", "{\\rtf1 a{\\v {\\pict\\pngblip 89504e47}}b}", "ab"},
    {"OnlyOneOfShapePictureAndItsFallback",
     "{\\rtf1 {\\*\\shppict{\\pict 00}}{\\nonshppict{\\pict 11}}x}", "*x"},
    {"FieldShowsItsResultOnly", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt link}}}",
     "<link>"},
    {"FieldWithoutResultShowsNothing", "{\\rtf1 a{\\field{\\*\\fldinst PAGE}}b}", "ab"},
    {"BareFieldInstructionIsNotShown", "{\\rtf1 {\\field{\\fldinst PAGE}{\\fldrslt 3}}}", "3"},
    {"ObjectShowsItsResult",
     "{\\rtf1 {\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}{\\result r}}}", "r"},
    {"ShapeShowsItsTextNotItsProperties",
     "{\\rtf1 {\\shp{\\*\\shpinst{\\sp{\\sn fill}{\\sv 1}}{\\shptxt box}}{\\shprslt box}}}", "box"},
    {"ListMarkerShownOnceDefinitionsNot",
     "{\\rtf1{\\*\\listtable{\\list{\\listlevel{\\leveltext \\'01\\'b7;}}}}{\\listtext "
     "1.\\tab}a\\par"
     "{\\pntext 2.\\tab}{\\*\\pn\\pnlvlbody{\\pntxta .}}b}",
     "1.\ta\n2.\tb"},
    {"HiddenTextIsNotShown", "{\\rtf1 a{\\v hidden\\par}b\\v c\\v0 d}", "abd"},
    {"PlainEndsHiddenText", "{\\rtf1 \\v a\\plain b}", "b"},
    // A nested group with no words of its own takes what its parent group has.
    {"NestedGroupInheritsHiddenText", "{\\rtf1 a\\v b{c}d\\v0 e}", "ae"},
    {"NestedGroupInheritsASkippedDestination", "{\\rtf1 a{\\header b{c}d}e}", "ae"},
    {"NestedGroupInheritsTheUnicodeSkipCount", "{\\rtf1\\uc2 {\\u233??x}}", "\xC3\xA9x"},

    // Binary blocks
    {"BinSkipsExactlyItsBytes", "{\\rtf1 a{\\pict\\bin4 }{\\}b}c}", "a*c"},
    {"BinInTextShowsNothing", "{\\rtf1 a\\bin3 xyzb}", "ab"},

    // Code pages
    {"HexInWindows1252", "{\\rtf1\\ansi caf\\'e9 \\'80\\'93}",
     "caf\xC3\xA9 \xE2\x82\xAC\xE2\x80\x9C"},
    {"RawHighBytesInWindows1252", "{\\rtf1\\ansi caf\xE9}", "caf\xC3\xA9"},
    {"AnsiCodePage1251", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0}", "\xD0\x9F\xD1\x80"},
    {"MacCodePage", "{\\rtf1\\mac \\'8e}", "\xC3\xA9"},
    {"FontCharsetOverridesTheDocument",
     "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}\\'e9\\f1\\'e9}",
     "\xC3\xA9\xD0\xB9"},
    {"FontTableAfterSomeTextStillApplies",
     "{\\rtf1\\deff0 a{\\fonttbl{\\f0\\fcharset204 Cyr;}}\\'e9}", "a\xD0\xB9"},
    {"FontCodePageOverridesItsCharset", "{\\rtf1{\\fonttbl{\\f1\\fcharset0\\cpg1253 G;}}\\f1\\'e1}",
     "\xCE\xB1"},
    {"FontCodePageBeforeItsCharsetStillOverridesIt",
     "{\\rtf1{\\fonttbl{\\f1\\cpg1253\\fcharset0 G;}}\\f1\\'e1}", "\xCE\xB1"},
    {"ShiftJisEscapedPair", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'83\\'5c}",
     "\xE3\x81\x82\xE3\x82\xBD"},
    {"ShiftJisRawPairWithBackslashTrail", "{\\rtf1\\ansi\\ansicpg932 \x83\\x}", "\xE3\x82\xBDx"},
    {"ShiftJisRawLeadEscapedTrail", "{\\rtf1\\ansi\\ansicpg932 \x82\\'a0}", "\xE3\x81\x82"},
    {"Gbk", "{\\rtf1{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 \\'d6\\'d0\\'ce\\'c4}",
     "\xE4\xB8\xAD\xE6\x96\x87"},
    {"Big5", "{\\rtf1\\ansi\\ansicpg950 \\'a4\\'a4}", "\xE4\xB8\xAD"},
    {"Korean", "{\\rtf1\\ansi\\ansicpg949 \\'c7\\'d1}", "\xED\x95\x9C"},
    {"LeadByteWithoutTrail", "{\\rtf1\\ansi\\ansicpg932 a\\'82\\par b}", "a\xEF\xBF\xBD\nb"},

    // Unicode
    {"UnicodeSkipsOneFallback", "{\\rtf1 \\u233?x}", "\xC3\xA9x"},
    {"UnicodeNegative", "{\\rtf1 \\u-3913?}", "\xEF\x82\xB7"},
    {"UcZeroSkipsNothing", "{\\rtf1\\uc0 \\u233 x}", "\xC3\xA9x"},
    {"UcTwoSkipsEscapes", "{\\rtf1\\uc2 \\u12354\\'82\\'a0x}", "\xE3\x81\x82x"},
    {"FallbackControlWordCountsAsOne", "{\\rtf1 \\u233\\emdash x}", "\xC3\xA9x"},
    {"FallbackBinCountsAsOne", "{\\rtf1 \\u233\\bin2 ??x}", "\xC3\xA9x"},
    {"BraceEndsTheFallback", "{\\rtf1\\uc3 {\\u233}xy}", "\xC3\xA9xy"},
    {"UcIsScopedToItsGroup", "{\\rtf1 {\\uc2 \\u233??}\\u233??}", "\xC3\xA9\xC3\xA9?"},
    {"SurrogatePairJoined", "{\\rtf1 \\u-10179?\\u-8704?}", "\xF0\x9F\x98\x80"},
    // As macOS writes them: no fallback after the high half, the pair's after the low.
    {"SurrogatePairWithOneFallback", "{\\rtf1\\uc1 \\u55357 \\u56835 ?x}", "\xF0\x9F\x98\x83x"},
    {"UnpairedSurrogates", "{\\rtf1 \\u-10179?x\\u-8704?}", "\xEF\xBF\xBDx\xEF\xBF\xBD"},
    {"UprShowsItsUnicodePart", "{\\rtf1 {\\upr{ansi}{\\*\\ud{\\u945?}}}}", "\xCE\xB1"},
    {"NamedCharacters",
     "{\\rtf1 "
     "\\~\\-\\_"
     "\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\emspace\\enspace\\qmspace"
     "\\zwj\\zwnj\\ltrmark\\rtlmark}",
     "\xC2\xA0\xC2\xAD\xE2\x80\x91\xE2\x80\x94\xE2\x80\x93\xE2\x80\xA2\xE2\x80\x98\xE2\x80\x99\xE2"
     "\x80\x9C\xE2\x80\x9D"
     "\xE2\x80\x83\xE2\x80\x82\xE2\x80\x85\xE2\x80\x8D\xE2\x80\x8C\xE2\x80\x8E\xE2\x80\x8F"},
    {"SymbolFontBytesAndPrivateUse",
     "{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}\\f1 a\\'b7\\u-3913?}",
     "\xCE\xB1\xE2\x80\xA2\xE2\x80\xA2"},
    {"PrivateUseOutsideSymbolFontUnchanged", "{\\rtf1{\\fonttbl{\\f1 Arial;}}\\f1\\u-3913?}",
     "\xEF\x82\xB7"},
    // Zapf Dingbats: bytes raw and escaped, the private-use codes, the codes taken from
    // outside the Dingbats block, a byte that draws nothing, and a code past the font's.
    {"ZapfDingbatsBytesAndPrivateUse",
     "{\\rtf1{\\fonttbl{\\f1\\fnil\\fcharset2 ZapfDingbats;}}\\f1 "
     "A4\\'48\\u-3979?\\'ac\\'fe\\'ff\\u-3840?}",
     "\xE2\x9C\xA1\xE2\x9C\x94\xE2\x98\x85\xE2\x97\x86\xE2\x91\xA0\xE2\x9E\xBE\xEF\xBF\xBD\xEF\x84"
     "\x80"},
    {"ZapfDingbatsUnderItsOtherNames",
     "{\\rtf1{\\fonttbl{\\f1 zapf dingbats;}{\\f2 ITC Zapf Dingbats;}}\\f1 n{\\f2 n}}",
     "\xE2\x96\xA0\xE2\x96\xA0"},
    {"WingdingsBulletsAndChecks",
     "{\\rtf1{\\fonttbl{\\f1\\fcharset2 Wingdings;}}\\f1 l\\'a7\\u-3844?}",
     "\xE2\x97\x8F\xE2\x96\xAA\xE2\x9C\x93"},
    // A Chinese writer's list: its fonts of signs in the GB2312 charset, whose lead bytes
    // the bullets' bytes are. Each item shows one bullet, never a replacement character.
    {"ListBulletsInFontsOfADoubleByteCharset",
     "{\\rtf1{\\fonttbl{\\f1\\fnil\\fcharset134 Symbol;}{\\f2\\fnil\\fcharset134 Wingdings;}"
     "{\\f3\\fnil\\fcharset134 Unknown Dings;}}"
     "{\\listtext\\f1 \\'b7\\tab}a\\par{\\listtext\\f2 \\'a7\\tab}b\\par{\\pntext\\f3 "
     "\\'a7\\tab}c}",
     "\xE2\x80\xA2\ta\n\xE2\x96\xAA\tb\n\xE2\x80\xA2\tc"},
    {"NulInsideIsDropped", "{\\rtf1 a\0b}"_bytes, "ab"},
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class ReaderRules : public ::testing::TestWithParam<Case>
{
};

TEST_P(ReaderRules, ReportsTheText)
{
    RecordingSink sink;
    ASSERT_TRUE(rtf::ReadRtf(GetParam().rtf, sink));
    EXPECT_EQ(sink.PlainText(), GetParam().text);
    ASSERT_FALSE(sink.Events().empty());
    EXPECT_EQ(sink.Events().back().kind, rtf::testing::Event::Kind::DocumentEnd);
}

INSTANTIATE_TEST_SUITE_P(Table, ReaderRules, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Format words: each row is a document whose text is "x" and the change it makes to the
// default format of that text (or of the paragraph that holds it).
struct FormatCase
{
    const char* name;
    std::string_view rtf;
    void (*expect)(rtf::CharacterFormat&, rtf::ParagraphFormat&);
};

using rtf::Alignment;
using rtf::CharacterFormat;
using rtf::Color;
using rtf::ParagraphFormat;
using rtf::TabStop;

const FormatCase kFormatCases[] = {
    // Character format
    {"BoldItalicStrike", "{\\rtf1 \\b\\i\\strike x}",
     [](CharacterFormat& c, ParagraphFormat&) { c.bold = c.italic = c.strikeThrough = true; }},
    {"ZeroParameterTurnsOff", "{\\rtf1 \\b\\i\\b0\\i0 x}",
     [](CharacterFormat&, ParagraphFormat&) {}},
    {"UnderlineKinds", "{\\rtf1 \\uldb x}",
     [](CharacterFormat& c, ParagraphFormat&) { c.underline = rtf::Underline::Double; }},
    {"UnderlineWave", "{\\rtf1 \\ulwave x}",
     [](CharacterFormat& c, ParagraphFormat&) { c.underline = rtf::Underline::Wave; }},
    {"UlnoneEndsAnyUnderline", "{\\rtf1 \\ulth\\ulnone x}",
     [](CharacterFormat&, ParagraphFormat&) {}},
    {"SuperscriptAndNoSuperSub", "{\\rtf1 \\super\\nosupersub\\sub x}",
     [](CharacterFormat& c, ParagraphFormat&) {
         c.verticalPosition = rtf::VerticalPosition::Subscript;
     }},
    {"UpAndDown", "{\\rtf1 \\up4\\dn x}",
     [](CharacterFormat& c, ParagraphFormat&) { c.baselineOffsetHalfPoints = -6; }},
    {"Capitals", "{\\rtf1 \\caps\\scaps x}",
     [](CharacterFormat& c, ParagraphFormat&) { c.capitals = rtf::Capitals::Small; }},
    // \caps0 leaves small capitals on, as \scaps0 leaves capitals.
    {"CapsOffLeavesSmallCapitals", "{\\rtf1 \\scaps\\caps0 x}",
     [](CharacterFormat& c, ParagraphFormat&) { c.capitals = rtf::Capitals::Small; }},
    {"SmallCapsOffLeavesCapitals", "{\\rtf1 \\caps\\scaps0 x}",
     [](CharacterFormat& c, ParagraphFormat&) { c.capitals = rtf::Capitals::All; }},
    {"DoubleStrike", "{\\rtf1 \\striked1 x}",
     [](CharacterFormat& c, ParagraphFormat&) { c.doubleStrikeThrough = true; }},
    {"EffectOffLeavesAnother", "{\\rtf1 \\outl\\impr\\outl0 x}",
     [](CharacterFormat& c, ParagraphFormat&) { c.effect = rtf::TextEffect::Engraved; }},
    {"ExpandInQuarterPoints", "{\\rtf1 \\expnd-4 x}",
     [](CharacterFormat& c, ParagraphFormat&) { c.letterSpacingTwips = -20; }},
    {"ExpandInTwipsAndKerning", "{\\rtf1 \\expnd4\\expndtw30\\kerning28 x}",
     [](CharacterFormat& c, ParagraphFormat&) {
         c.letterSpacingTwips = 30;
         c.kerningHalfPoints = 28;
     }},
    {"FontSizeClamped", "{\\rtf1 \\fs999999 x}",
     [](CharacterFormat& c, ParagraphFormat&) { c.fontSizeHalfPoints = 3276; }},
    {"FontSizeBelowOnePointRaised", "{\\rtf1 \\fs1 x}",
     [](CharacterFormat& c, ParagraphFormat&) { c.fontSizeHalfPoints = 2; }},
    {"FontSizeZeroIsTheDefault", "{\\rtf1 \\fs40\\fs0 x}",
     [](CharacterFormat&, ParagraphFormat&) {}},
    {"ColoursByIndex",
     "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;\\red4\\green5\\blue6;}\\cf1\\highlight2 x}",
     [](CharacterFormat& c, ParagraphFormat&) {
         c.textColor = Color{1, 2, 3};
         c.backgroundColor = Color{4, 5, 6};
     }},
    {"ChcbpatAndCbAreBackgrounds", "{\\rtf1{\\colortbl;\\red9\\green9\\blue9;}\\cb1\\chcbpat0 x}",
     [](CharacterFormat&, ParagraphFormat&) {}},
    {"ColourOutOfTheTableIsNone", "{\\rtf1{\\colortbl;\\red9\\green9\\blue9;}\\cf7 x}",
     [](CharacterFormat&, ParagraphFormat&) {}},
    {"PlainResets", "{\\rtf1 \\b\\ul\\fs40\\super\\plain x}",
     [](CharacterFormat&, ParagraphFormat&) {}},
    // The font table's kind and pitch of a face; the last kind word wins (Word writes \\fbidi
    // first).
    {"FontKindAndFixedPitch", "{\\rtf1{\\fonttbl{\\f1\\fmodern\\fprq1 Menlo;}}\\f1 x}",
     [](CharacterFormat& c, ParagraphFormat&) {
         c.fontFamily = "Menlo";
         c.fontKind = rtf::FontKind::Modern;
         c.fixedPitch = true;
     }},
    {"FontKindLastWordWinsAndVariablePitch",
     "{\\rtf1{\\fonttbl{\\f1\\fbidi \\froman\\fprq2 Times New Roman;}}\\f1 x}",
     [](CharacterFormat& c, ParagraphFormat&) {
         c.fontFamily = "Times New Roman";
         c.fontKind = rtf::FontKind::Roman;
     }},
    {"GroupEndRestores", "{\\rtf1 \\b{\\i\\b0 y}x}",
     [](CharacterFormat& c, ParagraphFormat&) { c.bold = true; }},
    // A nested group with no words of its own takes every format of its parent group.
    {"NestedGroupInheritsTheCharacterFormat",
     "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;\\red4\\green5\\blue6;}"
     "\\b\\i\\strike\\ulw\\super\\up2\\caps\\fs40\\cf1\\highlight2{{x}}}",
     [](CharacterFormat& c, ParagraphFormat&) {
         c.bold = c.italic = c.strikeThrough = true;
         c.underline = rtf::Underline::Words;
         c.verticalPosition = rtf::VerticalPosition::Superscript;
         c.baselineOffsetHalfPoints = 2;
         c.capitals = rtf::Capitals::All;
         c.fontSizeHalfPoints = 40;
         c.textColor = Color{1, 2, 3};
         c.backgroundColor = Color{4, 5, 6};
     }},
    {"NestedGroupInheritsTheFont",
     "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fmodern\\fprq1 Menlo;}}\\f1{x}}",
     [](CharacterFormat& c, ParagraphFormat&) {
         c.fontFamily = "Menlo";
         c.fontKind = rtf::FontKind::Modern;
         c.fixedPitch = true;
     }},
    // The paragraph ends inside the nested group, so that it carries the group's own format.
    {"NestedGroupInheritsTheParagraphFormat",
     "{\\rtf1 \\qc\\li100\\ri200\\fi-50\\sb60\\sa120\\sl360\\slmult1\\tx300{x\\par}}",
     [](CharacterFormat&, ParagraphFormat& p) {
         p.alignment = Alignment::Center;
         p.leftIndentTwips = 100;
         p.rightIndentTwips = 200;
         p.firstLineIndentTwips = -50;
         p.spaceBeforeTwips = 60;
         p.spaceAfterTwips = 120;
         p.lineSpacingTwips = 360;
         p.lineSpacingMultiple = true;
         p.tabStops = {{300, TabStop::Kind::Left}};
     }},
    {"NestedGroupInheritsTheKindOfTheNextTabStop", "{\\rtf1 \\tqr{\\tx200 x\\par}}",
     [](CharacterFormat&, ParagraphFormat& p) {
         p.tabStops = {{200, TabStop::Kind::Right}};
     }},

    // Paragraph format
    {"AlignmentAndIndents", "{\\rtf1 \\qr\\li100\\ri200\\fi-50 x}",
     [](CharacterFormat&, ParagraphFormat& p) {
         p.alignment = Alignment::Right;
         p.leftIndentTwips = 100;
         p.rightIndentTwips = 200;
         p.firstLineIndentTwips = -50;
     }},
    {"SpacingExactLines", "{\\rtf1 \\sb60\\sa120\\sl-300 x}",
     [](CharacterFormat&, ParagraphFormat& p) {
         p.spaceBeforeTwips = 60;
         p.spaceAfterTwips = 120;
         p.lineSpacingTwips = -300;
     }},
    {"TabStopKinds", "{\\rtf1 \\tx100\\tqr\\tx200\\tqc\\tx300\\tqdec\\tx400 x}",
     [](CharacterFormat&, ParagraphFormat& p) {
         p.tabStops = {{100, TabStop::Kind::Left},
                       {200, TabStop::Kind::Right},
                       {300, TabStop::Kind::Center},
                       {400, TabStop::Kind::Decimal}};
     }},
    // A leader belongs to the next stop only, the last leader word before it winning; \pard
    // drops one that no stop took.
    {"TabLeaderDroppedByPard",
     "{\\rtf1 \\tldot\\tx100\\tqr\\tlth\\tx200\\tx300\\tlul\\tlhyph\\tx400\\tleq\\pard\\tx500 x}",
     [](CharacterFormat&, ParagraphFormat& p) {
         p.tabStops = {{500, TabStop::Kind::Left}};
     }},
    {"TabLeaderKinds", "{\\rtf1 \\tldot\\tx100\\tqr\\tlth\\tx200\\tx300\\tlul\\tlhyph\\tx400 x}",
     [](CharacterFormat&, ParagraphFormat& p) {
         p.tabStops = {{100, TabStop::Kind::Left, TabStop::Leader::Dots},
                       {200, TabStop::Kind::Right, TabStop::Leader::ThickLine},
                       {300, TabStop::Kind::Left},
                       {400, TabStop::Kind::Left, TabStop::Leader::Hyphens}};
     }},
    {"PardResets", "{\\rtf1 \\qc\\li100\\tx100\\sl360\\slmult1\\pard x}",
     [](CharacterFormat&, ParagraphFormat&) {}},
    // Fill and pattern colours, and each border's style, width, colour and spacing.
    {"ShadingAndBox",
     "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;\\red4\\green5\\blue6;}\\cbpat1\\cfpat2\\shading2500"
     "\\box\\brdrs\\brdrw20\\brsp80\\brdrcf2\\brdrb\\brdrdb x}",
     [](CharacterFormat&, ParagraphFormat& p) {
         p.shading = {Color{1, 2, 3}, Color{4, 5, 6}, 2500};
         const rtf::Border single{rtf::BorderStyle::Single, 20, 80, Color{4, 5, 6}};
         p.borders = {single, single, single, single, {}};
         p.borders.bottom.style = rtf::BorderStyle::Double;
     }},
    // The border between paragraphs is a side of its own, which a box leaves out; a shadow
    // is of a line, single where the side names no other.
    {"BetweenBorderAndShadow",
     "{\\rtf1 \\box\\brdrth\\brdrbtw\\brdrdot\\brdrw15\\brdrr\\brdrsh\\brdrb\\brdrsh\\brdrdb x}",
     [](CharacterFormat&, ParagraphFormat& p) {
         p.borders.top.style = p.borders.left.style = rtf::BorderStyle::Thick;
         p.borders.right = {rtf::BorderStyle::Thick, 0, 0, std::nullopt, true};
         p.borders.bottom = {rtf::BorderStyle::Double, 0, 0, std::nullopt, true};
         p.borders.between = {rtf::BorderStyle::Dotted, 15, 0, std::nullopt, false};
     }},
    // A cell's border words come between the paragraph's and change none of them.
    {"SidesTakeTheirOwnBorderWords",
     "{\\rtf1 \\brdrt\\brdrdash\\brdrw10\\clbrdrl\\brdrth\\brdrl\\brdrdot\\shading99999 x}",
     [](CharacterFormat&, ParagraphFormat& p) {
         p.borders.top.style = rtf::BorderStyle::Dashed;
         p.borders.top.widthTwips = 10;
         p.borders.left.style = rtf::BorderStyle::Dotted;
         p.shading.patternHundredths = 10000;
     }},
    {"PardEndsBordersAndShading", "{\\rtf1 \\cbpat0\\shading100\\box\\brdrs\\pard\\brdrw5 x}",
     [](CharacterFormat&, ParagraphFormat&) {}},
    // A level's alignment comes through the override that the paragraph names, whichever
    // order the override gives its words in; the level's own indents stay in the table.
    {"ListLevelAlignment",
     "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\leveljc0\\fi-360}{\\listlevel\\leveljc2\\li999}"
     "{\\listlevel\\leveljc1}\\listid9}}{\\*\\listoverridetable{\\listoverride\\ls4\\listid9}}"
     "\\s2\\contextualspace\\ilvl2\\ls4 x}",
     [](CharacterFormat&, ParagraphFormat& p) {
         p.listMarkAlignment = Alignment::Center;
         p.style = 2;
         p.contextualSpacing = true;
     }},
    {"ListOfNoOverrideIsLeftAligned",
     "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\leveljc2}\\listid9}}\\ls1 x\\par\\pard\\ilvl1 y}",
     [](CharacterFormat&, ParagraphFormat&) {}},
    {"IndentsClamped", "{\\rtf1 \\li2147483647\\fi-2147483648 x}",
     [](CharacterFormat&, ParagraphFormat& p) {
         p.leftIndentTwips = 31680;
         p.firstLineIndentTwips = -31680;
     }},
};

void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.name;
}

class FormatRules : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatRules, ReportsTheFormat)
{
    RecordingSink sink;
    ASSERT_TRUE(rtf::ReadRtf(GetParam().rtf, sink));
    CharacterFormat character;
    ParagraphFormat paragraph;
    GetParam().expect(character, paragraph);
    const rtf::testing::Event* run = sink.RunContaining("x");
    ASSERT_NE(run, nullptr);
    // The run's face name is kept apart from its format, whose storage has gone.
    EXPECT_EQ(run->font, character.fontFamily);
    character.fontFamily = {};
    EXPECT_EQ(run->character, character);
    const ParagraphFormat* shown = sink.ParagraphContaining("x");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(*shown, paragraph);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatRules, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each font charset that names a code page: one character of that page which the pages
// nearest to it (Windows-1252 and its neighbours) would read otherwise.
struct CharsetCase
{
    int charset;
    std::string_view escapes;
    std::string_view text;
};

const CharsetCase kCharsetCases[] = {
    {0, "\\'f0", "\xC3\xB0"},            // Windows-1252
    {1, "\\'e9", "\xD0\xB9"},            // the document's page (here 1251)
    {77, "\\'8e", "\xC3\xA9"},           // Mac Roman
    {78, "\\'81\\'60", "\xE3\x80\x9C"},  // Shift JIS, not its Windows form
    {128, "\\'81\\'60", "\xEF\xBD\x9E"}, // Windows-932
    {129, "\\'c7\\'d1", "\xED\x95\x9C"}, // Windows-949
    {130, "\\'88\\'61", "\xEA\xB0\x80"}, // Johab
    {134, "\\'d6\\'d0", "\xE4\xB8\xAD"}, // GBK
    {136, "\\'a4\\'a4", "\xE4\xB8\xAD"}, // Big5
    {161, "\\'e1", "\xCE\xB1"},          // Greek
    {162, "\\'f0", "\xC4\x9F"},          // Turkish
    {163, "\\'fd", "\xC6\xB0"},          // Vietnamese
    {177, "\\'e0", "\xD7\x90"},          // Hebrew
    {178, "\\'c7", "\xD8\xA7"},          // Arabic, under each of its four charsets
    {179, "\\'c7", "\xD8\xA7"},
    {180, "\\'c7", "\xD8\xA7"},
    {181, "\\'c7", "\xD8\xA7"},
    {186, "\\'f8", "\xC5\xB3"},     // Baltic
    {204, "\\'e9", "\xD0\xB9"},     // Cyrillic
    {222, "\\'a1", "\xE0\xB8\x81"}, // Thai
    {238, "\\'f8", "\xC5\x99"},     // Central European
    {254, "\\'9b", "\xC2\xA2"},     // the PC's own page, 437
    {255, "\\'9b", "\xC3\xB8"},     // its Western European page, 850
};

class FontCharsets : public ::testing::TestWithParam<CharsetCase>
{
};

TEST_P(FontCharsets, ReadTheirCodePage)
{
    const std::string rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f1\\fcharset" +
                            std::to_string(GetParam().charset) + " F;}}\\f1 " +
                            std::string(GetParam().escapes) + "}";
    RecordingSink sink;
    ASSERT_TRUE(rtf::ReadRtf(rtf, sink));
    EXPECT_EQ(sink.PlainText(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, FontCharsets, ::testing::ValuesIn(kCharsetCases),
                         [](const auto& info) { return std::to_string(info.param.charset); });

const rtf::testing::Event* LastPicture(const RecordingSink& sink)
{
    const rtf::testing::Event* picture = nullptr;
    for (const rtf::testing::Event& event : sink.Events())
        if (event.kind == rtf::testing::Event::Kind::Picture) picture = &event;
    return picture;
}

// The size a picture shows at: its goal, else its source size (a bitmap's pixels at a
// screen pixel's 15 twips, a metafile's hundredths of a millimetre), scaled.
TEST(PictureSizes, GoalOrSourceSizeScaled)
{
    struct SizeCase
    {
        const char* name;
        std::string_view rtf;
        int widthTwips;
        int heightTwips;
    };
    const SizeCase cases[] = {
        {"DeviceIndependentBitmapWithoutGoals", "{\\rtf1{\\pict\\dibitmap0\\picw10\\pich20 00}}",
         150, 300},
        {"DeviceDependentBitmapWithoutGoals", "{\\rtf1{\\pict\\wbitmap0\\picw4\\pich2 00}}", 60,
         30},
        {"GoalsOutrankPixels",
         "{\\rtf1{\\pict\\dibitmap0\\picw10\\pich20\\picwgoal500\\pichgoal700 00}}", 500, 700},
        {"MetafileInHundredthsOfAMillimetre", "{\\rtf1{\\pict\\wmetafile8\\picw2540\\pich1270 00}}",
         1440, 720},
        {"ScaledBitmap",
         "{\\rtf1{\\pict\\dibitmap0\\picw10\\pich10\\picscalex50\\picscaley200 00}}", 75, 300},
    };
    for (const SizeCase& c : cases) {
        RecordingSink sink;
        ASSERT_TRUE(rtf::ReadRtf(c.rtf, sink)) << c.name;
        const rtf::testing::Event* picture = LastPicture(sink);
        ASSERT_NE(picture, nullptr) << c.name;
        EXPECT_EQ(picture->picture.widthTwips, c.widthTwips) << c.name;
        EXPECT_EQ(picture->picture.heightTwips, c.heightTwips) << c.name;
    }
}

// A picture's bytes are its hex digits taken two by two, whatever stands between them: line
// breaks, spaces and other characters are not data, a pair may be split by any of them, and
// a digit left alone at the end makes no byte.
TEST(PictureData, HexDigitsTwoByTwo)
{
    struct DataCase
    {
        const char* name;
        std::string_view hex;
        std::string_view bytes;
    };
    const DataCase cases[] = {
        {"Pairs", "0a1B", "\x0a\x1b"},
        {"LinesOfDigits", "0a1b\r\n2c3d\r\n4e", "\x0a\x1b\x2c\x3d\x4e"},
        {"BreaksInsideAPair", "0\r\na1\nb 2  c", "\x0a\x1b\x2c"},
        {"AfterAPairSplitTheRestAreAlsoPairs", "1 23456789abcdef0",
         "\x12\x34\x56\x78\x9a\xbc\xde\xf0"},
        {"OtherCharactersAreNotData", "0g1a.b2zc!", "\x01\xab\x2c"},
        {"ALoneDigitAtTheEnd", "0a1b2", "\x0a\x1b"},
        {"NoDigits", " \r\n", ""},
    };
    for (const DataCase& c : cases) {
        RecordingSink sink;
        const std::string rtf = "{\\rtf1{\\pict\\pngblip " + std::string(c.hex) + "}}";
        ASSERT_TRUE(rtf::ReadRtf(rtf, sink)) << c.name;
        const rtf::testing::Event* picture = LastPicture(sink);
        ASSERT_NE(picture, nullptr) << c.name;
        EXPECT_EQ(picture->text, c.bytes) << c.name;
    }
}

TEST(ReaderStart, RefusesWhatIsNotRtf)
{
    for (const std::string_view bytes :
         {"", "   ", "rtf1", "{rtf1}", "\\rtf1", "x{\\rtf1 a}", "{\\rt"}) {
        RecordingSink sink;
        EXPECT_FALSE(rtf::LooksLikeRtf(bytes)) << bytes;
        EXPECT_FALSE(rtf::ReadRtf(bytes, sink)) << bytes;
        EXPECT_TRUE(sink.Events().empty()) << bytes;
    }
    EXPECT_TRUE(rtf::LooksLikeRtf("{\\rtf"));
    EXPECT_TRUE(rtf::LooksLikeRtf("\n{\\urtf1}"));
}

} // namespace
