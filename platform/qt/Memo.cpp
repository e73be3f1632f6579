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

#include <algorithm>
#include <vector>

namespace {

struct PaneBlocks
{
    QString text;                   // Qt's plain text, a break between each two blocks
    std::vector<int> continuations; // numbers of the blocks that continue a line
};

// Each of Qt's blocks costs its document a few look-ups in trees of all the blocks as it
// goes in: a pane of hundreds of thousands of short lines held the window up while they
// went in. A pane of so many lines holds them in groups
// instead, the lines of a group apart by line separators, which Qt draws as it draws the
// break between two blocks. A group stays short, so that its layout costs no more than a
// line's; a pane of fewer lines keeps a block for each, which a triple click selects.
constexpr std::size_t kGroupedFromLines = 100'000;
constexpr int kLinesInGroup = 64;
constexpr qsizetype kLongestGroup = 2048;

// Joins each short line with the next into one block, up to a group's limits, in text whose
// blocks are apart by LF. A line longer than a group stays on its own (and goes in pieces),
// and so does the last line, which the next stretch goes on with.
void GroupLines(QString& text)
{
    QChar* characters = text.data();
    const qsizetype size = text.size();
    qsizetype end = text.indexOf(QLatin1Char('\n'));
    if (end < 0) return;
    qsizetype groupLength = end;
    int lines = 1;
    while (end + 1 < size) {
        qsizetype nextEnd = text.indexOf(QLatin1Char('\n'), end + 1);
        if (nextEnd < 0) nextEnd = size;
        const qsizetype length = nextEnd - end - 1;
        if (lines < kLinesInGroup && groupLength + 1 + length <= kLongestGroup) {
            characters[end] = QChar::LineSeparator;
            groupLength += 1 + length;
            ++lines;
        } else {
            groupLength = length;
            lines = 1;
        }
        end = nextEnd;
    }
}

// The pane's text as Qt's, each long line in pieces, the short ones in groups if asked.
PaneBlocks BlocksOf(std::string_view shown, bool groupLines)
{
    PaneBlocks blocks{PaneQString(shown), {}};
    if (groupLines) GroupLines(blocks.text);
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
    QObject::connect(document(), &QTextDocument::contentsChange, this,
                     [this](int position, int, int added) {
                         if (piecedLines_ && !settingText_)
                             KeepEditedBreaks(*document(), position, added);
                     });
}

void TMemo::SetText(std::string_view Text)
{
    // Text already in the pane's form, as the converter's is, goes in without a copy.
    if (IsPaneText(Text)) return ShowPaneText(Text);
    ShowPaneText(PaneText(Text));
}

bool TMemo::Shows(std::string_view shown) const
{
    // Every edit, the user's included, moves the document to a new revision.
    if (knownRevision_ == document()->revision() && knownSize_ != shown.size()) return false;
    return Text() == shown;
}

void TMemo::ShowPaneText(std::string_view shown)
{
    const BusyCursor busy;
    if (shown.size() > capacity_) throw EOutOfResources(messages::kBeyondMemoCapacity);
    if (Shows(shown)) return;
    // What the pane showed goes first, with its undo history and its cursor.
    settingText_ = true;
    setPlainText(QString());
    QTextDocument& shownDocument = *document();
    const bool undo = shownDocument.isUndoRedoEnabled();
    shownDocument.setUndoRedoEnabled(false);
    QTextCursor cursor(&shownDocument);
    cursor.beginEditBlock();
    std::vector<int> continuations;
    groupedLines_ = std::size_t(std::count(shown.begin(), shown.end(), '\n')) >= kGroupedFromLines;
    // The text goes in a few lines at a time, so that beside the document there is only
    // ever one stretch of it in Qt's form.
    constexpr std::size_t kStretch = std::size_t(1) << 20;
    for (std::size_t start = 0; start < shown.size();) {
        const std::size_t lineEnd = shown.find("\r\n", std::min(start + kStretch, shown.size()));
        const std::size_t end = lineEnd == std::string::npos ? shown.size() : lineEnd + 2;
        const int firstBlock = cursor.blockNumber();
        PaneBlocks blocks =
            BlocksOf(std::string_view(shown).substr(start, end - start), groupedLines_);
        cursor.insertText(blocks.text);
        for (const int number : blocks.continuations)
            continuations.push_back(firstBlock + number);
        start = end;
    }
    cursor.endEditBlock();
    for (const int number : continuations)
        shownDocument.findBlockByNumber(number).setUserState(kContinuesLine);
    shownDocument.setUndoRedoEnabled(undo);
    shownDocument.setModified(false);
    setTextCursor(QTextCursor(&shownDocument));
    settingText_ = false;
    piecedLines_ = !continuations.empty();
    knownSize_ = shown.size();
    knownRevision_ = shownDocument.revision();
}

std::string TMemo::Text() const
{
    // The raw text, because the plain text would turn no-break spaces into spaces.
    QString text = piecedLines_
                       ? LinesBetween(*document(), 0, document()->characterCount() - 1, u"\r\n")
                       : document()->toRawText();
    if (!piecedLines_) text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    // No character of the code page is a line separator: each one in the pane is a break
    // between two lines of a group.
    if (groupedLines_) text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    std::string shown = windows1252::FromQString(text);
    knownSize_ = shown.size();
    knownRevision_ = document()->revision();
    return shown;
}

QMimeData* TMemo::createMimeDataFromSelection() const
{
    if (!piecedLines_) return QPlainTextEdit::createMimeDataFromSelection();
    const QTextCursor selection = textCursor();
    auto* data = new QMimeData;
    QString text =
        LinesBetween(*document(), selection.selectionStart(), selection.selectionEnd(), u"\n");
    if (groupedLines_) text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    data->setText(text);
    return data;
}

void TMemo::MemoLines::LoadFromFile(const std::string& FileName)
{
    const BusyCursor busy;
    // Bytes already in the pane's form go in as they are; others go as soon as the
    // pane's form of them is made.
    std::string shown = ReadFile(FileName);
    if (!IsPaneText(shown)) shown = PaneText(shown);
    memo_.ShowPaneText(shown);
}
