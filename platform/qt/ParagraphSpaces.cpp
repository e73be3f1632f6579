#include "ParagraphSpaces.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace {

// Whether some block has a space before and some one a space after, without a walk through
// the blocks: most documents space their paragraphs on one side only.
bool SpacesOnBothSides(const QTextDocument& document)
{
    const QList<QTextFormat> formats = document.allFormats();
    const auto has = [&formats](qreal (QTextBlockFormat::*margin)() const) {
        return std::any_of(formats.begin(), formats.end(), [margin](const QTextFormat& format) {
            return format.isBlockFormat() && (format.toBlockFormat().*margin)() > 0;
        });
    };
    return has(&QTextBlockFormat::topMargin) && has(&QTextBlockFormat::bottomMargin);
}

void AddSpacesIn(QTextFrame::iterator it);

// A table's cells, or a frame's own flow: each a flow of its own, no neighbour of what is
// around it.
void AddSpacesInFrame(QTextFrame& frame)
{
    if (auto* table = qobject_cast<QTextTable*>(&frame)) {
        for (int row = 0; row < table->rows(); ++row)
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                // A merged cell is walked once, from its first row and column.
                if (cell.row() == row && cell.column() == column) AddSpacesIn(cell.begin());
            }
        return;
    }
    AddSpacesIn(frame.begin());
}

// The blocks of one flow, one under the other; a frame among them parts the two beside it.
void AddSpacesIn(QTextFrame::iterator it)
{
    qreal aboveSpace = 0;
    for (; !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            AddSpacesInFrame(*frame);
            aboveSpace = 0;
            continue;
        }
        const QTextBlock block = it.currentBlock();
        QTextBlockFormat format = block.blockFormat();
        // Where either space is none, the larger of the two is already their sum.
        if (aboveSpace > 0 && format.topMargin() > 0) {
            format.setTopMargin(format.topMargin() + aboveSpace);
            QTextCursor(block).setBlockFormat(format);
        }
        aboveSpace = format.bottomMargin();
    }
}

} // namespace

void AddSpacesBetweenParagraphs(QTextDocument& document)
{
    if (!SpacesOnBothSides(document)) return;
    // An edit block of its own, so that a view lays the document out once.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    AddSpacesInFrame(*document.rootFrame());
    cursor.endEditBlock();
}
