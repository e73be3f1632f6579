#include "LinePieces.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace {

// A word longer than this fits no line of the view at any usual size: Qt breaks it anywhere,
// and it is the words that Qt measures to their end again for each line. (Few paragraphs are
// longer, so that few have their runs looked at.)
constexpr qsizetype kLongestWord = 512;
// The most runs of one format each in a piece of such a word: a line or two of a word of
// note marks, each after a letter, where the whole word cost the square of its runs.
constexpr std::size_t kWordRunsInAPiece = 32;

// Whether Qt's line breaking finds no place to break `text` but at its ends. Letters and
// digits of ASCII never break from one another; the finder, which is asked about anything
// else, reckons the classes of all of the text before it answers, which for a word of
// megabytes costs more than the pieces themselves.
bool IsOneWord(QStringView text)
{
    const auto asciiLetterOrDigit = [](QChar c) {
        const char16_t code = c.unicode();
        return (code >= u'0' && code <= u'9') || (code >= u'a' && code <= u'z') ||
               (code >= u'A' && code <= u'Z');
    };
    if (std::all_of(text.begin(), text.end(), asciiLetterOrDigit)) return true;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text.data(), text.size());
    const qsizetype next = breaks.toNextBoundary();
    return next < 0 || next >= text.size();
}

// Whether `block` holds kWordRunsInAPiece runs or more, which it needs to have a word of as many.
bool HasManyRuns(const QTextBlock& block)
{
    std::size_t runs = 0;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        if (++runs == kWordRunsInAPiece) return true;
    return false;
}

// Whether `text` holds a word longer than kLongestWord.
bool HasLongWord(QStringView text)
{
    qsizetype word = 0; // where the word being looked at starts
    while (text.size() - word > kLongestWord) {
        const qsizetype space = text.mid(word, kLongestWord + 1).lastIndexOf(u' ');
        if (space < 0) return true;
        word += space + 1;
    }
    return false;
}

// Where pieces of `block`, whose text is `text`, start inside its words longer than
// kLongestWord: before every kWordRunsInAPiece-th run of such a word. Words end at spaces.
std::vector<qsizetype> WordRunCuts(const QTextBlock& block, QStringView text)
{
    std::vector<qsizetype> cuts;
    std::vector<qsizetype> runs; // where the runs of the word being read start, but its first
    qsizetype word = 0;          // where that word starts
    const auto endWord = [&](qsizetype end) {
        if (end - word > kLongestWord && runs.size() >= kWordRunsInAPiece &&
            IsOneWord(text.mid(word, end - word)))
            for (std::size_t k = kWordRunsInAPiece - 1; k < runs.size(); k += kWordRunsInAPiece)
                // A character beyond the BMP stays whole, its two halves in one piece.
                if (!text[runs[k]].isLowSurrogate()) cuts.push_back(runs[k]);
        runs.clear();
    };
    // The runs of a block follow one another from its start (a run's own position is a
    // look-up in the whole document's tree).
    qsizetype next = 0;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const qsizetype from = next;
        const QStringView run = text.mid(from, it.fragment().length());
        next += run.size();
        const qsizetype firstSpace = run.indexOf(u' ');
        if (from > word && firstSpace != 0) runs.push_back(from);
        if (firstSpace < 0) continue;
        endWord(from + firstSpace);
        word = from + run.lastIndexOf(u' ') + 1;
    }
    endWord(text.size());
    return cuts;
}

// Where the pieces of `block` after its first start, in order; none for a block that is
// short enough and holds no long word of many runs.
std::vector<qsizetype> PieceCuts(const QTextBlock& block)
{
    // The text is read only where it may need cuts: most paragraphs are short, and most
    // long ones have but a few runs.
    const bool longLine = block.length() - 1 > kLongestBlock;
    const bool manyRuns = block.length() - 1 > kLongestWord && HasManyRuns(block);
    if (!longLine && !manyRuns) return {};
    const QString text = block.text();
    std::vector<qsizetype> cuts;
    if (manyRuns && HasLongWord(text)) cuts = WordRunCuts(block, text);
    for (qsizetype start = 0; text.size() - start > kLongestBlock;) {
        const QStringView rest = QStringView(text).mid(start);
        cuts.push_back(start += qsizetype(PieceLength(
                           std::u16string_view(rest.utf16(), std::size_t(rest.size())))));
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
}

} // namespace

QString LinesBetween(const QTextDocument& document, int from, int to, QStringView lineBreak)
{
    QString text;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.position() > from && block.userState() != kContinuesLine) text += lineBreak;
        const int start = std::max(from - block.position(), 0);
        const int end = std::min(to - block.position(), block.length() - 1);
        if (end > start) text += QStringView(block.text()).mid(start, end - start);
    }
    return text;
}

void KeepEditedBreaks(const QTextDocument& document, int position, int added)
{
    for (QTextBlock block = document.findBlock(position).next();
         block.isValid() && block.position() <= position + added; block = block.next())
        block.setUserState(-1);
}

bool PieceLongBlocks(QTextDocument& document)
{
    bool pieced = false;
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const std::vector<qsizetype> cuts = PieceCuts(block);
        if (cuts.empty()) continue;
        if (!pieced) {
            pieced = true;
            document.setUndoRedoEnabled(false);
            // In an edit block a cursor that moves does not lay its block out to find
            // where it stands.
            cursor.beginEditBlock();
        }
        QTextBlockFormat first = block.blockFormat();
        QTextBlockFormat middle = first;
        middle.setTextIndent(0);
        middle.setTopMargin(0);
        QTextBlockFormat last = middle;
        middle.setBottomMargin(0);
        first.setBottomMargin(0);
        const int position = block.position();
        // From the end, so that each cut's position still holds.
        for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
            cursor.setPosition(position + int(*cut));
            cursor.insertBlock(cut == cuts.rbegin() ? last : middle, cursor.charFormat());
            cursor.block().setUserState(kContinuesLine);
        }
        cursor.setPosition(position);
        cursor.setBlockFormat(first);
        block = document.findBlock(position + int(cuts.back()) + int(cuts.size()));
    }
    if (pieced) cursor.endEditBlock();
    return pieced;
}
