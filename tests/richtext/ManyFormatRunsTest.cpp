// A document of more runs of text in formats of their own than the view shows formatted. Qt's
// document costs each run a few look-ups in its trees however short it is; past the bound a
// run shows in its paragraph's plain format, its text kept whole and in order, and the
// Qt-free text follows the view's document at every insertion's edge.
#include "DocumentText.h"
#include "RtfDocument.h"
#include "ViewCapacity.h"
#include "ViewText.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <string>

namespace {

// A paragraph of `pairs` letters, every other one bold: two runs a pair. A CR that ends one
// run and a LF that starts the next make two line ends while they are insertions apart, and
// one once they join: the view and its text must part them alike.
std::string PairsParagraph(int pairs)
{
    std::string rtf = "\\pard\\plain\\f0\\fs24 x\\u13?{\\b\\u10?}";
    for (int k = 0; k < pairs; ++k)
        rtf += "a{\\b b}";
    return rtf + "\\par\n";
}

int Fragments(const QTextBlock& block)
{
    int fragments = 0;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        ++fragments;
    return fragments;
}

TEST(ManyFormatRuns, RunsPastTheBoundShowInTheirParagraphsPlainFormat)
{
    constexpr int kPairs = int(kMostFormatRuns / 2) + 10'000;
    const std::string bytes = R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}})" +
                              PairsParagraph(kPairs) + PairsParagraph(40) + "}";
    QTextDocument document;
    LoadViewDocument(bytes, document);

    // Each view has the text whole, and both part the CR and the LF past the bound alike:
    // apart before it, an empty paragraph between them; joined after it, one paragraph end.
    std::string pairs;
    for (int k = 0; k < kPairs; ++k)
        pairs += "ab";
    std::string lastPairs;
    for (int k = 0; k < 40; ++k)
        lastPairs += "ab";
    const std::string text = DocumentPlainText(document);
    EXPECT_EQ(text, "x\r\n\r\n" + pairs + "\r\nx\r\n" + lastPairs);
    EXPECT_EQ(ViewText(bytes, false), text);

    // The long paragraph is formatted up to the bound, and one run after it; the last one,
    // wholly past it, is one plain run.
    const QTextBlock formatted = document.findBlockByNumber(2);
    ASSERT_EQ(formatted.length(), int(pairs.size()) + 1);
    EXPECT_LT(formatted.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ((++formatted.begin()).fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_NEAR(Fragments(formatted), int(kMostFormatRuns), 2);
    const QTextBlock plain = document.findBlockByNumber(4);
    ASSERT_EQ(plain.text().toStdString(), lastPairs);
    EXPECT_EQ(Fragments(plain), 1);
    EXPECT_LT(plain.begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

} // namespace
