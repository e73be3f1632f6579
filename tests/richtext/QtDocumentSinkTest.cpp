// What the Qt sink makes of the reader's formats.
#include "Fragments.h"
#include "QtFormats.h"
#include "SinkEvents.h"
#include "TextFormatProperties.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Each paragraph's format lands on its own block, the document's first block included,
// also when a paragraph repeats the format of the one before it or goes back to the
// default; and no empty block is added at either end.
TEST(QtDocumentSink, ParagraphFormatsLandOnTheirBlocks)
{
    rtf::ParagraphFormat centred{.alignment = rtf::Alignment::Center, .leftIndentTwips = 1440};
    rtf::ParagraphFormat justified{.alignment = rtf::Alignment::Justified};
    QTextDocument document;
    Play({TextRun("one"), Paragraph(centred), TextRun("two"), Paragraph(centred), TextRun("three"),
          Paragraph(), TextRun("four")},
         document, justified);

    ASSERT_EQ(document.blockCount(), 4);
    const struct
    {
        const char* text;
        Qt::Alignment alignment;
        qreal leftMargin; // pixels: twips at 96 an inch
    } expected[] = {{"one", Qt::AlignHCenter, 96},
                    {"two", Qt::AlignHCenter, 96},
                    {"three", Qt::AlignLeft, 0},
                    {"four", Qt::AlignJustify, 0}};
    for (int number = 0; number < 4; ++number) {
        const QTextBlock block = document.findBlockByNumber(number);
        EXPECT_EQ(block.text(), expected[number].text);
        EXPECT_EQ(block.blockFormat().alignment(), expected[number].alignment) << number;
        EXPECT_DOUBLE_EQ(block.blockFormat().leftMargin(), expected[number].leftMargin) << number;
    }
}

// The sink starts each block in the format it guesses the paragraph has (that of the one
// before, or of the one before that where paragraphs go back and forth) and mends the guess
// where it was wrong: whatever the order of formats, and with empty paragraphs (a page's end)
// among them, each block ends in its own paragraph's format.
TEST(QtDocumentSink, BlocksKeepTheirFormatsWhereParagraphsGoBackAndForth)
{
    const rtf::ParagraphFormat formats[] = {
        {.alignment = rtf::Alignment::Left, .spaceAfterTwips = 120},
        {.alignment = rtf::Alignment::Center, .spaceAfterTwips = 120, .pageBreakAfter = true},
        {.alignment = rtf::Alignment::Right, .leftIndentTwips = 720},
    };
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    // A letter for each paragraph, its format's; a capital one holds text, a small one none.
    const char* const orders[] = {
        "AbAbAbAbAb", "AAAbAAAbAA", "AbAbAbAAAAA", "AbAbBBBaBa", "ABABCABAB",
        "AbAbCcAbAb", "ABBABBABB",  "AbAbaBaBAA",  "CaCaCCaaCa", "AcAcAcBcBc",
    };
    for (const std::string_view order : orders) {
        std::vector<SinkEvent> events;
        for (const char letter : order) {
            const bool text = letter >= 'A' && letter <= 'Z';
            if (text) events.push_back(TextRun("text"));
            events.push_back(Paragraph(formats[(text ? letter - 'A' : letter - 'a')]));
        }
        QTextDocument document;
        Play(events, document);
        ASSERT_EQ(document.blockCount(), int(order.size()) + 1) << order;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const int index = order[i] >= 'a' ? order[i] - 'a' : order[i] - 'A';
            const QTextBlockFormat format = document.findBlockByNumber(int(i)).blockFormat();
            EXPECT_EQ(format.alignment(), alignments[index]) << order << " paragraph " << i;
            EXPECT_EQ(format.property(kPageEndProperty).toBool(), formats[index].pageBreakAfter)
                << order << " paragraph " << i;
            EXPECT_DOUBLE_EQ(format.leftMargin(), index == 2 ? 48 : 0)
                << order << " paragraph " << i;
        }
    }
}

// Runs in different formats stay apart, each in its own format.
TEST(QtDocumentSink, CharacterRunsKeepTheirFormats)
{
    const rtf::CharacterFormat formats[] = {
        {},
        {.bold = true, .fontFamily = "Times New Roman", .fontSizeHalfPoints = 20},
        {.italic = true, .textColor = rtf::Color{255, 0, 0}}};
    QTextDocument document;
    Play({TextRun("plain ", formats[0]), TextRun("bold", formats[1]), TextRun("red", formats[2])},
         document);

    const auto fragments = Fragments(document.firstBlock());
    ASSERT_EQ(fragments.size(), 3u);
    const struct
    {
        const char* text;
        bool bold;
        bool italic;
        const char* family; // the first face asked for: a run of none is in the default face
        qreal points;
        QColor color; // invalid: the view's text colour
    } expected[] = {{"plain ", false, false, "Times New Roman", 12, QColor()},
                    {"bold", true, false, "Times New Roman", 10, QColor()},
                    {"red", false, true, "Times New Roman", 12, QColor(255, 0, 0)}};
    for (std::size_t i = 0; i < 3; ++i) {
        const QTextCharFormat format = fragments[i].charFormat();
        EXPECT_EQ(fragments[i].text(), expected[i].text);
        EXPECT_EQ(format.fontWeight() == QFont::Bold, expected[i].bold) << i;
        EXPECT_EQ(format.fontItalic(), expected[i].italic) << i;
        const QStringList families = format.fontFamilies().toStringList();
        EXPECT_EQ(families.isEmpty() ? QString() : families.first(),
                  QString::fromUtf8(expected[i].family))
            << i;
        EXPECT_DOUBLE_EQ(format.fontPointSize(), expected[i].points) << i;
        EXPECT_EQ(format.hasProperty(QTextFormat::ForegroundBrush), expected[i].color.isValid())
            << i;
        if (expected[i].color.isValid()) {
            EXPECT_EQ(format.foreground().color(), expected[i].color) << i;
        }
    }
}

