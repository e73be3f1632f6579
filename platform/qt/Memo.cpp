#include "Memo.h"

#include "BusyCursor.h"
#include "Exceptions.h"
#include "LinePieces.h"
#include "Messages.h"
#include "PaneText.h"
#include "Windows1252Qt.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

#include <vector>

namespace {

struct PaneBlocks
{
    QString text;                   // Qt's plain text, a break between each two blocks
    std::vector<int> continuations; // numbers of the blocks that continue a line
};

// The pane's text as Qt's, each long line in pieces.
PaneBlocks BlocksOf(std::string_view shown)
{
    PaneBlocks blocks{PaneQString(shown), {}};
    const QString& text = blocks.text;
    qsizetype lineStart = 0;
    bool anyLong = false;
    for (qsizetype end; lineStart <= text.size(); lineStart = end + 1) {
        end = text.indexOf(QLatin1Char('\n'), lineStart);
        if (end < 0) end = text.size();
        if (end - lineStart > kLongestBlock) {
            anyLong = true;
            break;
        }
    }
    if (!anyLong) return blocks;

    QString pieced;
    pieced.reserve(text.size() + text.size() / kLongestBlock + 1);
    int blockNumber = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), start);
        if (lineEnd < 0) lineEnd = text.size();
        while (lineEnd - start > kLongestBlock) {
            const qsizetype cut =
                start + PieceLength(QStringView(text).mid(start, lineEnd - start));
            pieced.append(QStringView(text).mid(start, cut - start));
            pieced.append(QLatin1Char('\n'));
            blocks.continuations.push_back(++blockNumber);
            start = cut;
        }
        pieced.append(QStringView(text).mid(start, lineEnd - start));
        if (lineEnd < text.size()) {
            pieced.append(QLatin1Char('\n'));
            ++blockNumber;
        }
        start = lineEnd + 1;
    }
    blocks.text = std::move(pieced);
    return blocks;
}

} // namespace

TMemo::TMemo(TForm* Owner) : TTextView(Owner)
{
    QObject::connect(
        document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
            if (!piecedLines_ || settingText_) return;
            for (QTextBlock block = document()->findBlock(position).next();
                 block.isValid() && block.position() <= position + added; block = block.next())
                block.setUserState(-1);
        });
}

void TMemo::SetText(std::string_view Text)
{
    const BusyCursor busy;
    std::string shown = PaneText(Text);
    if (shown.size() > capacity_) throw EOutOfResources(messages::kBeyondMemoCapacity);
    if (shown == KnownText()) return;
    const PaneBlocks blocks = BlocksOf(shown);
    settingText_ = true;
    setPlainText(blocks.text);
    settingText_ = false;
    for (const int number : blocks.continuations)
        document()->findBlockByNumber(number).setUserState(kContinuesLine);
    piecedLines_ = !blocks.continuations.empty();
    knownText_ = std::move(shown);
    knownRevision_ = document()->revision();
}

std::string TMemo::Text() const
{
    return KnownText();
}

const std::string& TMemo::KnownText() const
{
    // Every edit, the user's included, moves the document to a new revision.
    if (knownRevision_ == document()->revision()) return knownText_;
    // The raw text, because the plain text would turn no-break spaces into spaces.
    QString text = piecedLines_
                       ? LinesBetween(*document(), 0, document()->characterCount() - 1, u"\r\n")
                       : document()->toRawText();
    if (!piecedLines_) text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    knownText_ = windows1252::FromQString(text);
    knownRevision_ = document()->revision();
    return knownText_;
}

QMimeData* TMemo::createMimeDataFromSelection() const
{
    if (!piecedLines_) return QPlainTextEdit::createMimeDataFromSelection();
    const QTextCursor selection = textCursor();
    auto* data = new QMimeData;
    data->setText(
        LinesBetween(*document(), selection.selectionStart(), selection.selectionEnd(), u"\n"));
    return data;
}

void TMemo::MemoLines::LoadFromFile(const std::string& FileName)
{
    const BusyCursor busy;
    memo_.SetText(ReadFile(FileName));
}
