// The converter against a table of cases for each behaviour, and against the literal model
// (LiteralRtfToPlainText.h) on random and constructed inputs; the same for its result made in
// pieces (PlainTextPieces.h), with the source cut at every place by pieces of a few bytes.
//
// The random inputs come from fixed seeds, so that the suite gives the same verdict every
// time. A longer run takes its seed and its number of rounds from the environment:
//   CONVERTER_SEED=12345 CONVERTER_ROUNDS=1000000 conversion_tests --gtest_filter='*Differential*'
// A failure prints the seed and the round, and keeps the input it failed on as a file in the
// working directory: copy that file into tests/conversion/regressions/, where
// ConverterRegressions replays every input ever found (on both SingleLine settings, against
// the literal model, and against NAME.txt when that file holds the expected output).
#include "RtfToPlainText.h"

#include "Converter.h"
#include "LiteralRtfToPlainText.h"
#include "ParallelScan.h"
#include "PlainTextPieces.h"
#include "Scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

using namespace std::string_literals;

namespace {

struct Case
{
    const char* name;
    std::string source;
    std::string expected;
    bool singleLine = false;
    std::int32_t maxLen = 0;
};

std::string Printable(const std::string& bytes)
{
    std::string out;
    for (const unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", c);
            out += hex;
        }
    }
    return out;
}

// A longer run's seed or number of rounds, from the environment; `fixed` otherwise.
unsigned long FromEnvironment(const char* name, unsigned long fixed)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::stoul(value) : fixed;
}

// Keeps an input that the converter and the model disagree on, for a regression file.
std::string KeepFailingInput(const std::string& source)
{
    const std::string name =
        "converter-failure-" + std::to_string(std::hash<std::string>{}(source)) + ".rtf";
    std::ofstream(name, std::ios::binary) << source;
    return std::filesystem::absolute(name).string();
}

// The result made in pieces, gathered, with the source cut every `pieceBytes` bytes.
std::string InPieces(const std::string& source, bool singleLine, std::int32_t maxLen,
                     std::size_t pieceBytes)
{
    struct Gathering final : conversion::PieceWriter
    {
        std::string text;
        std::size_t pieces = 0;
        bool Write(std::string_view piece) noexcept override
        {
            text += piece;
            ++pieces;
            return true;
        }
    } gathering;
    EXPECT_EQ(conversion::RtfToPlainTextInPieces(source, singleLine, maxLen, gathering, pieceBytes),
              conversion::PiecesResult::Written);
    return gathering.text;
}

// Whether the scan stops at a malformed escape, by the scan itself.
bool ScanStops(const std::string& source)
{
    std::string output(source.size() + conversion::kOutputSlack + conversion::kCarriedOutput, '\0');
    conversion::Converter converter(false, output.data());
    return !conversion::Scan(converter, source);
}

// The converter, whole and in pieces, gives exactly what the literal model gives, and the
// look ahead for a malformed escape agrees with the scan.
testing::AssertionResult SameAsLiteral(const std::string& source, bool singleLine,
                                       std::int32_t maxLen)
{
    const std::string expected = literal::RtfToPlainText(source, singleLine, maxLen);
    // A huge source is shown by its start only; the kept file holds it whole.
    constexpr std::size_t kShown = 4000;
    const auto differs = [&](const std::string& actual, const std::string& form) {
        return testing::AssertionFailure()
               << form << " " << Printable(actual.substr(0, kShown)) << "\nliteral   "
               << Printable(expected.substr(0, kShown)) << "\nSingleLine " << singleLine
               << ", MaxLen " << maxLen << ", source " << Printable(source.substr(0, kShown))
               << "\nsource kept as " << KeepFailingInput(source);
    };
    const std::string whole = RtfToPlainText(source, singleLine, maxLen);
    if (whole != expected) return differs(whole, "converter");
    // Pieces of a few bytes cut every construct somewhere; a large source takes larger ones.
    const std::initializer_list<std::size_t> small = {1, 2, 5, 13, 64};
    const std::initializer_list<std::size_t> large = {4099, conversion::kSourcePieceBytes};
    for (const std::size_t pieceBytes : source.size() < 20000 ? small : large) {
        const std::string pieces = InPieces(source, singleLine, maxLen, pieceBytes);
        if (pieces != expected)
            return differs(pieces, "in pieces of " + std::to_string(pieceBytes));
    }
    if (conversion::StopsAtOrAfter(source, 0) != ScanStops(source))
        return differs(whole, "the look ahead for a malformed escape disagrees with the scan:");
    return testing::AssertionSuccess();
}

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class ConverterCase : public testing::TestWithParam<Case>
{
};

