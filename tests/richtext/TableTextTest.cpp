// What the view keeps of the text around and inside tables: the cells that a writer puts in a
// nested row's definition, and the paragraphs that follow a table.
#include "QtTables.h"
#include "RtfDocument.h"
#include "ViewText.h"

#include <QAbstractTextDocumentLayout>

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The blocks of the root frame after `table`, but those that only keep tables apart.
std::vector<QTextBlock> BlocksAfter(const QTextTable& table)
{
    std::vector<QTextBlock> blocks;
    for (QTextBlock block = table.document()->findBlock(table.lastPosition() + 1); block.isValid();
         block = block.next())
        if (!IsTableSpacer(block)) blocks.push_back(block);
    return blocks;
}

QTextTable* FirstTableIn(QTextFrame* frame)
{
    for (QTextFrame* child : frame->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(child)) return table;
    return nullptr;
}

QString CellText(const QTextTableCell& cell)
{
    QTextCursor cursor(cell.firstCursorPosition());
    cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// A writer that puts the nested rows' cells inside their {\*\nesttableprops} groups: the
// cells show, in the nested table, and in the view's text.
TEST(TableText, NestedCellsInsideTheRowsDefinitionShow)
{
    const std::string rtf =
        R"({\rtf1\trowd\cellx3000\cellx6000\pard\intbl outer\cell)"
        R"(\itap2{\*\nesttableprops\trowd\cellx4000\cellx5000\itap2 Ann\nestcell Bob\nestcell\nestrow})"
        R"(\itap2{\*\nesttableprops\trowd\cellx4000\cellx5000\itap2 Cy\nestcell Di\nestcell\nestrow})"
        R"(\itap1\cell\row\pard after\par})";
    QTextDocument document;
    ASSERT_TRUE(LoadRtfIntoDocument(rtf, document));
    QTextTable* outer = FirstTableIn(document.rootFrame());
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(CellText(outer->cellAt(0, 0)), QStringLiteral("outer"));
    QTextTable* inner = FirstTableIn(outer);
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->rows(), 2);
    ASSERT_EQ(inner->columns(), 2);
    EXPECT_EQ(CellText(inner->cellAt(0, 0)), QStringLiteral("Ann"));
    EXPECT_EQ(CellText(inner->cellAt(0, 1)), QStringLiteral("Bob"));
    EXPECT_EQ(CellText(inner->cellAt(1, 1)), QStringLiteral("Di"));
    const std::string text = ViewText(rtf, true);
    for (const char* name : {"Ann", "Bob", "Cy", "Di"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
}

// The empty paragraphs after a table keep the next one off it, as in a word processor, each a
// line high; a paragraph of text after it takes its place beside the table.
TEST(TableText, EmptyParagraphAfterATableKeepsItsHeight)
{
    struct Case
    {
        const char* name;
        const char* rtf;
        int emptyLines; // between the table and the heading
    };
    const Case cases[] = {
        {"one empty paragraph",
         R"({\rtf1\fs22\trowd\trrh-284\cellx2000\pard\intbl A\cell\row\pard\itap0 \par\pard Heading\par})",
         1},
        {"two empty paragraphs",
         R"({\rtf1\fs22\trowd\cellx2000\pard\intbl A\cell\row\pard\par\par Heading\par})", 2},
        {"none", R"({\rtf1\fs22\trowd\cellx2000\pard\intbl A\cell\row\pard Heading\par})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        document.setTextWidth(400);
        ASSERT_TRUE(LoadRtfIntoDocument(c.rtf, document));
        QTextTable* table = FirstTableIn(document.rootFrame());
        ASSERT_NE(table, nullptr);
        const std::vector<QTextBlock> after = BlocksAfter(*table);
        ASSERT_EQ(after.size(), std::size_t(c.emptyLines) + 1);
        EXPECT_EQ(after.back().text(), QStringLiteral("Heading"));
        QAbstractTextDocumentLayout& layout = *document.documentLayout();
        const qreal tableBottom = layout.frameBoundingRect(table).bottom();
        const qreal line = layout.blockBoundingRect(after.back()).height();
        EXPECT_NEAR(layout.blockBoundingRect(after.back()).top(), tableBottom + c.emptyLines * line,
                    line / 2);
    }
}

} // namespace
