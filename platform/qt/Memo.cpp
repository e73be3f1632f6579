#include "Memo.h"

#include "BusyCursor.h"
#include "Exceptions.h"
#include "LineBreaks.h"
#include "LinePieces.h"
#include "Messages.h"
#include "PaneText.h"
#include "Windows1252.h"
#include "Windows1252Qt.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Each of Qt's blocks costs its document a few look-ups in trees of all the blocks as it
// goes in: a pane of hundreds of thousands of short lines held the window up while they
// went in. A pane of so many lines holds them in groups
// instead, the lines of a group apart by line separators, which Qt draws as it draws the
// break between two blocks. A group stays short, so that its layout costs no more than a
// line's; a pane of fewer lines keeps a block for each, which a triple click selects.
constexpr std::size_t kGroupedFromLines = 100'000;
constexpr int kLinesInGroup = 64;
constexpr qsizetype kLongestGroup = 2048;

// The text goes into the document a stretch of about this many characters at a time, so
// that beside the document there is only ever one stretch of it in Qt's form.
constexpr qsizetype kStretch = qsizetype(1) << 20;

// A document holding hundreds of megabytes leaves the heap with as much free memory in small
// pieces, which the allocator keeps unless told to give it back.
constexpr int kLargeDocument = 1 << 24;

// Writes the pane's lines into its document as Qt's blocks, a stretch at a time: each line
// a block, or, if asked, the short lines in groups, and each long line in pieces, a block
// each, whose numbers it keeps.
class BlockWriter
{
public:
    BlockWriter(QTextCursor& cursor, bool groupLines) : cursor_(cursor), groupLines_(groupLines)
    {
        stretch_.reserve(kStretch + kLongestBlock + 2);
    }

    void Line(std::string_view line)
    {
        const auto length = qsizetype(line.size());
        if (pendingBreak_) {
            pendingBreak_ = false;
            if (groupLines_ && linesInGroup_ < kLinesInGroup &&
                groupLength_ + 1 + length <= kLongestGroup) {
                stretch_.append(QChar::LineSeparator);
                groupLength_ += 1 + length;
                ++linesInGroup_;
            } else {
                BlockBreak();
                groupLength_ = length;
                linesInGroup_ = 1;
            }
        } else {
            groupLength_ += length;
        }
        if (length <= kLongestBlock) return Append(line);
        longLine_.resize(0);
        AppendTo(longLine_, line);
        PutInPieces(longLine_);
    }
    // A break between two lines: what the next line's length makes of it is known only then.
    void Break() { pendingBreak_ = true; }
    bool Full() const { return stretch_.size() >= kStretch; }
    // Puts what is written so far into the document.
    void Flush()
    {
        cursor_.insertText(stretch_);
        stretch_.resize(0);
    }
    void Finish()
    {
        if (pendingBreak_) BlockBreak();
        Flush();
    }
    const std::vector<int>& Continuations() const { return continuations_; }

private:
    // Windows-1252 is Latin-1 but for the bytes from 0x80 to 0x9F: Qt's conversion of Latin-1
    // goes first, and those bytes are put right after it, a word of eight bytes at a time.
    static void AppendTo(QString& text, std::string_view bytes)
    {
        const qsizetype start = text.size();
        text.append(QLatin1String(bytes.data(), qsizetype(bytes.size())));
        QChar* out = text.data() + start;
        constexpr std::uint64_t kHighBits = 0x8080808080808080;
        for (std::size_t word = 0; word < bytes.size(); word += 8) {
            const std::size_t size = std::min<std::size_t>(8, bytes.size() - word);
            std::uint64_t eight = 0;
            std::memcpy(&eight, bytes.data() + word, size);
            if ((eight & kHighBits) == 0) continue;
            for (std::size_t i = word; i < word + size; ++i)
                if (const auto byte = static_cast<unsigned char>(bytes[i]); byte >= 0x80)
                    out[i] = QChar(windows1252::ToUnicode(byte));
        }
    }
    void Append(std::string_view bytes) { AppendTo(stretch_, bytes); }
    void BlockBreak()
    {
        stretch_.append(QLatin1Char('\n'));
        ++blockNumber_;
    }
    void PutInPieces(QStringView line)
    {
        while (line.size() > kLongestBlock) {
            const qsizetype cut = PieceLength(line);
            stretch_.append(line.left(cut));
            BlockBreak();
            continuations_.push_back(blockNumber_);
            line = line.mid(cut);
            if (Full()) Flush();
        }
        stretch_.append(line);
    }

    QTextCursor& cursor_;
    const bool groupLines_;
    QString stretch_;
    QString longLine_;
    bool pendingBreak_ = false;
    int blockNumber_ = 0;
    int linesInGroup_ = 1;
    qsizetype groupLength_ = 0;
    std::vector<int> continuations_;
};

// Gives the memory of the whole pages of `bytes` before `consumed` back to the system: they
// are read no more, and a file's bytes would otherwise stay beside the pane's whole document.
void GiveBackPagesBefore(std::string& bytes, std::size_t consumed) noexcept
{
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = (begin + consumed) / page * page;
    // Advice only: pages that stay keep their memory until the bytes go.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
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
    ShowText(Text, {});
}

bool TMemo::Shows(std::string_view text, std::size_t shownSize) const
{
    // Every edit, the user's included, moves the document to a new revision.
    if (knownRevision_ == document()->revision() && knownSize_ != shownSize) return false;
    const std::string held = Text();
    if (held.size() != shownSize) return false;
    return IsPaneText(text) ? held == text : held == PaneText(text);
}

void TMemo::ShowText(std::string_view Text, const std::function<void(std::size_t)>& consumed)
{
    const BusyCursor busy;
    const std::string_view text = UpToFirstZero(Text);
    const PaneShape shape = ShapeOfPaneText(text);
    if (shape.size > capacity_) throw EOutOfResources(messages::kBeyondMemoCapacity);
    if (Shows(text, shape.size)) return;
    // What the pane showed goes first, with its undo history and its cursor.
    settingText_ = true;
    const bool largeBefore = document()->characterCount() > kLargeDocument;
    setPlainText(QString());
    if (largeBefore) malloc_trim(0);
    QTextDocument& shownDocument = *document();
    const bool undo = shownDocument.isUndoRedoEnabled();
    shownDocument.setUndoRedoEnabled(false);
    QTextCursor cursor(&shownDocument);
    cursor.beginEditBlock();
    groupedLines_ = shape.lines >= kGroupedFromLines;
    BlockWriter writer(cursor, groupedLines_);
    ForEachLine(
        text,
        [&](std::string_view line) {
            writer.Line(line);
            if (!writer.Full()) return;
            writer.Flush();
            if (consumed) consumed(std::size_t(line.data() + line.size() - text.data()));
        },
        [&writer] { writer.Break(); });
    writer.Finish();
    cursor.endEditBlock();
    for (const int number : writer.Continuations())
        shownDocument.findBlockByNumber(number).setUserState(kContinuesLine);
    shownDocument.setUndoRedoEnabled(undo);
    shownDocument.setModified(false);
    setTextCursor(QTextCursor(&shownDocument));
    settingText_ = false;
    piecedLines_ = !writer.Continuations().empty();
    knownSize_ = shape.size;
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
    std::string bytes = ReadFile(FileName);
    memo_.ShowText(bytes, [&bytes](std::size_t consumed) { GiveBackPagesBefore(bytes, consumed); });
}
