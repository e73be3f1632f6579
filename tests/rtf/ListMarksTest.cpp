// The marks of list paragraphs, as word processors number them from the list table or from
// the older paragraph numbering words (\pn); the paragraph's \listtext or \pntext is the
// mark only where the table gives none.
#include "Reader.h"
#include "RecordingSink.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

namespace {

using rtf::testing::RecordingSink;

std::string TextOf(const std::string& rtf)
{
    RecordingSink sink;
    EXPECT_TRUE(rtf::ReadRtf(rtf, sink));
    return sink.PlainText(); // the last paragraph's end is the document's, not a "\n"
}

// A list table of one list (id 7) whose levels are `levels`, and the override \ls1 of it,
// before `body`.
std::string WithList(const std::string& levels, const std::string& body,
                     const std::string& override = "")
{
    return R"({\rtf1\ansi{\fonttbl{\f0 Times;}{\f3\fcharset2 Symbol;}})"
           R"({\*\listtable{\list\listtemplateid1)" +
           levels + R"(\listid7}}{\*\listoverridetable{\listoverride\listid7)" + override +
           R"(\ls1}})" + body + "}";
}

// A level: its \levelnfc, its text (after the length byte) and number places, and the rest.
std::string Level(int nfc, const std::string& text, const std::string& numbers,
                  const std::string& rest = "")
{
    return R"({\listlevel\levelnfc)" + std::to_string(nfc) + R"(\levelstartat1)" + rest +
           R"({\leveltext\'01)" + text + R"(;}{\levelnumbers)" + numbers + ";}}";
}

const std::string kDecimal = Level(0, R"(\'00.)", R"(\'01)");
const std::string kLowerLetter = Level(4, R"(\'00))", R"(\'01)");
const std::string kTwoLevels =
    Level(0, R"(\'00.)", R"(\'01)") + Level(0, R"(\'00.\'01.)", R"(\'01\'03)");

struct MarkCase
{
    const char* name;
    std::string rtf;
    std::string text;
};

TEST(ListMarks, ComeFromTheListTable)
{
    const MarkCase cases[] = {
        // the list's dash, where the writer's \listtext has a bullet
        {"level text over list text",
         WithList(Level(23, R"(\'96)", ""),
                  R"({\listtext \'95\tab}\pard\ls1 one\par{\listtext \'95\tab}\pard\ls1 two\par)"),
         "\u2013\tone\n\u2013\ttwo"},
        {"numbers count on", WithList(kDecimal, R"(\pard\ls1 a\par\pard\ls1 b\par\pard\ls1 c\par)"),
         "1.\ta\n2.\tb\n3.\tc"},
        {"a level's numbers start again under a higher level's",
         WithList(kTwoLevels, R"(\pard\ls1 a\par\pard\ls1\ilvl1 b\par\pard\ls1\ilvl1 c\par)"
                              R"(\pard\ls1 d\par\pard\ls1\ilvl1 e\par)"),
         "1.\ta\n1.1.\tb\n1.2.\tc\n2.\td\n2.1.\te"},
        {"unless it says not to",
         WithList(Level(0, R"(\'00.)", R"(\'01)") +
                      Level(0, R"(\'01.)", R"(\'01)", R"(\levelnorestart1)"),
                  R"(\pard\ls1\ilvl1 a\par\pard\ls1 b\par\pard\ls1\ilvl1 c\par)"),
         "1.\ta\n1.\tb\n2.\tc"},
        {"roman numbers from their start",
         WithList(Level(1, R"(\'00)", R"(\'01)", R"(\levelstartat4)"),
                  R"(\pard\ls1 a\par\pard\ls1 b\par)"),
         "IV\ta\nV\tb"},
        {"lower letters past z",
         WithList(Level(4, R"(\'00))", R"(\'01)", R"(\levelstartat26)"),
                  R"(\pard\ls1 a\par\pard\ls1 b\par)"),
         "z)\ta\naa)\tb"},
        {"an override's own start",
         WithList(kDecimal, R"(\pard\ls1 a\par)",
                  R"(\listoverridecount1{\lfolevel\listoverridestartat\levelstartat5})"),
         "5.\ta"},
        {"a level that the override defines anew",
         WithList(kDecimal, R"(\pard\ls1 a\par)",
                  R"(\listoverridecount1{\lfolevel\listoverrideformat)" +
                      Level(3, R"(\'00:)", R"(\'01)") + "}"),
         "A:\ta"},
        {"a space after the mark, or nothing",
         WithList(Level(0, R"(\'00.)", R"(\'01)", R"(\levelfollow1)") +
                      Level(0, R"(\'01.)", R"(\'01)", R"(\levelfollow2)"),
                  R"(\pard\ls1 a\par\pard\ls1\ilvl1 b\par)"),
         "1. a\n1.b"},
        {"a bullet of the level's Symbol font",
         WithList(Level(23, R"(\u-3913 ?)", "", R"(\f3)"), R"(\pard\ls1 a\par)"), "\u2022\ta"},
        {"an empty list paragraph has its mark",
         WithList(kDecimal, R"(\pard\ls1\par\pard\ls1 b\par)"), "1.\t\n2.\tb"},
        {"each override counts on its own",
         WithList(kDecimal, R"(\pard\ls1 a\par\pard\ls2 b\par\pard\ls1 c\par)",
                  R"(\ls2}{\listoverride\listid7)"),
         "1.\ta\n1.\tb\n2.\tc"},
        // the note's paragraph ends are not the list paragraph's
        {"a note in a list paragraph",
         WithList(kDecimal, R"(\pard\ls1 a{\footnote\pard note\par more\par}b\par\pard\ls1 c\par)"),
         "1.\tab\n2.\tc\nnote\nmore"},
        // a space of the paragraph before its \listtext: the mark goes before both
        {"list text after the paragraph's first text",
         WithList(kLowerLetter, R"(\pard\ls1{ }{\listtext 9)\tab}x\par)"), "a)\t x"},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextOf(c.rtf), c.text);
    }
}

