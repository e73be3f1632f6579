#include "Memo.h"

#include "Exceptions.h"
#include "Form.h"
#include "Messages.h"
#include "PaneText.h"
#include "Windows1252Qt.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

#include <vector>

namespace {

// Qt lays a block out whole as soon as any of it shows, and before it breaks a word that
// fits no line it measures that word to its end: one block holding a line of megabytes
// would hold the window up for seconds or minutes. So a line longer than this goes into
// the document in pieces of about this length, each a block that continues the line of
// the block before it; what the pane gives back joins them again.
constexpr qsizetype kLongestBlock = 16384;
// A piece ends after the last space this close to its end, where word wrap could have
// broken the line anyway, and else at its full length.
constexpr qsizetype kSpaceSearch = 512;
// The user state of a block that goes on with the line before it.
constexpr int kContinuesLine = 1;

struct PaneBlocks
{
    QString text;                   // Qt's plain text, a break between each two blocks
    std::vector<int> continuations; // numbers of the blocks that continue a line
};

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
            qsizetype cut = start + kLongestBlock;
            const qsizetype space =
                QStringView(text).mid(cut - kSpaceSearch, kSpaceSearch).lastIndexOf(u' ');
            if (space >= 0) cut += space + 1 - kSpaceSearch;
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

// The text from `from` to `to`, each line whole, lines apart by `lineBreak`.
QString LinesBetween(const QTextDocument& document, int from, int to, QStringView lineBreak)
{
    QString text;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from && block.userState() != kContinuesLine) text += lineBreak;
        const int start = std::max(from - block.position(), 0);
        const int end = std::min(to - block.position(), block.length() - 1);
        if (end > start) text += block.text().mid(start, end - start);
    }
    return text;
}

} // namespace

TMemo::TMemo(TForm* Owner) : TTextView(Owner)
{
    // A block that an edit makes (an Enter, a paste) starts a line of its own, even when
    // the edit falls in a piece of a long line, whose state a new block takes from.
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
    std::string shown = PaneText(Text);
    if (shown.size() > capacity_) throw EOutOfResources(messages::kBeyondMemoCapacity);
    if (shown == this->Text()) return;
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
    memo_.SetText(ReadFile(FileName));
}