TEST_P(ConverterCase, GivesExpectedBytes)
{
    const Case& c = GetParam();
    const std::string result = RtfToPlainText(c.source, c.singleLine, c.maxLen);
    EXPECT_EQ(Printable(result), Printable(c.expected)) << "source: " << Printable(c.source);
    // The literal model agrees on every case of the table.
    EXPECT_EQ(Printable(literal::RtfToPlainText(c.source, c.singleLine, c.maxLen)),
              Printable(c.expected));
    // And so does the result made in pieces.
    EXPECT_TRUE(SameAsLiteral(c.source, c.singleLine, c.maxLen));
}

// Breaks, tabs and the delimiters that let a keyword be recognised.
const Case kKeywords[] = {
    {"Empty", "", ""},
    {"OnlyBlanksAndControls", " \t\r\n \x01\x1F"s, ""},
    {"FontTableDocument", R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 Hello\par World\par})",
     "Hello\r\nWorld"},
    {"FontTableDocumentSingleLine",
     R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 Hello\par World\par})", "Hello World",
     true},
    {"TwoBreaks", R"({\rtf1\ansi Hello\par\par World})", "Hello\r\n\r\nWorld"},
    {"TwoBreaksSingleLine", R"({\rtf1\ansi Hello\par\par World})", "Hello  World", true},
    {"PardIsBreak", R"({\rtf1 A\pard\plain B})", "A\r\nB"},
    {"LineIsBreak", R"({\rtf1 A\line B})", "A\r\nB"},
    {"Tab", R"({\rtf1 a\tab b})", "a\tb"},
    {"KeywordBeforeBraceProducesNothing", R"({\rtf1 a\par})", "a"},
    {"KeywordAtEndProducesNothing", R"(a\par)", "a"},
    {"KeywordSwallowsTextUpToDelimiter", R"(a\par;b)", "a"},
    {"CaseMatters", R"(a\PAR b)", "ab"},
    {"ParameterMakesOtherWord", R"(a\par0 b)", "ab"},
    {"TabDoesNotEndControlWord", "a\\par\tb", "a"},
    {"CrEndsKeywordLfCopiedAtTop", "a\\par\r\nb", "a\r\n\nb"},
    {"CrEndsKeywordLfDroppedInGroup", "{a\\par\r\nb}", "a\r\nb"},
    {"EachControlWordTakesOneSpace", R"(a\b bold\b0  c)", "abold c"},
    {"SpaceAfterKeywordStopsTrim", "a \\par  ", "a \r\n "},
    {"SpaceAfterKeywordSingleLine", "a \\par  ", "a   ", true},
    {"TrailingBreakTrimmed", "x\\par ", "x"},
    {"TrailingSpaceKeptSingleLine", "x\\par ", "x ", true},
};
INSTANTIATE_TEST_SUITE_P(Keywords, ConverterCase, testing::ValuesIn(kKeywords),
                         [](const auto& info) { return std::string(info.param.name); });

// Groups, depth and the literal backslash and braces.
const Case kGroups[] = {
    {"NestedGroupDropped", R"({\rtf1 plain {\b bold} more})", "plain  more"},
    {"BreakAtDepthTwoThenTrimmed", R"({{a\par b}})", ""},
    {"DepthOneAndTopCopied", "{a}{{b}}c", "ac"},
    {"NegativeDepthCopies", "}}a{", "a"},
    {"EscapedBraces", R"(\{x\})", "{x}"},
    {"EscapedBackslash", R"(a\\b)", "a\\b"},
    {"FourBackslashesGiveThree", R"(\\\\)", R"(\\\)"},
    {"ThreeBackslashesBeforeKeyword", R"(\\\par x)", R"(\\par x)"},
    {"BraceJoinsControlWord", R"(\b{x)", ""},
    {"LinesAtTopUnchanged", "line1\r\nline2", "line1\r\nline2"},
    {"LinesInGroupJoined", "{line1\r\nline2}", "line1line2"},
    {"BraceAfterEscapedBackslashIsLiteral", R"(a\\{b)", "a\\{b"},
    {"ClosingBraceInsideControlWordCloses", R"({{\x} y})", "y"},
    {"TextAfterBraceStaysInControlWord", R"({{\x}y})", ""},
};
INSTANTIATE_TEST_SUITE_P(Groups, ConverterCase, testing::ValuesIn(kGroups),
                         [](const auto& info) { return std::string(info.param.name); });