TEST(ListMarks, ListTextWhereTheTableGivesNone)
{
    const MarkCase cases[] = {
        {"no list table", R"({\rtf1{\listtext 7.\tab}\pard\ls1 a\par})", "7.\ta"},
        {"an override of no list",
         R"({\rtf1{\*\listoverridetable{\listoverride\listid9\ls1}})"
         R"({\listtext 7.\tab}\pard\ls1 a\par})",
         "7.\ta"},
        {"a level the list lacks",
         WithList(kDecimal, R"({\listtext (x)\tab}\pard\ls1\ilvl3 a\par)"), "(x)\ta"},
        {"old-style numbering", R"({\rtf1{\pntext\f0 3.\tab}\pard{\*\pn\pnlvlbody\pndec}a\par})",
         "3.\ta"},
        {"a paragraph of no list", WithList(kDecimal, R"(\pard plain\par)"), "plain"},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextOf(c.rtf), c.text);
    }
}

// A document in Times (f0) and Symbol (f1, known by its name only, as older writers give it)
// whose paragraphs are `body`.
std::string Numbered(const std::string& body)
{
    return R"({\rtf1\ansi{\fonttbl{\f0 Times;}{\f1 Symbol;}{\f2 Tahoma;}})"
           R"({\colortbl;\red255\green0\blue0;})" +
           body + "}";
}

// A paragraph numbered by `words`, with the text `text`.
std::string Paragraph(const std::string& words, const std::string& text)
{
    return R"(\pard{\*\pn)" + words + "}" + text + R"(\par)";
}

// Paragraphs of the same numbering `words`, one of each text.
std::string Paragraphs(const std::string& words, std::initializer_list<const char*> texts)
{
    std::string body;
    for (const char* text : texts)
        body += Paragraph(words, text);
    return body;
}

const std::string kDecimalAfterDot = R"(\pnlvlbody\pndec\pnstart1{\pntxta .})";

