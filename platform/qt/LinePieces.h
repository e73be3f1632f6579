#pragma once
// Long lines in pieces. Qt lays a block out whole as soon as any of it shows, and before
// it breaks a word that fits no line it measures that word to its end: one block holding
// a line of megabytes would hold the window up long, and so would a word of many formats
// (Qt looks the font of each run of the word up again for each line). So the views hold
// a line longer than kLongestBlock, and such a word, as several blocks, each after the
// first marked as going on with the line before it, and what they give back joins the
// pieces again.

#include "LongLinePieces.h"

#include <QString>
#include <QStringView>

class QTextDocument;

inline constexpr auto kLongestBlock = qsizetype(kLongestLinePiece);

// The user state of a block that goes on with the line of the block before it.
inline constexpr int kContinuesLine = 1;

// Holds each paragraph of `document` longer than the longest block, and each word of many
// runs, in pieces; whether it made any. The pieces keep the paragraph's format, but only the
// first has its first-line indent and its space above, and only the last its space below.
bool PieceLongBlocks(QTextDocument& document);

// The text from `from` to `to` with each line whole, the lines apart by `lineBreak`.
QString LinesBetween(const QTextDocument& document, int from, int to, QStringView lineBreak);

// Blocks that an edit made (an Enter, a paste) start lines of their own, even inside a
// piece of a long line, whose state a new block takes.
void KeepEditedBreaks(const QTextDocument& document, int position, int added);
