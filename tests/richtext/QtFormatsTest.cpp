// The reader's formats in Qt's terms, one table for characters and one for paragraphs, and
// where tabs stop once Qt lays a paragraph out.
#include "QtFormats.h"
#include "InstalledFonts.h"
#include "QtBorders.h"
#include "TextFormatProperties.h"

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One row: a format of the reader's, and what to check of Qt's format made of it.
template <class Format, class QtFormat> struct ConversionCase
{
    const char* name;
    Format format;
    std::function<void(const QtFormat&)> check;
};

template <class Format, class QtFormat>
void PrintTo(const ConversionCase<Format, QtFormat>& c, std::ostream* out)
{
    *out << c.name;
}

using CharacterCase = ConversionCase<rtf::CharacterFormat, QTextCharFormat>;

const std::vector<CharacterCase> kCharacterCases = {
    // The reader's default format: a word processor's default face, 12 points, no colour of
    // its own.
    {"Plain",
     {},
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.fontWeight(), QFont::Normal);
         EXPECT_FALSE(f.fontItalic());
         EXPECT_DOUBLE_EQ(f.fontPointSize(), 12);
         EXPECT_EQ(f.fontFamilies().toStringList(),
                   (QStringList{"Times New Roman", "Liberation Serif"}));
         EXPECT_FALSE(f.hasProperty(QTextFormat::ForegroundBrush));
         EXPECT_FALSE(f.hasProperty(QTextFormat::BackgroundBrush));
     }},
    {"BoldInANamedFace",
     {.bold = true, .fontFamily = "Times New Roman", .fontSizeHalfPoints = 20},
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.fontWeight(), QFont::Bold);
         EXPECT_DOUBLE_EQ(f.fontPointSize(), 10);
         EXPECT_EQ(f.fontFamilies().toStringList(),
                   (QStringList{"Times New Roman", "Liberation Serif"}));
     }},
    // The common office faces name their metric twins, whatever the case of their names.
    {"CalibriNamesCarlito",
     {.fontFamily = "calibri", .fontKind = rtf::FontKind::Swiss},
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.fontFamilies().toStringList(), (QStringList{"calibri", "Carlito"}));
     }},
    {"CambriaNamesCaladea",
     {.fontFamily = "Cambria", .fontKind = rtf::FontKind::Roman},
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.fontFamilies().toStringList(), (QStringList{"Cambria", "Caladea"}));
     }},
    {"CourierNewNamesLiberationMono",
     {.fontFamily = "Courier New"},
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.fontFamilies().toStringList(),
                   (QStringList{"Courier New", "Liberation Mono"}));
     }},
    {"ItalicInColours",
     {.italic = true, .textColor = rtf::Color{255, 0, 0}, .backgroundColor = rtf::Color{0, 0, 255}},
     [](const QTextCharFormat& f) {
         EXPECT_TRUE(f.fontItalic());
         EXPECT_EQ(f.foreground().color(), QColor(255, 0, 0));
         EXPECT_EQ(f.background().color(), QColor(0, 0, 255));
     }},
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
    // Qt draws the first line of a double or thick underline, the view the rest.
    {"DoubleUnderlineSecondLineByTheView",
     {.underline = rtf::Underline::Double},
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.underlineStyle(), QTextCharFormat::SingleUnderline);
         EXPECT_EQ(f.intProperty(kExtraLinesProperty), kDoubleUnderline);
     }},
    {"ThickUnderlineThickenedByTheView",
     {.underline = rtf::Underline::Thick},
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.underlineStyle(), QTextCharFormat::SingleUnderline);
         EXPECT_EQ(f.intProperty(kExtraLinesProperty), kThickUnderline);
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
    // Depends on the installed fonts: DejaVu Sans must be there.
    {"InstalledFaceKeepsItsMatch",
     {.fontFamily = "DejaVu Sans", .fontKind = rtf::FontKind::Modern, .fixedPitch = true},
     [](const QTextCharFormat& f) {
         ASSERT_TRUE(FacesOfScriptsPackagesInstalled());
         EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{"DejaVu Sans"});
         EXPECT_FALSE(f.hasProperty(QTextFormat::FontStyleHint));
         EXPECT_FALSE(f.hasProperty(QTextFormat::FontFixedPitch));
     }},
    {"OtherFaceNamed",
     {.fontFamily = "Symbolic Sans"},
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{"Symbolic Sans"});
     }},
    // Text moves by at most its own height, however far \up takes it.
    {"RaisedByMoreThanItsHeight",
     {.baselineOffsetHalfPoints = 3276, .fontSizeHalfPoints = 20},
     [](const QTextCharFormat& f) { EXPECT_DOUBLE_EQ(f.baselineOffset(), 100); }},
    {"OddHalfPoints",
     {.fontSizeHalfPoints = 21},
     [](const QTextCharFormat& f) { EXPECT_DOUBLE_EQ(f.fontPointSize(), 10.5); }},
    // Effects that Qt cannot draw as a word processor does: the nearest, and always in sight.
    {"DoubleStrikeSecondLineByTheView",
     {.doubleStrikeThrough = true, .underline = rtf::Underline::Double},
     [](const QTextCharFormat& f) {
         EXPECT_TRUE(f.fontStrikeOut());
         EXPECT_EQ(f.intProperty(kExtraLinesProperty), kDoubleStrike | kDoubleUnderline);
     }},
    {"WhiteEngravedTextOutlinedInGrey",
     {.effect = rtf::TextEffect::Engraved, .textColor = rtf::Color{255, 255, 255}},
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.foreground().color(), QColor(255, 255, 255));
         EXPECT_EQ(f.textOutline().color(), QColor(128, 128, 128));
         EXPECT_NE(f.textOutline().style(), Qt::NoPen);
     }},
    {"EmbossedTextKeepsItsColour",
     {.effect = rtf::TextEffect::Embossed, .textColor = rtf::Color{0, 0, 255}},
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.foreground().color(), QColor(0, 0, 255));
         EXPECT_NE(f.textOutline().style(), Qt::NoPen);
     }},
    {"OutlinedTextIsHollow",
     {.effect = rtf::TextEffect::Outlined, .textColor = rtf::Color{255, 0, 0}},
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.foreground().color().alpha(), 0);
         EXPECT_EQ(f.textOutline().color(), QColor(255, 0, 0));
     }},
    {"WhiteOutlinedTextOutlinedInGrey",
     {.effect = rtf::TextEffect::Outlined, .textColor = rtf::Color{255, 255, 255}},
     [](const QTextCharFormat& f) { EXPECT_EQ(f.textOutline().color(), QColor(128, 128, 128)); }},
    {"ShadowedTextStaysPlain",
     {.effect = rtf::TextEffect::Shadowed},
     [](const QTextCharFormat& f) {
         EXPECT_FALSE(f.hasProperty(QTextFormat::TextOutline));
         EXPECT_FALSE(f.hasProperty(QTextFormat::ForegroundBrush));
     }},
    // \expndtw30 is two pixels after each letter; \expnd-4 (quarter points) one closer.
    {"LetterSpacingInPixels",
     {.letterSpacingTwips = 30},
     [](const QTextCharFormat& f) {
         EXPECT_EQ(f.fontLetterSpacingType(), QFont::AbsoluteSpacing);
         EXPECT_DOUBLE_EQ(f.fontLetterSpacing(), 2);
     }},
    {"CondensedLetters",
     {.letterSpacingTwips = -15},
     [](const QTextCharFormat& f) { EXPECT_DOUBLE_EQ(f.fontLetterSpacing(), -1); }},
    {"KerningFromItsSize",
     {.fontSizeHalfPoints = 28, .kerningHalfPoints = 28},
     [](const QTextCharFormat& f) { EXPECT_TRUE(f.fontKerning()); }},
    {"NoKerningBelowItsSize",
     {.fontSizeHalfPoints = 24, .kerningHalfPoints = 28},
     [](const QTextCharFormat& f) {
         EXPECT_TRUE(f.hasProperty(QTextFormat::FontKerning));
         EXPECT_FALSE(f.fontKerning());
     }},
    {"KerningLeftToQtWhenNotSaid",
     {},
     [](const QTextCharFormat& f) { EXPECT_FALSE(f.hasProperty(QTextFormat::FontKerning)); }},
};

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

