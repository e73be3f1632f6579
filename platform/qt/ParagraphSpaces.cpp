#include "ParagraphSpaces.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace {

// The spaces of each of the document's formats, by the format's index: a block's index is
// all that the walk through the blocks asks of Qt.
struct Spaces
{
    std::vector<qreal> before;
    std::vector<qreal> after;

    explicit Spaces(const QTextDocument& document)
    {
        const QList<QTextFormat> formats = document.allFormats();
        before.resize(std::size_t(formats.size()));
        after.resize(std::size_t(formats.size()));
        for (qsizetype i = 0; i < formats.size(); ++i) {
            if (!formats[i].isBlockFormat()) continue;
            const QTextBlockFormat format = formats[i].toBlockFormat();
            before[std::size_t(i)] = format.topMargin();
            after[std::size_t(i)] = format.bottomMargin();
        }
    }
    // Most documents space their paragraphs on one side only.
    bool OnBothSides() const
    {
        const auto positive = [](qreal space) { return space > 0; };
        return std::any_of(before.begin(), before.end(), positive) &&
               std::any_of(after.begin(), after.end(), positive);
    }
};

void AddSpacesIn(QTextFrame::iterator it, const Spaces& spaces);

// A table's cells, or a frame's own flow: each a flow of its own, no neighbour of what is
// around it.
void AddSpacesInFrame(QTextFrame& frame, const Spaces& spaces)
{
    if (auto* table = qobject_cast<QTextTable*>(&frame)) {
        for (int row = 0; row < table->rows(); ++row)
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                // A merged cell is walked once, from its first row and column.
                if (cell.row() == row && cell.column() == column) AddSpacesIn(cell.begin(), spaces);
            }
        return;
    }
    AddSpacesIn(frame.begin(), spaces);
}

// Blocks one under the other that take one new format, given it together: a document's
// paragraphs are most often in a few formats, and Qt's look-up of a format is the cost.
class BlockRun
{
public:
    void Add(const QTextBlock& block, int formatIndex, qreal aboveSpace)
    {
        if (cursor_.isNull() || formatIndex != formatIndex_ || aboveSpace != aboveSpace_ ||
            block.position() != end_) {
            Flush();
            cursor_ = QTextCursor(block);
            formatIndex_ = formatIndex;
            aboveSpace_ = aboveSpace;
            format_ = block.blockFormat();
            format_.setTopMargin(format_.topMargin() + aboveSpace);
        }
        end_ = block.position() + block.length();
    }
    void Flush()
    {
        if (cursor_.isNull()) return;
        cursor_.setPosition(end_ - 1, QTextCursor::KeepAnchor);
        cursor_.setBlockFormat(format_);
        cursor_ = QTextCursor();
    }

private:
    QTextCursor cursor_;
    int formatIndex_ = -1;
    qreal aboveSpace_ = 0;
    QTextBlockFormat format_;
    int end_ = 0; // the position after the run's last block
};

// The blocks of one flow, one under the other; a frame among them parts the two beside it.
void AddSpacesIn(QTextFrame::iterator it, const Spaces& spaces)
{
    BlockRun run;
    qreal aboveSpace = 0;
    for (; !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            run.Flush();
            AddSpacesInFrame(*frame, spaces);
            aboveSpace = 0;
            continue;
        }
        const QTextBlock block = it.currentBlock();
        const auto index = std::size_t(block.blockFormatIndex());
        // Where either space is none, the larger of the two is already their sum.
        if (aboveSpace > 0 && spaces.before[index] > 0)
            run.Add(block, int(index), aboveSpace);
        else
            run.Flush();
        aboveSpace = spaces.after[index];
    }
    run.Flush();
}

} // namespace

void AddSpacesBetweenParagraphs(QTextDocument& document)
{
    const Spaces spaces(document);
    if (!spaces.OnBothSides()) return;
    // An edit block of its own, so that a view lays the document out once.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    AddSpacesInFrame(*document.rootFrame(), spaces);
    cursor.endEditBlock();
}
