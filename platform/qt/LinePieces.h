#pragma once
// Long lines in pieces. Qt lays a block out whole as soon as any of it shows, and before
// it breaks a word that fits no line it measures that word to its end: one block holding
// a line of megabytes would hold the window up long. So the views hold
// a line longer than kLongestBlock as several blocks, each after the first marked as
// going on with the line before it, and what they give back joins the pieces again.

#include <QString>
#include <QStringView>

class QTextDocument;

inline constexpr qsizetype kLongestBlock = 16384;

// The user state of a block that goes on with the line of the block before it.
inline constexpr int kContinuesLine = 1;

// The length of the first piece of `line`, a line longer than kLongestBlock: up to the
// last space close to that length, where word wrap could have broken the line anyway,
// else the whole of it.
qsizetype PieceLength(QStringView line);

// The text from `from` to `to` with each line whole, the lines apart by `lineBreak`.
QString LinesBetween(const QTextDocument& document, int from, int to, QStringView lineBreak);

// Blocks that an edit made (an Enter, a paste) start lines of their own, even inside a
// piece of a long line, whose state a new block takes.
void KeepEditedBreaks(const QTextDocument& document, int position, int added);
