// The space between two paragraphs is the one's space after and the other's space before
// added together, as word processors lay them out, not the larger of the two.
#include "RtfDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 400;

// The white space between the last line of `above` and the first line of `below`.
qreal GapBetween(const QTextBlock& above, const QTextBlock& below)
{
    const QAbstractTextDocumentLayout& layout = *above.document()->documentLayout();
    return layout.blockBoundingRect(below).top() - layout.blockBoundingRect(above).bottom();
}

struct GapCase
{
    const char* name;
    const char* rtf; // the gap of interest is between blocks `above` and above + 1
    int above;
    qreal pixels;
};

TEST(ParagraphSpaces, AddUpBetweenNeighbours)
{
    const GapCase cases[] = {
        {"after and before", R"({\rtf1 \sa720 One\par\pard\sb720 Two\par\pard Three\par})", 0, 96},
        {"after only", R"({\rtf1 \sa720 One\par\pard Two\par})", 0, 48},
        {"before only", R"({\rtf1 One\par\pard\sb720 Two\par})", 0, 48},
        // Paragraphs in one format, each with both spaces, the third as far from the second
        // as the second from the first.
        {"same format, first pair", R"({\rtf1 \sb240\sa480 One\par Two\par Three\par})", 0, 48},
        {"same format, second pair", R"({\rtf1 \sb240\sa480 One\par Two\par Three\par})", 1, 48},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        document.setTextWidth(kWidth);
        ASSERT_TRUE(LoadRtfIntoDocument(c.rtf, document));
        const QTextBlock above = document.findBlockByNumber(c.above);
        EXPECT_NEAR(GapBetween(above, above.next()), c.pixels, 1);
    }
}

// Two paragraphs of one table cell are neighbours as well.
TEST(ParagraphSpaces, AddUpInsideACell)
{
    QTextDocument document;
    document.setTextWidth(kWidth);
    ASSERT_TRUE(LoadRtfIntoDocument(R"({\rtf1 \trowd\cellx3000
\pard\intbl\sa360 One\par\pard\intbl\sb360 Two\sa360\cell\row
\pard\sb360 After\par})",
                                    document));
    QTextBlock one = document.firstBlock();
    while (one.isValid() && one.text() != "One")
        one = one.next();
    ASSERT_TRUE(one.isValid());
    EXPECT_NEAR(GapBetween(one, one.next()), 48, 1);
}

} // namespace

namespace {

// A table's cell and the paragraph after the table are not neighbours: that paragraph keeps
// its own space before, whatever the space after the cell's last one.
TEST(ParagraphSpaces, StayApartAcrossATable)
{
    QTextDocument document;
    document.setTextWidth(kWidth);
    ASSERT_TRUE(LoadRtfIntoDocument(R"({\rtf1 \sa360 Before\par
\trowd\cellx3000\pard\intbl\sa360 Cell\cell\row
\pard\sb360 After\par})",
                                    document));
    QTextBlock after = document.lastBlock();
    while (after.isValid() && after.text() != "After")
        after = after.previous();
    ASSERT_TRUE(after.isValid());
    EXPECT_NEAR(after.blockFormat().topMargin(), 24, 1);
}

} // namespace