// The hexadecimal escape, its zero-byte fourth place and the early stop.
const Case kEscapes[] = {
    {"EscapeInFontTableReachesOutput", R"({\fonttbl{\f0\fnil Caf\'e9;}})", "\xE9"},
    {"EscapeDecodedAtFourthByte", R"(x\'41yz)", "xAyz"},
    {"UpperHex", R"(x\'E9y)", "x\xE9y"},
    {"LowerHex", R"(x\'e9y)", "x\xE9y"},
    {"CutBySpace", R"(x\'4 y)", "xy"},
    {"CutByEnd", R"(x\'4)", "x"},
    {"CutByBackslash", R"(\'4\'41)", "A"},
    {"ZeroValue", R"(x\'00y)", "x\0y"s},
    {"ZeroFourthByteEndsNumber", "a\\'a\0b"s, "a\nb"},
    {"ZeroThirdByteStops", "a\\'\0ab"s, "a"},
    {"BadDigitStopsWithoutTrim", R"( x \'zz)", " x "},
    {"BadDigitInGroup", R"({\rtf1 x\'zz y})", "x"},
    {"BadDigitSkipsCut", R"(abcdef\'zz)", "abcdef", false, 3},
    {"BraceInEscapeStopsClosing", R"(x\'4}y)", "x"},
    {"BraceInEscapeStopsOpening", R"(x\'{41)", "x"},
    {"EscapeNotDelimiterKeywordAfter", R"(a\'41\par b)", "aA\r\nb"},
};
INSTANTIATE_TEST_SUITE_P(Escapes, ConverterCase, testing::ValuesIn(kEscapes),
                         [](const auto& info) { return std::string(info.param.name); });

// The two trims and the cut.
const Case kFinishing[] = {
    {"TrailingControlsKeptBehindSpace", "trail\r\n\t ", "trail\r\n\t "},
    {"HighBytesNeverTrimmed", "\x80\xA0x\xFF", "\x80\xA0x\xFF"},
    {"LeadingControlsAndSpacesTrimmed", "\x01 \t\nx", "x"},
    {"ZeroBytesTrimmedAtEnd", "x\0\0"s, "x"},
    {"ZeroByteInsideKept", "a\0b"s, "a\0b"s},
    {"CutWithEllipsis", "Hello world", "Hello...", false, 5},
    {"ExactLengthKeptWhole", "Hello", "Hello", false, 5},
    {"CutOneShort", "Hello", "Hell...", false, 4},
    {"ZeroMeansNoLimit", "Hello", "Hello", false, 0},
    {"NegativeMeansNoLimit", "Hello", "Hello", false, -1},
    {"NoTrimAfterCut", "ab  cd", "ab ...", false, 3},
    {"CutAfterTrims", "  abcdef", "abcde...", false, 5},
};
INSTANTIATE_TEST_SUITE_P(Finishing, ConverterCase, testing::ValuesIn(kFinishing),
                         [](const auto& info) { return std::string(info.param.name); });

// The block path (BlockPath.h) takes markup a block of 64 bytes (kBlockBytes) at a time, from
// the start of the source when the first block holds markup. Each source here is one group:
// "{\rtf1 " and letters up to the offset of a construct, the construct on or across the edge
// between the first block and the second, then letters enough for the second block and more.
constexpr std::size_t kBlock = 64;

std::string Letters(std::size_t n, char letter = 'a')
{
    return std::string(n, letter);
}

// The group's start and its text, up to the offset `at` where the construct begins.
std::string TextUpTo(std::size_t at)
{
    return "{\\rtf1 " + Letters(at - std::string_view("{\\rtf1 ").size());
}