// A document that cycles through more formats than the sink keeps converted: each run
// shows in its own format the second time round as the first, as converting it afresh
// makes it, though the face's name it was reported with is gone by then.
TEST(QtDocumentSink, FormatsCycledPastTheConvertedOnesKeepTheirOwn)
{
    constexpr int kFormats = 5'000;
    const auto formatOf = [](int k, std::string_view family) {
        return rtf::CharacterFormat{.bold = k % 3 == 0,
                                    .fontFamily = family,
                                    .fontSizeHalfPoints = 8 + k % 100,
                                    .letterSpacingTwips = k / 100};
    };
    const auto familyOf = [](int k) { return std::string(k % 2 ? "Arial" : "Courier New"); };
    QTextDocument document;
    {
        QtDocumentSink sink(document, kViewCapacityCharacters);
        for (int round = 0; round < 2; ++round)
            for (int k = 0; k < kFormats; ++k) {
                const std::string family = familyOf(k);
                sink.Text("x", formatOf(k, family));
            }
        sink.DocumentEnd({});
    }

    const auto fragments = Fragments(document.firstBlock());
    ASSERT_EQ(fragments.size(), std::size_t(2 * kFormats));
    FaceLookup faces;
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        const int k = int(i % kFormats);
        const std::string family = familyOf(k);
        ASSERT_EQ(fragments[i].charFormat(), QtCharFormat(formatOf(k, family), faces)) << i;
    }
}

// The face of the text before a paragraph's mark gives the paragraph's lines their height,
// however many formats are converted between that text and the paragraph's end (pictures,
// each in a format of its own).
TEST(QtDocumentSink, ParagraphLinesAreOfTheMarksFaceAfterManyFormats)
{
    const rtf::CharacterFormat big{.fontSizeHalfPoints = 48};
    const rtf::ParagraphFormat atLeast{.lineSpacingTwips = 240};
    const auto lineHeight = [&](int pictures) {
        QTextDocument document;
        {
            QtDocumentSink sink(document, kViewCapacityCharacters);
            sink.Text("big", big);
            for (int k = 0; k < pictures; ++k)
                sink.PictureAt({.widthTwips = 15, .heightTwips = 15},
                               {.fontSizeHalfPoints = 8, .letterSpacingTwips = k});
            sink.ParagraphEnd(atLeast);
            sink.DocumentEnd({});
        }
        const QTextBlockFormat format = document.firstBlock().blockFormat();
        return std::pair(format.lineHeightType(), format.lineHeight());
    };
    EXPECT_EQ(lineHeight(5'000), lineHeight(0));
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

// Links in one format, one after the other, each keep their own address, and the text after
// them in the same format is no link; a link in another format is as much a link.
TEST(QtDocumentSink, EachLinkKeepsItsOwnAddress)
{
    const rtf::CharacterFormat underlined{.underline = rtf::Underline::Single};
    QTextDocument document;
    {
        QtDocumentSink sink(document, kViewCapacityCharacters);
        const struct
        {
            const char* target;
            const char* text;
            rtf::CharacterFormat format;
        } links[] = {{"https://example.org/1", "one", underlined},
                     {"https://example.org/2", "two", underlined},
                     {"#three", "three", {}}};
        for (const auto& link : links) {
            sink.LinkBegin(link.target);
            sink.Text(link.text, link.format);
            sink.LinkEnd();
        }
        sink.Text("after", underlined);
        sink.DocumentEnd({});
    }
    const auto fragments = Fragments(document.firstBlock());
    ASSERT_EQ(fragments.size(), 4u);
    const char* const targets[] = {"https://example.org/1", "https://example.org/2", "#three"};
    for (std::size_t i = 0; i < 3; ++i) {
        const QTextCharFormat format = fragments[i].charFormat();
        EXPECT_TRUE(format.isAnchor()) << i;
        EXPECT_EQ(format.anchorHref(), targets[i]) << i;
        EXPECT_EQ(format.toolTip(), targets[i]) << i;
    }
    EXPECT_TRUE(fragments[1].charFormat().fontUnderline());
    EXPECT_EQ(fragments[3].text(), "after");
    EXPECT_FALSE(fragments[3].charFormat().isAnchor());
    EXPECT_TRUE(fragments[3].charFormat().anchorHref().isEmpty());
    EXPECT_TRUE(fragments[3].charFormat().toolTip().isEmpty());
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
