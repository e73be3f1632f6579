// What the Qt sink makes of the reader's formats.
#include "SinkEvents.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <functional>
#include <new>

namespace {

// The runs of one block, as Qt holds them.
std::vector<QTextFragment> Fragments(const QTextBlock& block)
{
    std::vector<QTextFragment> fragments;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        fragments.push_back(it.fragment());
    return fragments;
}

// Each paragraph's format lands on its own block, the document's first block included,
// also when a paragraph repeats the format of the one before it or goes back to the
// default; and no empty block is added at either end.
TEST(QtDocumentSink, ParagraphFormatsLandOnTheirBlocks)
{
    rtf::ParagraphFormat centred{.alignment = rtf::Alignment::Center,
                                 .leftIndentTwips = 1440,
                                 .rightIndentTwips = 720,
                                 .firstLineIndentTwips = -360,
                                 .spaceBeforeTwips = 120,
                                 .spaceAfterTwips = 240};
    rtf::ParagraphFormat justified{.alignment = rtf::Alignment::Justified};
    QTextDocument document;
    Play({TextRun("one"), Paragraph(centred), TextRun("two"), Paragraph(centred), TextRun("three"),
          Paragraph(), TextRun("four")},
         document, justified);

    ASSERT_EQ(document.blockCount(), 4);
    EXPECT_EQ(document.firstBlock().text(), "one");
    for (int number : {0, 1}) {
        const QTextBlockFormat format = document.findBlockByNumber(number).blockFormat();
        EXPECT_EQ(format.alignment(), Qt::AlignHCenter) << number;
        EXPECT_DOUBLE_EQ(format.leftMargin(), 96) << number;
        EXPECT_DOUBLE_EQ(format.rightMargin(), 48) << number;
        EXPECT_DOUBLE_EQ(format.textIndent(), -24) << number;
        EXPECT_DOUBLE_EQ(format.topMargin(), 8) << number;
        EXPECT_DOUBLE_EQ(format.bottomMargin(), 16) << number;
    }
    const QTextBlockFormat third = document.findBlockByNumber(2).blockFormat();
    EXPECT_EQ(third.alignment(), Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(third.leftMargin(), 0);
    EXPECT_DOUBLE_EQ(third.textIndent(), 0);
    EXPECT_EQ(document.lastBlock().text(), "four");
    EXPECT_EQ(document.lastBlock().blockFormat().alignment(), Qt::AlignJustify);
    EXPECT_DOUBLE_EQ(document.lastBlock().blockFormat().leftMargin(), 0);
}

TEST(QtDocumentSink, CharacterRunsKeepTheirFormats)
{
    rtf::CharacterFormat bold{
        .bold = true, .fontFamily = "Times New Roman", .fontSizeHalfPoints = 20};
    rtf::CharacterFormat italicRed{.italic = true,
                                   .textColor = rtf::Color{255, 0, 0},
                                   .backgroundColor = rtf::Color{0, 0, 255}};
    QTextDocument document;
    Play({TextRun("plain "), TextRun("bold", bold), TextRun("red", italicRed)}, document);

    const auto fragments = Fragments(document.firstBlock());
    ASSERT_EQ(fragments.size(), 3u);
    const QTextCharFormat plain = fragments[0].charFormat();
    EXPECT_EQ(fragments[0].text(), "plain ");
    EXPECT_EQ(plain.fontWeight(), QFont::Normal);
    EXPECT_FALSE(plain.fontItalic());
    EXPECT_DOUBLE_EQ(plain.fontPointSize(), 12);
    EXPECT_FALSE(plain.hasProperty(QTextFormat::FontFamilies));
    EXPECT_FALSE(plain.hasProperty(QTextFormat::ForegroundBrush));

    const QTextCharFormat boldFormat = fragments[1].charFormat();
    EXPECT_EQ(boldFormat.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(boldFormat.fontPointSize(), 10);
    EXPECT_EQ(boldFormat.fontFamilies().toStringList(), QStringList{"Times New Roman"});

    const QTextCharFormat red = fragments[2].charFormat();
    EXPECT_TRUE(red.fontItalic());
    EXPECT_EQ(red.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(red.background().color(), QColor(0, 0, 255));
}

struct CharacterCase
{
    const char* name;
    rtf::CharacterFormat format;
    std::function<void(const QTextCharFormat&)> check;
};

const std::vector<CharacterCase> kCharacterCases = {
    {"Superscript",
     {.verticalPosition = rtf::VerticalPosition::Superscript},
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.verticalAlignment(), QTextCharFormat::AlignSuperScript);
     }},
    {"Subscript",
     {.verticalPosition = rtf::VerticalPosition::Subscript},
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.verticalAlignment(), QTextCharFormat::AlignSubScript);
     }},
    // \up6 on 12-point text: 3 points up, a quarter of the font's height.
    {"RaisedByHalfPoints",
     {.baselineOffsetHalfPoints = 6},
     [](const QTextCharFormat& f) { EXPECT_DOUBLE_EQ(f.baselineOffset(), 25); }},
    {"LoweredByHalfPoints",
     {.baselineOffsetHalfPoints = -12, .fontSizeHalfPoints = 48},
     [](const QTextCharFormat& f) { EXPECT_DOUBLE_EQ(f.baselineOffset(), -25); }},
    {"SmallCapitals",
     {.capitals = rtf::Capitals::Small},
     [](const QTextCharFormat& f) { EXPECT_EQ(f.fontCapitalization(), QFont::SmallCaps); }},
    {"Capitals",
     {.capitals = rtf::Capitals::All},
     [](const QTextCharFormat& f) { EXPECT_EQ(f.fontCapitalization(), QFont::AllUppercase); }},
    {"StrikeThrough",
     {.strikeThrough = true},
     [](const QTextCharFormat& f) { EXPECT_TRUE(f.fontStrikeOut()); }},
    {"DottedUnderline",
     {.underline = rtf::Underline::Dotted},
     [](const QTextCharFormat& f) { EXPECT_EQ(f.underlineStyle(), QTextCharFormat::DotLine); }},
    {"DoubleUnderlineDrawnSingle",
     {.underline = rtf::Underline::Double},
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.underlineStyle(), QTextCharFormat::SingleUnderline);
     }},
    {"WaveUnderline",
     {.underline = rtf::Underline::Wave},
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.underlineStyle(), QTextCharFormat::WaveUnderline);
     }},
    // Its characters come as Unicode: the Symbol face here would draw none of them.
    {"SymbolFaceLeftToTheView",
     {.fontFamily = "SYMBOL"},
     [](const QTextCharFormat& f) { EXPECT_FALSE(f.hasProperty(QTextFormat::FontFamilies)); }},
    {"ZapfDingbatsFaceLeftToTheView",
     {.fontFamily = "Zapf Dingbats", .fontKind = rtf::FontKind::Decorative},
     [](const QTextCharFormat& f) {
         EXPECT_FALSE(f.hasProperty(QTextFormat::FontFamilies));
         EXPECT_FALSE(f.hasProperty(QTextFormat::FontStyleHint));
     }},
    // The kind of a face that no font answers to picks one in its place; an installed
    // face keeps its own, whatever kind the table gives it.
    {"MissingModernFaceIsFixedPitch",
     {.fontFamily = "Menlo", .fontKind = rtf::FontKind::Modern},
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.fontStyleHint(), QFont::Monospace);
         EXPECT_TRUE(f.fontFixedPitch());
     }},
    {"MissingFixedPitchFaceOfNoKind",
     {.fontFamily = "Lucida Console", .fixedPitch = true},
     [](const QTextCharFormat& f) { EXPECT_TRUE(f.fontFixedPitch()); }},
    {"MissingRomanFace",
     {.fontFamily = "Book Antiqua", .fontKind = rtf::FontKind::Roman},
     [](const QTextCharFormat& f) { EXPECT_EQ(f.fontStyleHint(), QFont::Serif); }},
    {"MissingScriptFace",
     {.fontFamily = "Brush Script Std", .fontKind = rtf::FontKind::Script},
     [](const QTextCharFormat& f) { EXPECT_EQ(f.fontStyleHint(), QFont::Cursive); }},
    {"MissingTechnicalFaceNoHint",
     {.fontFamily = "Marlett", .fontKind = rtf::FontKind::Technical},
     [](const QTextCharFormat& f) { EXPECT_FALSE(f.hasProperty(QTextFormat::FontStyleHint)); }},
    {"InstalledFaceKeepsItsMatch",
     {.fontFamily = "DejaVu Sans", .fontKind = rtf::FontKind::Modern, .fixedPitch = true},
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{"DejaVu Sans"});
         EXPECT_FALSE(f.hasProperty(QTextFormat::FontStyleHint));
         EXPECT_FALSE(f.hasProperty(QTextFormat::FontFixedPitch));
     }},
    {"OtherFaceNamed",
     {.fontFamily = "Symbolic Sans"},
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{"Symbolic Sans"});
     }},
    // Sizes: \fs0 leaves the view's own size; an absurd size is brought back to 1638 points.
    {"NoSize",
     {.fontSizeHalfPoints = 0},
     [](const QTextCharFormat& f) { EXPECT_FALSE(f.hasProperty(QTextFormat::FontPointSize)); }},
    {"HugeSize",
     {.fontSizeHalfPoints = 2'000'000'000},
     [](const QTextCharFormat& f) { EXPECT_DOUBLE_EQ(f.fontPointSize(), 1638); }},
    {"OddHalfPoints",
     {.fontSizeHalfPoints = 21},
     [](const QTextCharFormat& f) { EXPECT_DOUBLE_EQ(f.fontPointSize(), 10.5); }},
};

