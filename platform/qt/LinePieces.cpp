#include "LinePieces.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

// How far back from the longest length a piece looks for a space to end after.
constexpr qsizetype kSpaceSearch = 512;

} // namespace

qsizetype PieceLength(QStringView line)
{
    const qsizetype space = line.mid(kLongestBlock - kSpaceSearch, kSpaceSearch).lastIndexOf(u' ');
    if (space >= 0) return kLongestBlock - kSpaceSearch + space + 1;
    // A character beyond the BMP stays whole, its two halves in one piece.
    return line[kLongestBlock - 1].isHighSurrogate() ? kLongestBlock - 1 : kLongestBlock;
}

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