// What TextUpTo(at) gives.
std::string OutputUpTo(std::size_t at)
{
    return Letters(at - std::string_view("{\\rtf1 ").size());
}

const std::string kAfter = Letters(80, 'b');

const Case kBlockEdges[] = {
    // Keywords: a word that runs out of the block ends it before the word.
    {"BreakAcrossTheEdge", TextUpTo(kBlock - 2) + "\\par " + kAfter + "}",
     OutputUpTo(kBlock - 2) + "\r\n" + kAfter},
    {"BreakAcrossTheEdgeSingleLine", TextUpTo(kBlock - 2) + "\\par " + kAfter + "}",
     OutputUpTo(kBlock - 2) + " " + kAfter, true},
    {"LongestKeywordsOnBothSides", TextUpTo(kBlock - 4) + "\\pard\\line " + kAfter + "}",
     OutputUpTo(kBlock - 4) + "\r\n\r\n" + kAfter},
    {"TabsEndingAtTheEdgeAndAfter", TextUpTo(kBlock - 5) + "\\tab\\tab " + kAfter + "}",
     OutputUpTo(kBlock - 5) + "\t\t" + kAfter},
    {"KeywordWithoutDelimiterAcrossTheEdge", TextUpTo(kBlock - 3) + "\\par;x " + kAfter + "}",
     OutputUpTo(kBlock - 3) + kAfter},
    // The brace closes the group and joins the word, which the space ends.
    {"KeywordBeforeBraceAtTheEdge", TextUpTo(kBlock - 4) + "\\par} " + kAfter,
     OutputUpTo(kBlock - 4) + kAfter},
    // Escapes: decoded at their fourth byte, on either side of the edge.
    {"EscapeAcrossTheEdge", TextUpTo(kBlock - 2) + "\\'e9" + kAfter + "}",
     OutputUpTo(kBlock - 2) + "\xE9" + kAfter},
    {"EscapesEndingAtTheEdgeAndAfter", TextUpTo(kBlock - 4) + "\\'41\\'4a" + kAfter + "}",
     OutputUpTo(kBlock - 4) + "AJ" + kAfter},
    // The first block takes the group's start whole; the nested group opens in the second.
    {"EscapeInANestedGroupAcrossTheSecondEdge",
     TextUpTo(2 * kBlock - 8) + "{\\f0 ca\\'e9;}" + kAfter + "}",
     OutputUpTo(2 * kBlock - 8) + "\xE9" + kAfter},
    {"EscapeCutBySpaceAcrossTheEdge", TextUpTo(kBlock - 2) + "\\'4 " + kAfter + "}",
     OutputUpTo(kBlock - 2) + kAfter},
    // Braces and line ends: the depth carried from one block to the next.
    {"GroupOpenedAtTheEdge", TextUpTo(kBlock - 1) + "{hidden}" + kAfter + "}",
     OutputUpTo(kBlock - 1) + kAfter},
    {"GroupClosedAfterTheEdgeThenLineEndsCopied", TextUpTo(kBlock) + "}\r\n" + kAfter,
     OutputUpTo(kBlock) + "\r\n" + kAfter},
    {"LineEndsAcrossTheEdgeInTheGroup", TextUpTo(kBlock - 1) + "\r\n" + kAfter + "}",
     OutputUpTo(kBlock - 1) + kAfter},
    // A backslash at the block's end makes the first byte of the next literal.
    {"EscapedBackslashBeforeBraceAcrossTheEdge", TextUpTo(kBlock - 2) + "\\\\{" + kAfter + "}",
     OutputUpTo(kBlock - 2) + "\\{" + kAfter},
    {"EscapedBraceAcrossTheEdge", TextUpTo(kBlock - 1) + "\\}" + kAfter + "}",
     OutputUpTo(kBlock - 1) + "}" + kAfter},
    // Malformed escapes stop the conversion there, without the finishing steps: the tab that
    // starts the text stays.
    {"MalformedEscapeAcrossTheEdge",
     "{\\rtf1 \\tab " + Letters(kBlock - 14) + "\\'4z" + kAfter + "}", "\t" + Letters(kBlock - 14)},
    {"MalformedEscapeAfterTheEdge", TextUpTo(kBlock) + "\\'zz" + kAfter + "}", OutputUpTo(kBlock)},
};
INSTANTIATE_TEST_SUITE_P(BlockEdges, ConverterCase, testing::ValuesIn(kBlockEdges),
                         [](const auto& info) { return std::string(info.param.name); });

