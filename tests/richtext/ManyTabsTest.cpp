// Paragraphs of a great many tabs, loaded, laid out and drawn as the view does them. Qt's
// layout measures the rest of a paragraph for each tab that goes to one of the paragraph's own
// stops; a paragraph of more tabs than a word processor gives stops keeps its text, tabs and
// all, and takes the default stops, which Qt finds at once.
#include "BlockDecorations.h"
#include "DocumentText.h"
#include "QtFormats.h"
#include "RtfDocument.h"
#include "TextFormatProperties.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

constexpr int kWidth = 600;
constexpr int kScreenHeight = 800;

// `stops` stops a few pixels apart (right, centred, dotted and left in turn) and `tabs` tabs,
// each followed by `after(i)`, in one paragraph.
template <class After> std::string TabsParagraph(int stops, int tabs, After after)
{
    static const char* const kKinds[] = {"\\tqr", "\\tqc", "\\tldot", ""};
    std::string rtf = "\\pard\\fs24";
    for (int i = 0; i < stops; ++i)
        rtf += std::string(kKinds[i % 4]) + "\\tx" + std::to_string(100 + 10 * i);
    rtf += ' ';
    for (int i = 0; i < tabs; ++i)
        rtf += "\\tab " + after(i);
    return rtf + "\\par\n";
}

std::string NoText(int)
{
    return {};
}

// The area from `top` that a screen of the view shows: Qt's drawing of the document between
// the decorations' two layers.
void DrawScreen(QTextDocument& document, qreal top)
{
    QImage image(kWidth, kScreenHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(0, -top);
    const QRectF area(0, top, kWidth, kScreenHeight);
    PaintBlockDecorations(painter, document, area, Qt::black, DecorationLayer::UnderText);
    document.drawContents(&painter, area);
    PaintBlockDecorations(painter, document, area, Qt::black, DecorationLayer::OverText);
}

// One paragraph of thousands of tabs (the length of a page of them, wrapped onto hundreds
// of lines) loads, lays out and draws its first and last screens in a fraction of a second;
// measured against the rest of the paragraph, tab by tab, it took seconds, and the bound
// below (twenty times the time it takes) catches that. Its text keeps every tab.
TEST(ManyTabs, LongParagraphsOfTabsLoadAtOnceAndKeepTheirText)
{
    struct Case
    {
        const char* name;
        std::string rtf;
        std::string text;
    };
    std::string numbered;
    for (int i = 0; i < 2000; ++i)
        numbered += '\t' + std::to_string(i);
    const Case cases[] = {
        {"2,000 stops of every kind, a tab and a number to each",
         TabsParagraph(2000, 2000, [](int i) { return std::to_string(i); }), numbered},
        {"4,000 tabs over 2,000 stops", TabsParagraph(2000, 4000, NoText), std::string(4000, '\t')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        QTextDocument document;
        document.setTextWidth(kWidth);
        ASSERT_TRUE(LoadRtfIntoDocument("{\\rtf1\\ansi " + c.rtf + "}", document));
        const qreal height = document.documentLayout()->documentSize().height();
        DrawScreen(document, 0);
        DrawScreen(document, std::max(height - kScreenHeight, 0.0));
        const auto seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
        EXPECT_LT(seconds.count(), 10.0);
        EXPECT_GT(height, 20 * kScreenHeight / 10); // wrapped onto many lines
        EXPECT_EQ(DocumentPlainTextUtf8(document), c.text);
    }
}

// A paragraph keeps its own stops and their leaders up to as many tabs as a word processor
// gives it stops; past that it has the default ones, and the paragraphs after it, in the
// same format, have their own again. A table's cell is a paragraph too.
TEST(ManyTabs, ParagraphsPastTheirTabsLimitTakeTheDefaultStops)
{
    const auto tabs = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "\\tab";
        return text;
    };
    const std::string row = "\\trowd\\cellx5000\\pard\\intbl\\tldot\\tx1000 " +
                            tabs(kMostTabsAtOwnStops + 1) + "\\cell\\row\n";
    const std::string paragraph = "\\pard\\tldot\\tx1000 ";
    QTextDocument document;
    document.setTextWidth(kWidth);
    ASSERT_TRUE(LoadRtfIntoDocument("{\\rtf1\\ansi " + paragraph + tabs(kMostTabsAtOwnStops) +
                                        "\\par\n" + tabs(kMostTabsAtOwnStops + 1) + "\\par\n" +
                                        tabs(1) + "\\par\n" + row + "\\pard after\\par}",
                                    document));
    struct Case
    {
        const char* name;
        int tabs;
        bool ownStops;
    };
    const Case cases[] = {
        {"as many tabs as the limit", kMostTabsAtOwnStops, true},
        {"one tab more", kMostTabsAtOwnStops + 1, false},
        {"the next paragraph, of one tab", 1, true},
        {"a cell of one tab more", kMostTabsAtOwnStops + 1, false},
    };
    QTextBlock block = document.firstBlock();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (block.isValid() && block.text().isEmpty()) // the table's spacer
            block = block.next();
        ASSERT_TRUE(block.isValid());
        EXPECT_EQ(block.text().count(QLatin1Char('\t')), c.tabs);
        const QTextBlockFormat format = block.blockFormat();
        EXPECT_EQ(!format.tabPositions().isEmpty(), c.ownStops);
        EXPECT_EQ(format.hasProperty(kTabLeadersProperty), c.ownStops);
        block = block.next();
    }
}

// The leaders are drawn on the lines that a screen shows, far down a paragraph of many
// lines as on its first.
TEST(ManyTabs, LeadersAreDrawnOnTheLinesShown)
{
    std::string lines;
    for (int i = 0; i < 60; ++i)
        lines += "line\\tab " + std::to_string(i) + "\\line ";
    QTextDocument document;
    document.setTextWidth(kWidth);
    ASSERT_TRUE(LoadRtfIntoDocument("{\\rtf1\\ansi\\pard\\fs24\\tldot\\tx5000 " + lines + "\\par}",
                                    document));
    document.documentLayout()->documentSize(); // lays the document out
    const QTextBlock block = document.firstBlock();
    const QTextLayout* layout = block.layout();
    ASSERT_GT(layout->lineCount(), 50);
    const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft();
    for (const int shown : {0, 50}) {
        SCOPED_TRACE(shown);
        const QTextLine line = layout->lineAt(shown);
        const qreal top = origin.y() + line.y() - 1;
        const QRectF area(0, top, kWidth, 3 * line.height());
        QImage image(kWidth, int(area.height()), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(0, -top);
        PaintBlockDecorations(painter, document, area, Qt::black, DecorationLayer::OverText);
        painter.end();
        const int tab = int(block.text().indexOf(QLatin1Char('\t'), line.textStart()));
        const int baseline = int(line.y() + line.ascent() + origin.y() - top);
        int dark = 0;
        for (int x = int(origin.x() + line.cursorToX(tab)) + 4;
             x < int(origin.x() + line.cursorToX(tab + 1)) - 4; ++x)
            for (int y = baseline - 3; y <= baseline + 3; ++y)
                dark += image.pixelColor(x, y).lightness() < 160;
        EXPECT_GT(dark, 20);
    }
}

} // namespace