TEST(ListMarks, FromParagraphNumberingWords)
{
    const std::string bullet = R"(\pnlvlblt\pnf1\pnindent0{\pntxtb \'B7})";
    const MarkCase cases[] = {
        {"a bullet in the Symbol font", Numbered(Paragraphs(bullet, {"one", "two"})),
         "\u2022\tone\n\u2022\ttwo"},
        {"a bullet's text as it is", Numbered(Paragraph(R"(\pnlvlblt\pnf2{\pntxtb c.1.})", "x")),
         "c.1.\tx"},
        {"numbers count on", Numbered(Paragraphs(kDecimalAfterDot, {"a", "b", "c"})),
         "1.\ta\n2.\tb\n3.\tc"},
        {"roman numbers from their start",
         Numbered(Paragraphs(R"(\pnlvlbody\pnucrm\pnstart4)", {"a", "b"})), "IV\ta\nV\tb"},
        {"letters between the texts before and after",
         Numbered(Paragraphs(R"(\pnlvlbody\pnlcltr{\pntxtb (}{\pntxta )})", {"a", "b"})),
         "(a)\ta\n(b)\tb"},
        {"lower roman and upper letters",
         Numbered(Paragraph(R"(\pnlvlbody\pnlcrm\pnstart9)", "a") +
                  Paragraph(R"(\pnlvlbody\pnucltr\pnstart2)", "b")),
         "ix\ta\nB\tb"},
        {"a paragraph without numbering between starts them again",
         Numbered(Paragraph(kDecimalAfterDot, "a") + R"(\pard plain\par)" +
                  Paragraph(kDecimalAfterDot, "b")),
         "1.\ta\nplain\n1.\tb"},
        {"a continuing paragraph has no mark and keeps the count",
         Numbered(Paragraph(kDecimalAfterDot, "a") + Paragraph(R"(\pnlvlcont)", "more") +
                  Paragraph(kDecimalAfterDot, "b")),
         "1.\ta\nmore\n2.\tb"},
        {"the numbering stays the paragraph's until \\pard",
         Numbered(R"(\pard{\*\pn)" + kDecimalAfterDot + R"(}a\par b\par\pard c\par)"),
         "1.\ta\n2.\tb\nc"},
        {"outline levels count under the levels above",
         Numbered(Paragraph(R"(\pnlvl1\pndec)", "a") +
                  Paragraphs(R"(\pnlvl2\pnlcltr)", {"b", "c"}) +
                  Paragraph(R"(\pnlvl1\pndec)", "d") + Paragraph(R"(\pnlvl2\pnlcltr)", "e")),
         "1\ta\na\tb\nb\tc\n2\td\na\te"},
        {"the last group of a paragraph counts",
         Numbered(R"(\pard{\*\pn\pnlvlbody\pndec}{\*\pn)" + bullet + R"(}x\par)"), "\u2022\tx"},
        {"the list table's mark first",
         WithList(kDecimal, R"(\pard\ls1{\*\pn\pnlvlblt{\pntxtb o}}a\par)"), "1.\ta"},
        {"the writer's \\pntext first",
         Numbered(R"({\pntext\f0 7.\tab})" + Paragraph(kDecimalAfterDot, "a")), "7.\ta"},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextOf(c.rtf), c.text);
    }
}

// What a list paragraph's mark is drawn in: its font, size, weight, colour (red, or none) and
// whether it has a ground colour.
struct MarkFormat
{
    const char* font;
    int sizeHalfPoints;
    bool bold;
    bool red;
    bool filled = false;
};

struct MarkFormatCase
{
    const char* name;
    std::string rtf;
    const char* mark; // a piece of the mark's run
    MarkFormat expected;
};

// A list (id 7, override \ls1) in a document of Times (f0), Symbol (f3) and Tahoma (f2), in
// black and red (cf1), with the one level `level`.
std::string InColors(const std::string& level, const std::string& body)
{
    return R"({\rtf1\ansi\deff0{\fonttbl{\f0 Times;}{\f2 Tahoma;}{\f3\fcharset2 Symbol;}})"
           R"({\colortbl;\red255\green0\blue0;})"
           R"({\*\listtable{\list\listtemplateid1)" +
           level + R"(\listid7}}{\*\listoverridetable{\listoverride\listid7\ls1}})" + body + "}";
}

void ExpectMarkFormat(const MarkFormatCase& c)
{
    SCOPED_TRACE(c.name);
    RecordingSink sink;
    ASSERT_TRUE(rtf::ReadRtf(c.rtf, sink));
    const rtf::testing::Event* mark = sink.RunContaining(c.mark);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->font, c.expected.font);
    EXPECT_EQ(mark->character.fontSizeHalfPoints, c.expected.sizeHalfPoints);
    EXPECT_EQ(mark->character.bold, c.expected.bold);
    EXPECT_EQ(mark->character.textColor.has_value(), c.expected.red);
    EXPECT_EQ(mark->character.backgroundColor.has_value(), c.expected.filled);
    if (mark->character.textColor) {
        EXPECT_EQ(mark->character.textColor->red, 255);
    }
}