// Random inputs built from the pieces that the rules care about, long enough that
// the bulk paths take runs of every kind.
std::string RandomSource(std::mt19937& random)
{
    static const char* const kPieces[] = {
        "\\",
        "\\\\",
        "{",
        "}",
        "\\{",
        "\\}",
        "\\par",
        "\\line",
        "\\pard",
        "\\tab",
        "\\par0",
        "\\PAR",
        "\\'",
        "\\'4",
        "\\'41",
        "\\'e9",
        "\\'zz",
        "\\'a",
        "\\b",
        "\\fonttbl",
        " ",
        "  ",
        "\r",
        "\n",
        "\r\n",
        "\t",
        "abc",
        "x",
        "The quick brown fox jumps over the lazy dog",
        "\x80",
        "\xE9",
        "\xFF",
        ";",
        "0",
        "\\longcontrolwordwithoutend",
    };
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces));
    std::uniform_int_distribution<int> length(0, 120);
    std::string source;
    const int count = length(random);
    for (int i = 0; i < count; ++i) {
        const std::size_t p = piece(random);
        if (p == std::size(kPieces)) {
            source += '\0';
        } else {
            source += kPieces[p];
        }
    }
    return source;
}

TEST(ConverterDifferential, FastPathMatchesLiteralRules)
{
    const unsigned long seed = FromEnvironment("CONVERTER_SEED", 1);
    const unsigned long rounds = FromEnvironment("CONVERTER_ROUNDS", 20000);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> maxLen(-2, 40);
    for (unsigned long round = 0; round < rounds; ++round) {
        const std::string source = RandomSource(random);
        const bool singleLine = (round & 1) != 0;
        const std::int32_t limit = (round % 3 == 0) ? maxLen(random) : 0;
        ASSERT_TRUE(SameAsLiteral(source, singleLine, limit))
            << "seed " << seed << ", round " << round;
    }
}

// Documents shaped like real ones, long enough for whole blocks to be taken at once,
// with the constructs that must leave a block to the literal rules now and then.
std::string RandomDocument(std::mt19937& random)
{
    static const char* const kPieces[] = {
        "word ",
        "text ",
        "a ",
        "{\\b bold} ",
        "{\\i italic}",
        "\\par\r\n",
        "\\par ",
        "\\pard\\plain ",
        "\\line ",
        "\\tab ",
        "caf\\'e9 ",
        "\\'41",
        "\\f0\\fs20 ",
        "{\\fonttbl{\\f0 Arial;}}",
        "\r\n",
        "\n",
        "}",
        "{",
        "{{deep \\par text}}",
        "\\\\",
        "\\{",
        "\\}",
        "\\'zz",
        "\\'4 ",
        "\\b{x}",
        "\\verylongcontrolwordthatkeepsgoingpastanyblockwindowofeightybytesatallforsure ",
        "\xE9\x80 ",
        "\\par\\par ",
        "\\tab\\tab",
        "\\'e9\\'e8",
        "\\u8364?",
        "\\*\\generator x;",
    };
    std::discrete_distribution<std::size_t> piece({30,   30,  20,  8,   8, 8, 4, 3, 3,   3,   5,
                                                   3,    4,   1,   3,   3, 2, 2, 1, 0.3, 0.3, 0.3,
                                                   0.05, 0.1, 0.2, 0.2, 2, 1, 1, 1, 1,   1});
    std::string source = "{\\rtf1\\ansi ";
    const std::size_t length = std::uniform_int_distribution<std::size_t>(200, 4000)(random);
    while (source.size() < length)
        source += kPieces[piece(random)];
    return source;
}

TEST(ConverterDifferential, BlocksMatchLiteralRulesOnDocuments)
{
    const unsigned long seed = FromEnvironment("CONVERTER_SEED", 2);
    const unsigned long rounds = FromEnvironment("CONVERTER_ROUNDS", 3000);
    std::mt19937 random(seed);
    for (unsigned long round = 0; round < rounds; ++round) {
        const std::string source = RandomDocument(random);
        const bool singleLine = (round & 1) != 0;
        ASSERT_TRUE(SameAsLiteral(source, singleLine, 0)) << "seed " << seed << ", round " << round;
    }
}