using ParagraphCase = ConversionCase<rtf::ParagraphFormat, QTextBlockFormat>;

const std::vector<ParagraphCase> kParagraphCases =
    {
        {"AlignedLeftByDefault",
         {},
         [](const QTextBlockFormat& f) {
             EXPECT_EQ(f.alignment(), Qt::AlignLeft);
             EXPECT_DOUBLE_EQ(f.leftMargin(), 0);
             EXPECT_DOUBLE_EQ(f.textIndent(), 0);
         }},
        {"Justified",
         {.alignment = rtf::Alignment::Justified},
         [](const QTextBlockFormat& f) { EXPECT_EQ(f.alignment(), Qt::AlignJustify); }},
        {"RightAligned",
         {.alignment = rtf::Alignment::Right},
         [](const QTextBlockFormat& f) { EXPECT_EQ(f.alignment(), Qt::AlignRight); }},
        // Twips at 96 pixels an inch.
        {"CentredWithIndentsAndSpaces",
         {.alignment = rtf::Alignment::Center,
          .leftIndentTwips = 1440,
          .rightIndentTwips = 720,
          .firstLineIndentTwips = -360,
          .spaceBeforeTwips = 120,
          .spaceAfterTwips = 240},
         [](const QTextBlockFormat& f) {
             EXPECT_EQ(f.alignment(), Qt::AlignHCenter);
             EXPECT_DOUBLE_EQ(f.leftMargin(), 96);
             EXPECT_DOUBLE_EQ(f.rightMargin(), 48);
             EXPECT_DOUBLE_EQ(f.textIndent(), -24);
             EXPECT_DOUBLE_EQ(f.topMargin(), 8);
             EXPECT_DOUBLE_EQ(f.bottomMargin(), 16);
         }},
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
        // The widest page's lengths, the largest that the reader reports.
        {"LengthsOfTheWidestPage",
         {.leftIndentTwips = rtf::kLargestPageLengthTwips,
          .lineSpacingTwips = -rtf::kLargestPageLengthTwips},
         [](const QTextBlockFormat& f) {
             EXPECT_DOUBLE_EQ(f.leftMargin(), 2112);
             EXPECT_DOUBLE_EQ(f.lineHeight(), 2112);
         }},
        // Shading: the pattern's share of its colour over the fill; a fill alone is solid.
        {"SolidFill",
         {.shading = {.fill = rtf::Color{153, 204, 255}}},
         [](const QTextBlockFormat& f) {
             EXPECT_EQ(f.background().color(), QColor(153, 204, 255));
         }},
        {"PatternOverWhite",
         {.shading = {.patternHundredths = 500}},
         [](const QTextBlockFormat& f) {
             EXPECT_EQ(f.background().color(), QColor(242, 242, 242));
         }},
        {"PatternColourHalfOverFill",
         {.shading = {.fill = rtf::Color{0, 0, 200},
                      .pattern = rtf::Color{200, 0, 0},
                      .patternHundredths = 5000}},
         [](const QTextBlockFormat& f) { EXPECT_EQ(f.background().color(), QColor(100, 0, 100)); }},
        {"PatternColourAloneShadesNothing",
         {.shading = {.pattern = rtf::Color{200, 0, 0}}},
         [](const QTextBlockFormat& f) {
             EXPECT_FALSE(f.hasProperty(QTextFormat::BackgroundBrush));
         }},
        // A double border is two lines and the gap between them; a thick one at least two pixels.
        {"DoubleAndThickBorders",
         {.borders = {.top = {rtf::BorderStyle::Double, 15, 0, {}},
                      .left = {rtf::BorderStyle::Thick, 0, 60, rtf::Color{1, 2, 3}}}},
         [](const QTextBlockFormat& f) {
             const auto top = BlockBorderOf(f, BlockSide::Top);
             ASSERT_TRUE(top.has_value());
             EXPECT_DOUBLE_EQ(top->width, 3);
             EXPECT_FALSE(top->color.isValid());
             EXPECT_DOUBLE_EQ(f.topMargin(), 3);
             const auto left = BlockBorderOf(f, BlockSide::Left);
             ASSERT_TRUE(left.has_value());
             EXPECT_DOUBLE_EQ(left->width, 2);
             EXPECT_DOUBLE_EQ(left->space, 4);
             EXPECT_EQ(left->color, QColor(1, 2, 3));
             EXPECT_DOUBLE_EQ(f.leftMargin(), 0);
             EXPECT_FALSE(BlockBorderOf(f, BlockSide::Bottom).has_value());
         }},
        {"PageEnd",
         {.spaceAfterTwips = 120, .pageBreakAfter = true},
         [](const QTextBlockFormat& f) {
             EXPECT_TRUE(f.boolProperty(kPageEndProperty));
             EXPECT_DOUBLE_EQ(f.bottomMargin(), 8 + kPageEndGapPixels);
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

class ParagraphFormats : public testing::TestWithParam<ParagraphCase>
{
};

TEST_P(ParagraphFormats, BecomeQtFormats)
{
    GetParam().check(QtBlockFormat(GetParam().format));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ParagraphFormats, testing::ValuesIn(kParagraphCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Indents meant for a page wider than the view: narrowed in proportion to leave half of
// the view's width to the text, and left as they are where they leave more.
TEST(QtFormats, IndentsLeaveHalfTheViewToTheText)
{
    struct Case
    {
        const char* name;
        rtf::ParagraphFormat format;
        double left, right, firstLine; // in pixels, for a 400-pixel view
    };
    const Case cases[] = {
        {"NarrowIndentsKept", {.leftIndentTwips = 1440, .rightIndentTwips = 1440}, 96, 96, 0},
        // 3.9 inches on the left, which would leave a line of 26 pixels.
        {"WideLeftIndent", {.leftIndentTwips = 5616}, 200, 0, 0},
        // Two inches on each side: 16 pixels of text.
        {"WideBothSides", {.leftIndentTwips = 2880, .rightIndentTwips = 2880}, 100, 100, 0},
        // A hanging list item keeps its hang in proportion.
        {"WideHangingIndent",
         {.leftIndentTwips = 6000, .firstLineIndentTwips = -3000},
         200,
         0,
         -100},
        // A first line indented past the others counts too.
        {"WideFirstLine", {.firstLineIndentTwips = 6000}, 0, 0, 200},
    };
    for (const Case& c : cases) {
        const QTextBlockFormat f = QtBlockFormat(c.format, 400);
        EXPECT_NEAR(f.leftMargin(), c.left, 0.1) << c.name;
        EXPECT_NEAR(f.rightMargin(), c.right, 0.1) << c.name;
        EXPECT_NEAR(f.textIndent(), c.firstLine, 0.1) << c.name;
    }
    // Lines that do not wrap (an unknown width) keep the document's indents.
    EXPECT_DOUBLE_EQ(QtBlockFormat({.leftIndentTwips = 5616}).leftMargin(), 374.4);
}

// Stops that align the text before them past the first line's end, on a page wider than the
// view, end it at the line's end; stops within the line, and left stops, stay where they are.
TEST(QtFormats, AligningStopsPastTheViewEndAtTheLinesEnd)
{
    rtf::ParagraphFormat format;
    format.leftIndentTwips = 1500; // 100 pixels, which leave 300 of a 400-pixel view
    format.tabStops = {{3000, rtf::TabStop::Kind::Right},
                       {7000, rtf::TabStop::Kind::Left},
                       {8000, rtf::TabStop::Kind::Center},
                       {9000, rtf::TabStop::Kind::Right}};
    const QList<QTextOption::Tab> tabs = QtBlockFormat(format, 400).tabPositions();
    ASSERT_GE(tabs.size(), 4);
    EXPECT_EQ(tabs[0], QTextOption::Tab(100, QTextOption::RightTab));
    EXPECT_EQ(tabs[1], QTextOption::Tab(5500 / 15.0, QTextOption::LeftTab));
    EXPECT_EQ(tabs[2], QTextOption::Tab(299, QTextOption::RightTab));
    EXPECT_EQ(tabs[3], QTextOption::Tab(299, QTextOption::RightTab));
    EXPECT_EQ(QtBlockFormat(format).tabPositions()[3],
              QTextOption::Tab(7500 / 15.0, QTextOption::RightTab));
}

// Where the text after a tab starts, measured from the margin as a word processor does,
// whatever the paragraph's indents (Qt itself measures from the first line's start).
TEST(QtFormats, TabsStopWhereAWordProcessorPutsThem)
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
        UseDefaultTabInterval(document);
        QTextCursor cursor(&document);
        cursor.setBlockFormat(QtBlockFormat(c.format));
        cursor.insertText("a\tb");
        document.documentLayout();
        const QTextLayout* layout = document.firstBlock().layout();
        ASSERT_NE(layout, nullptr);
        ASSERT_GT(layout->lineCount(), 0) << c.name;
        EXPECT_DOUBLE_EQ(layout->position().x() + layout->lineAt(0).cursorToX(2), c.afterTabPixels)
            << c.name;
    }
}

} // namespace