// The list table's mark is drawn in the format of the paragraph's mark (that at its end),
// with the level's own character words over it; not in the \listtext's or the first text's.
TEST(ListMarks, FormatOfTheParagraphMark)
{
    const std::string decimal = Level(0, R"(\'00.)", R"(\'01)");
    const std::string bold = R"({\listlevel\levelnfc0{\leveltext\'02\'00.;}{\levelnumbers\'01;})"
                             R"(\b\fs52\cf1\f2})";
    const MarkFormatCase cases[] = {
        {"the paragraph's colour, not the list text's",
         InColors(decimal, R"({\listtext\cf0 1.\tab}\pard\ls1\cf1 a\par)"),
         "1.",
         {"Times", 24, false, true}},
        {"the format at the paragraph's end, not at its first text",
         InColors(decimal, R"(\pard\ls1{\fs20\b small} big\fs40\par)"),
         "1.",
         {"Times", 40, false, false}},
        {"the paragraph's end in a group after the first text's",
         InColors(decimal, R"(\pard\ls1{\fs20 a}{\cf1\fs30 b\par})"),
         "1.",
         {"Times", 30, false, true}},
        {"a note's paragraph ends are not the paragraph's",
         InColors(decimal, R"(\pard\ls1 a{\footnote\pard\fs10 note\par}\fs30 b\par)"),
         "1.",
         {"Times", 30, false, false}},
        {"a note's last paragraph ends with the note",
         InColors(decimal, R"(\pard a{\footnote\pard x\par\pard\ls1\fs20 note}\fs30 b\par)"),
         "1.",
         {"Times", 20, false, false}},
        {"a hidden paragraph end is not the paragraph's",
         InColors(decimal, R"(\pard\ls1 a{\v\fs10\par}\fs30 b\par)"),
         "1.",
         {"Times", 30, false, false}},
        {"an empty paragraph's end",
         InColors(decimal, R"(\pard\ls1\fs30\par\pard\ls1\fs40 b\par)"),
         "1.",
         {"Times", 30, false, false}},
        {"an empty cell's end",
         InColors(decimal, R"(\trowd\cellx1000\pard\intbl\ls1\fs30\cell\fs40\row)"),
         "1.",
         {"Times", 30, false, false}},
        {"a cell's end is its paragraph's",
         InColors(decimal, R"(\trowd\cellx1000\pard\intbl\ls1 a\fs30\cell\row)"),
         "1.",
         {"Times", 30, false, false}},
        {"the level's own words over the paragraph's",
         InColors(bold, R"({\listtext\f0 1.\tab}\pard\ls1\fs20 a\par)"),
         "1.",
         {"Tahoma", 52, true, true}},
        // word processors fill no ground for a level's shading of none in some colour
        {"no ground of the level's shading",
         InColors(Level(0, R"(\'00.)", R"(\'01)", R"(\chshdng0\chcfpat1\chcbpat1)"),
                  R"(\pard\ls1 a\par)"),
         "1.",
         {"Times", 24, false, false, false}},
        {"the paragraph mark's ground",
         InColors(decimal, R"(\pard\ls1 a\highlight1\par)"),
         "1.",
         {"Times", 24, false, false, true}},
        {"a bullet of the level's font",
         InColors(Level(23, R"(\u-3913 ?)", "", R"(\f3)"), R"(\pard\ls1\cf1\fs30 a\par)"),
         "\u2022",
         {"Symbol", 30, false, true}},
        // the older numbering's own words over the paragraph's mark, its \pntext or not
        {"numbering words over the paragraph's mark",
         InColors("", R"(\pard{\*\pn\pnlvlbody\pndec\pnb{\pntxta .}}\cf1 a\fs30\par)"),
         "1.",
         {"Times", 30, true, true}},
        {"a \\pntext in the numbering's format",
         InColors("", R"(\pard{\pntext\f3\'B7\tab}{\*\pn\pnlvlblt\pnf3{\pntxtb\'B7}})"
                      R"(\cf1\f0\fs23 A\par)"),
         "\u2022",
         {"Symbol", 23, false, true}},
        // no list table: the writer's \listtext is all there is of the mark, its format too
        {"a list text of no list",
         R"({\rtf1\deff0{\fonttbl{\f0 Times;}}{\colortbl;\red255\green0\blue0;})"
         R"({\listtext\b 7.\tab}\pard\ls1\cf1 a\par})",
         "7.",
         {"Times", 24, true, false}},
    };
    for (const MarkFormatCase& c : cases)
        ExpectMarkFormat(c);
}

// The mark takes the numbering's own font, size, weight and colour, and the text after it its
// group's format.
TEST(ListMarks, ParagraphNumberingFormat)
{
    RecordingSink sink;
    ASSERT_TRUE(rtf::ReadRtf(
        Numbered(Paragraph(R"(\pnlvlblt\pnf2\pnfs52\pnb\pncf1{\pntxtb a.})", R"({\fs20 text})")),
        sink));
    const rtf::testing::Event* mark = sink.RunContaining("a.");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->font, "Tahoma");
    EXPECT_EQ(mark->character.fontSizeHalfPoints, 52);
    EXPECT_TRUE(mark->character.bold);
    ASSERT_TRUE(mark->character.textColor.has_value());
    EXPECT_EQ(mark->character.textColor->red, 255);
    const rtf::testing::Event* text = sink.RunContaining("text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->character.fontSizeHalfPoints, 20);
    EXPECT_FALSE(text->character.bold);
}

} // namespace