// Markup at every offset from the start of a window of bytes taken at once, so that each
// construct also straddles the window's end: a word runs past it, an escape is cut by it.
TEST(ConverterDifferential, MarkupAtEveryOffsetMatchesLiteralRules)
{
    const char* const kMarkup[] = {
        "\\verylongcontrolwordthatkeepsgoingpastanywindowofbytestakenatonceforsure ab",
        "\\par\r\n",
        "\\pard\\plain ",
        "\\line ",
        "\\tab\\tab",
        "caf\\'e9 ",
        "\\'4 ",
        "\\'zz",
        "{\\b bold} ",
        "\\\\{",
        "\\{\\}",
        "}{",
        "\\b{x} ",
        // Every keyword after every delimiter, several in a window, and words that only
        // begin like one.
        "\\par\n\\line\r\\tab\\pard \\tab\r\\line\n\\par\\par ",
        "\\pa \\parx \\pardx \\lin\\tabs \\ta\\par{x} \\PAR ",
        "\\'41\\'42\\'4a\\'4B ",
    };
    for (const char* opening : {"", "{", "{{"}) {
        for (const char* markup : kMarkup) {
            for (std::size_t offset = 0; offset < 80; ++offset) {
                const std::string source =
                    opening + std::string(offset, 'x') + markup + std::string(100, 'y') + "}";
                for (const bool singleLine : {false, true})
                    ASSERT_TRUE(SameAsLiteral(source, singleLine, 0));
            }
        }
    }
}

// Plain text of `length` bytes, as a note is written, and markup of every kind to follow it.
std::string PlainRun(std::size_t length)
{
    const std::string line = "Plain text with no markup, the way a note is written down.";
    std::string run;
    while (run.size() < length)
        run += line;
    run.resize(length);
    return run;
}

const std::string kMarkupAfterRuns = "\\par x{\\b y}\\'e9\r\nz\\tab}";

// Runs of ordinary bytes long enough to be copied in large pieces, ending at every offset
// within a piece and followed by markup (the run past the size from which the copy stores
// around the caches is a pathological input, below).
TEST(ConverterDifferential, LongRunsMatchLiteralRules)
{
    // A break first makes blanks that the leading trim removes, unless a malformed escape
    // stops the conversion after them.
    for (const char* opening : {"", "{", "{{", "\\pard "}) {
        for (const char* ending : {"", "\\'zz"}) {
            for (std::size_t length = 4090; length < 4300; length += 7) {
                const std::string source = opening + PlainRun(length) + kMarkupAfterRuns +
                                           PlainRun(length / 2) + kMarkupAfterRuns + ending;
                ASSERT_TRUE(SameAsLiteral(source, false, 0));
            }
        }
    }
}

// A run past the size from which the copy stores around the caches, with the result at more
// than one alignment: a pathological input, apart from the unit tests (ctest -L pathological).
TEST(ConverterPathological, RunPastTheStreamingSizeMatchesLiteralRules)
{
    const std::string large = PlainRun(16u << 20);
    for (const std::size_t lead : {0, 5}) {
        const std::string source =
            std::string(lead, 'x') + kMarkupAfterRuns + large + kMarkupAfterRuns + PlainRun(100);
        ASSERT_TRUE(SameAsLiteral(source, false, 0)) << "lead " << lead;
    }
}

// Runs of control bytes longer than the buffers that hold them back, so that they must be made
// again from where they began: at the start, between text, and before the end; then text, a
// malformed escape, or nothing; with and without a cut inside the run.
TEST(ConverterDifferential, LongHeldRunsMatchLiteralRules)
{
    const std::string run = [] {
        std::string lines;
        for (int i = 0; i < 100000; ++i)
            lines += i % 7 == 0 ? "\\'00" : "\r\n";
        return lines;
    }();
    for (const char* lead : {"", " ", "x"}) {
        for (const char* tail : {"", "y", "\\'zz", "y\\'zz"}) {
            for (const std::int32_t maxLen : {0, 5, 150000}) {
                const std::string source = lead + run + tail;
                ASSERT_TRUE(SameAsLiteral(source, false, maxLen))
                    << "lead " << lead << ", tail " << tail << ", MaxLen " << maxLen;
            }
        }
    }
}