void PrintTo(const CharacterCase& c, std::ostream* out)
{
    *out << c.name;
}

class CharacterFormats : public testing::TestWithParam<CharacterCase>
{
};

TEST_P(CharacterFormats, BecomeQtFormats)
{
    FaceLookup faces;
    GetParam().check(QtCharFormat(GetParam().format, faces));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CharacterFormats, testing::ValuesIn(kCharacterCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ParagraphCase
{
    const char* name;
    rtf::ParagraphFormat format;
    std::function<void(const QTextBlockFormat&)> check;
};

const std::vector<ParagraphCase> kParagraphCases = {
    {"SingleSpacing",
     {},
     [](const QTextBlockFormat& f) {
         EXPECT_EQ(f.lineHeightType(), QTextBlockFormat::SingleHeight);
     }},
    // \sl360\slmult1 is one and a half lines.
    {"MultipleSpacing",
     {.lineSpacingTwips = 360, .lineSpacingMultiple = true},
     [](const QTextBlockFormat& f) {
         EXPECT_EQ(f.lineHeightType(), QTextBlockFormat::ProportionalHeight);
         EXPECT_DOUBLE_EQ(f.lineHeight(), 150);
     }},
    {"AtLeastSpacing",
     {.lineSpacingTwips = 360},
     [](const QTextBlockFormat& f) {
         EXPECT_EQ(f.lineHeightType(), QTextBlockFormat::MinimumHeight);
         EXPECT_DOUBLE_EQ(f.lineHeight(), 24);
     }},
    {"ExactSpacing",
     {.lineSpacingTwips = -360, .lineSpacingMultiple = true},
     [](const QTextBlockFormat& f) {
         EXPECT_EQ(f.lineHeightType(), QTextBlockFormat::FixedHeight);
         EXPECT_DOUBLE_EQ(f.lineHeight(), 24);
     }},
    {"AbsurdLengthsStayOnThePage",
     {.leftIndentTwips = 2'000'000'000, .lineSpacingTwips = -2'147'483'647 - 1},
     [](const QTextBlockFormat& f) {
         EXPECT_DOUBLE_EQ(f.leftMargin(), 2112);
         EXPECT_DOUBLE_EQ(f.lineHeight(), 2112);
     }},
    // Stops in order of position, whatever order the writer gave them in, then the
    // default stops every half inch past the last.
    {"TabStops",
     {.tabStops = {{2880, rtf::TabStop::Kind::Right},
                   {720, rtf::TabStop::Kind::Decimal},
                   {1440, rtf::TabStop::Kind::Center}}},
     [](const QTextBlockFormat& f) {
         const QList<QTextOption::Tab> tabs = f.tabPositions();
         ASSERT_GE(tabs.size(), 4);
         EXPECT_EQ(tabs[0], QTextOption::Tab(48, QTextOption::DelimiterTab, QLatin1Char('.')));
         EXPECT_EQ(tabs[1], QTextOption::Tab(96, QTextOption::CenterTab));
         EXPECT_EQ(tabs[2], QTextOption::Tab(192, QTextOption::RightTab));
         EXPECT_EQ(tabs[3], QTextOption::Tab(240, QTextOption::LeftTab));
     }},
};

void PrintTo(const ParagraphCase& c, std::ostream* out)
{
    *out << c.name;
}

class ParagraphFormats : public testing::TestWithParam<ParagraphCase>
{
};

TEST_P(ParagraphFormats, BecomeQtFormats)
{
    GetParam().check(QtBlockFormat(GetParam().format));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ParagraphFormats, testing::ValuesIn(kParagraphCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the text after a tab starts, measured from the margin as a word processor does,
// whatever the paragraph's indents (Qt itself measures from the first line's start).
TEST(QtDocumentSink, TabsStopWhereAWordProcessorPutsThem)
{
    struct Case
    {
        const char* name;
        rtf::ParagraphFormat format;
        double afterTabPixels;
    };
    const Case cases[] = {
        {"NoIndentDefaultStop", {}, 48},
        {"IndentedStop", {.leftIndentTwips = 1440, .tabStops = {{2880}}}, 192},
        {"IndentedDefaultStopOnTheMarginGrid", {.leftIndentTwips = 360}, 48},
        // A list item: the marker hangs, its text lines up with the wrapped lines.
        {"HangingIndentIsAStop", {.leftIndentTwips = 720, .firstLineIndentTwips = -360}, 48},
        {"HangingIndentBeforeAStop",
         {.leftIndentTwips = 1440, .firstLineIndentTwips = -720, .tabStops = {{2880}}},
         96},
    };
    for (const Case& c : cases) {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setTextWidth(2000);
        Play({TextRun("a"), TabEvent(), TextRun("b")}, document, c.format);
        document.documentLayout();
        const QTextLayout* layout = document.firstBlock().layout();
        ASSERT_NE(layout, nullptr);
        ASSERT_GT(layout->lineCount(), 0) << c.name;
        EXPECT_DOUBLE_EQ(layout->position().x() + layout->lineAt(0).cursorToX(2), c.afterTabPixels)
            << c.name;
    }
}

TEST(QtDocumentSink, WordUnderliningLeavesTheSpacesBare)
{
    QTextDocument document;
    Play({TextRun("two  words", {.underline = rtf::Underline::Words})}, document);
    const auto fragments = Fragments(document.firstBlock());
    ASSERT_EQ(fragments.size(), 3u);
    EXPECT_EQ(fragments[0].text(), "two");
    EXPECT_TRUE(fragments[0].charFormat().fontUnderline());
    EXPECT_EQ(fragments[1].text(), "  ");
    EXPECT_FALSE(fragments[1].charFormat().fontUnderline());
    EXPECT_EQ(fragments[2].text(), "words");
    EXPECT_TRUE(fragments[2].charFormat().fontUnderline());
}

// An empty paragraph is as high as the text before it, not as the view's default font.
TEST(QtDocumentSink, EmptyParagraphTakesTheSizeOfTheTextBeforeIt)
{
    QTextDocument document;
    Play({TextRun("big", {.fontSizeHalfPoints = 48}), Paragraph(), Paragraph(), TextRun("next")},
         document);
    ASSERT_EQ(document.blockCount(), 3);
    EXPECT_DOUBLE_EQ(document.findBlockByNumber(1).charFormat().fontPointSize(), 24);
}

TEST(QtDocumentSink, ReplacesTheDocumentAndStartsANewHistory)
{
    QTextDocument document;
    document.setPlainText("old text");
    QTextCursor(&document).insertText("typed ");
    ASSERT_TRUE(document.isUndoAvailable());

    Play({TextRun("new")}, document);
    EXPECT_EQ(DocumentPlainText(document), "new");
    EXPECT_FALSE(document.isUndoAvailable());
    EXPECT_TRUE(document.isUndoRedoEnabled());
}

// Memory running out in the middle of a load: the document is closed for editing as
// after any load, with what it had taken, and its history is on again.
TEST(QtDocumentSink, AnExceptionWhileReadingLeavesTheDocumentUsable)
{
    QTextDocument document;
    try {
        QtDocumentSink sink(document, kViewCapacityCharacters);
        sink.Text("kept", {});
        sink.ParagraphEnd({});
        sink.Text("not yet in", {});
        throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
    }
    EXPECT_EQ(DocumentPlainText(document), "kept\r\n");
    EXPECT_TRUE(document.isUndoRedoEnabled());
    QTextCursor cursor(&document);
    cursor.insertText("typed");
    EXPECT_TRUE(document.isUndoAvailable());
}

// Past the capacity nothing more is taken, and the sink says so.
TEST(QtDocumentSink, StopsAtTheCapacity)
{
    QTextDocument document;
    EXPECT_TRUE(Play({TextRun("abc"), Paragraph(), TextRun("d")}, document, {}, 5));
    QTextDocument over;
    EXPECT_FALSE(
        Play({TextRun("abc"), Paragraph(), TextRun("de"), Paragraph(), TextRun("f")}, over, {}, 5));
    EXPECT_EQ(DocumentPlainText(over), "abc\r\n");
}

} // namespace
