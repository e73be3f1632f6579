// A document of thousands of footnotes, loaded and laid out as the rich-text view does.
// Each note's mark in the body is a run of its own format right after a letter, so the
// body's paragraph is one word of thousands of runs: Qt measured that word to its end again
// for each line, and a few thousand notes stalled the view for seconds.
#include "DocumentText.h"
#include "LinePieces.h"
#include "RtfDocument.h"
#include "ViewText.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

// Notes as a word processor writes them: a raised mark after a letter, the note's own
// paragraph with its mark again.
std::string DocumentOfNotes(int notes, const char* beforeMark = "x")
{
    std::string rtf = R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}})"
                      R"(\pard\plain\f0\fs24 Before.\par )";
    for (int k = 0; k < notes; ++k)
        rtf +=
            beforeMark + std::string(R"({\super\chftn}{\footnote\pard\plain{\super\chftn} Note.})");
    return rtf + R"(\pard\plain\f0\fs24 After.\par})";
}

// The body's paragraph holds each letter and mark; the notes follow it, a paragraph each.
std::string TextOfNotes(int notes)
{
    std::string text = "Before.\r\n";
    for (int k = 1; k <= notes; ++k)
        text += "x" + std::to_string(k);
    text += "After.\r\n";
    for (int k = 1; k <= notes; ++k)
        text += std::to_string(k) + " Note." + (k < notes ? "\r\n" : "");
    return text;
}

// The view's document, its long paragraphs and words in pieces, laid out at a page's width
// to its end; the seconds that the layout took.
double SecondsToLayOut(const std::string& bytes, QTextDocument& document)
{
    LoadViewDocument(bytes, document);
    PieceLongBlocks(document);
    document.setTextWidth(600);
    const auto start = std::chrono::steady_clock::now();
    document.documentLayout()->blockBoundingRect(document.lastBlock());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The layout of the notes costs no more than a few times that of the same notes with a
// space before each mark, where Qt breaks lines between words: the two are timed side by
// side, the best of two layouts each, so that a busy machine slows both. (Held whole, the
// word cost five to seven times as much, in this build and in the release one.)
TEST(ManyNotes, AWordOfThousandsOfNoteMarksLaysOutAsWordsDo)
{
    constexpr int kNotes = 4'000;
    const std::string bytes = DocumentOfNotes(kNotes);
    const std::string spaced = DocumentOfNotes(kNotes, "x ");
    QTextDocument document;
    double seconds = SecondsToLayOut(bytes, document);
    double wordsSeconds = 0;
    {
        QTextDocument words;
        wordsSeconds = SecondsToLayOut(spaced, words);
    }
    {
        QTextDocument again, words;
        seconds = std::min(seconds, SecondsToLayOut(bytes, again));
        wordsSeconds = std::min(wordsSeconds, SecondsToLayOut(spaced, words));
    }
    EXPECT_LT(seconds, 3 * wordsSeconds + 0.05);
    EXPECT_GT(document.lastBlock().layout()->lineCount(), 0);
    // The pieces make one paragraph of the text again, as the Qt-free text has it.
    const std::string text = TextOfNotes(kNotes);
    EXPECT_EQ(DocumentPlainText(document), text);
    EXPECT_EQ(ViewText(bytes, false), text);
}

// The words of a paragraph are cut only where Qt would break them anyway, and only where
// they cost: a word of many runs up to 512 characters long, and a long one of a single run,
// stay in one piece.
TEST(ManyNotes, OnlyLongWordsOfManyRunsArePieced)
{
    std::string manyRuns; // 120 characters in 120 runs
    for (int k = 0; k < 60; ++k)
        manyRuns += R"(a{\b b})";
    std::string hyphenedRuns; // as many, a hyphen after each pair, where a line may break
    for (int k = 0; k < 60; ++k)
        hyphenedRuns += R"(a{\b b}-)";
    const std::string longWord(2'000, 'w');
    const struct
    {
        std::string body;
        int blocks;
    } cases[] = {
        {manyRuns + " " + manyRuns + " " + manyRuns, 1},
        {"start " + manyRuns + manyRuns + manyRuns + manyRuns + " end", 1},
        {longWord + " " + longWord, 1},
        // 600 runs: a piece for each 32.
        {"start " + manyRuns + manyRuns + manyRuns + manyRuns + manyRuns + " end", 19},
        {"start " + hyphenedRuns + hyphenedRuns + hyphenedRuns + hyphenedRuns + hyphenedRuns +
             " end",
         1},
    };
    for (const auto& [body, blocks] : cases) {
        QTextDocument document;
        LoadViewDocument("{\\rtf1 " + body + "}", document);
        PieceLongBlocks(document);
        EXPECT_EQ(document.blockCount(), blocks) << body.substr(0, 40);
    }
}

} // namespace