// The scan shared between threads gives the output, result and state that the scan gives, from
// any state: random sources and documents (malformed escapes, braces that outnumber each other,
// control words cut anywhere), after a random part of them scanned first.
TEST(ConverterDifferential, ParallelScanMatchesScan)
{
    std::mt19937 random(3);
    for (int round = 0; round < 3000; ++round) {
        std::string source = round % 2 ? RandomSource(random) : RandomDocument(random);
        if (round % 5 == 0) source = "{" + source + source;
        const bool singleLine = round % 3 == 0;
        const std::size_t first =
            std::uniform_int_distribution<std::size_t>(0, source.size())(random);
        const std::size_t room = source.size() + conversion::kOutputSlack +
                                 conversion::kCarriedOutput +
                                 conversion::ParallelScanExtraBytes(conversion::kMostScanThreads);
        std::string expectedBytes(room, '\0');
        conversion::Converter expected(singleLine, expectedBytes.data());
        const bool expectedFinished = conversion::Scan(expected, source.substr(0, first)) &&
                                      conversion::Scan(expected, source.substr(first));
        for (const std::size_t pieces :
             {std::size_t(2), std::size_t(3), conversion::kMostScanThreads}) {
            std::string actualBytes(room, '\0');
            conversion::Converter actual(singleLine, actualBytes.data());
            bool actualFinished = conversion::Scan(actual, source.substr(0, first));
            if (actualFinished)
                actualFinished = conversion::ScanInParallel(actual, source.substr(first), pieces);
            const auto made = [](const conversion::Converter& c, const std::string& bytes) {
                return std::string(bytes.data(), std::size_t(c.Output - bytes.data()));
            };
            ASSERT_EQ(Printable(made(actual, actualBytes)),
                      Printable(made(expected, expectedBytes)))
                << "round " << round << ", " << pieces << " pieces, source " << Printable(source);
            ASSERT_EQ(actualFinished, expectedFinished) << "round " << round;
            if (!expectedFinished) continue;
            EXPECT_EQ(actual.GroupDepth, expected.GroupDepth) << "round " << round;
            EXPECT_EQ(actual.PrevChar, expected.PrevChar) << "round " << round;
            EXPECT_EQ(actual.InControlWord, expected.InControlWord) << "round " << round;
            // Outside a control word, what is left of the last one counts for nothing.
            if (expected.InControlWord) {
                EXPECT_EQ(actual.ControlWordLength, expected.ControlWordLength)
                    << "round " << round;
            }
        }
    }
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Every input that once set the converter and the model apart, and inputs at the edges that
// the fast paths must get right (a word across the edge of a block taken at once).
TEST(ConverterRegressions, EveryKeptInputMatches)
{
    const std::filesystem::path directory = CONVERTER_REGRESSIONS_DIR;
    ASSERT_TRUE(std::filesystem::is_directory(directory)) << directory;
    bool replayedAny = false;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (entry.path().extension() != ".rtf") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string source = ReadFile(entry.path());
        for (const bool singleLine : {false, true})
            EXPECT_TRUE(SameAsLiteral(source, singleLine, 0));
        const std::filesystem::path expected =
            std::filesystem::path(entry.path()).replace_extension(".txt");
        if (std::filesystem::exists(expected)) {
            EXPECT_EQ(Printable(RtfToPlainText(source, false, 0)), Printable(ReadFile(expected)));
        }
        replayedAny = true;
    }
    EXPECT_TRUE(replayedAny) << "no input in " << directory;
}

TEST(ConverterMemory, ResultNeverOutgrowsOneReservation)
{
    // A document made only of keywords and escapes gives the most output per byte.
    std::string source;
    for (int i = 0; i < 1000; ++i)
        source += "\\par\r\n\\tab\\'41\\\\{}";
    const std::string result = RtfToPlainText(source, false, 0);
    // The buffer is the source's size and a fixed slack of 17 bytes, rounded by the allocator.
    EXPECT_LE(result.capacity(), source.size() + 16 + 16);
}

} // namespace
