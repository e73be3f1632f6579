#pragma once
// Builds the rich-text view's QTextDocument from what the RTF reader reports:
// formats in, QTextCursor calls out, all inside one edit block. No parsing here.

#include "BlockShapes.h"
#include "ConversionCache.h"
#include "DocumentSink.h"
#include "QtFormats.h"
#include "QtPictures.h"
#include "ViewCapacity.h"
#include "ViewInsertion.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <array>
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QTextDocument;
class QTextTable;

class QtDocumentSink final : public rtf::DocumentSink
{
public:
    // Clears `document` and opens the edit block; the document is complete once
    // DocumentEnd has been reported (or the sink is destroyed). Text beyond
    // `capacityCharacters` is dropped and marks the load as over capacity.
    QtDocumentSink(QTextDocument& document, std::size_t capacityCharacters);
    ~QtDocumentSink() override;
    QtDocumentSink(const QtDocumentSink&) = delete;
    QtDocumentSink& operator=(const QtDocumentSink&) = delete;

    void Text(std::string_view utf8, const rtf::CharacterFormat& format) override;
    void Tab(const rtf::CharacterFormat& format) override;
    void LineBreak(const rtf::CharacterFormat& format) override;
    void ParagraphEnd(const rtf::ParagraphFormat& format) override;
    void ParagraphMark(const rtf::CharacterFormat& format) override;
    void DocumentEnd(const rtf::ParagraphFormat& format) override;
    void TableBegin(const rtf::TableGrid& grid) override;
    void CellBegin(const rtf::TableCell& cell) override;
    void CellEnd(const rtf::ParagraphFormat& lastParagraph) override;
    void TableEnd() override;
    void PictureAt(const rtf::Picture& picture, const rtf::CharacterFormat& format) override;
    void ShapeAt(const rtf::Shape& shape) override;
    void LinkBegin(std::string_view target) override;
    void LinkEnd() override;
    void NoteBegin() override;
    void NoteEnd(const rtf::ParagraphFormat& lastParagraph) override;

    bool OverCapacity() const noexcept { return count_.OverCapacity(); }
    // Leaves the document as far as it is built, not to be shown: the edit block is closed,
    // and nothing of what completes a document is done.
    void Abandon();

private:
    // Text of one format: gathered while it joins the insertion (ViewInsertion.h).
    void Insert(QStringView text, const rtf::CharacterFormat& format);
    // Inserts the text gathered.
    void Flush();
    // Whether a paragraph's end can go into the gathered text as Qt's paragraph separator.
    bool SeparatorEndsParagraphs() const noexcept;
    // Whether the paragraph of `format`, which ends, keeps its block as it is, nothing of the
    // paragraphs beside it changing it later; if so it is the paragraph before the next one.
    bool KeepsItsBlock(const rtf::ParagraphFormat& format);
    // Formats the block under the cursor, which the paragraph of `format` ends.
    void FormatParagraph(const rtf::ParagraphFormat& format);
    void SetBlockFormat(const rtf::ParagraphFormat& format);
    // Notes a paragraph of too many tabs for its stops (TabsAtOwnStops) as it ends.
    void CountParagraphTabs();
    // At a paragraph's end: the empty paragraph right after a table keeps its height.
    void KeepEmptyParagraphAfterTable();
    void Finish();

    QTextDocument& document_;
    QTextCursor cursor_;
    bool undoWasEnabled_;
    bool finished_ = false;
    int uncaughtExceptions_ = std::uncaught_exceptions();
    ViewCharacterCount count_;
    // That the view gives its paragraphs; 0 when unknown. A table cell's paragraphs are as
    // wide as the cell, which may be wider than the view: their indents stay as they are.
    double textWidth_;
    // The width that the paragraphs at the cursor are converted for: none in a table's cell.
    double WidthForParagraphs() const noexcept { return tables_.empty() ? textWidth_ : 0; }

    // The insertion being gathered, its format converted once for a stretch of text in it,
    // and its text not yet inserted.
    ViewInsertion insertion_;
    ViewFormatRuns runs_;
    FaceLookup faces_;
    QTextCharFormat lastQtFormat_;
    // The formats converted: text goes back and forth between a handful of them (a bold
    // word, then the paragraph's own format again), or through many (a word of each colour).
    struct ConvertedFormat
    {
        rtf::CharacterFormat format; // its face's name kept in `family`
        std::string family;
        QTextCharFormat qt;
        QTextCharFormat link; // the format of a link's text in it, once there is one
        // Of its face, measured once the format ends a paragraph (MarkLines).
        FaceLineHeights lines;
        bool linesMeasured = false;
    };
    ConversionCache<ConvertedFormat> converted_;
    // Stays valid while it is the mark's (markConverted_), whatever is converted after it.
    ConvertedFormat& Converted(const rtf::CharacterFormat& format);
    // The format of the text of the link being inserted (linkTarget_) in `converted`.
    QTextCharFormat LinkFormat(ConvertedFormat& converted) const;
    LineHeightLookup lineHeights_;
    // The lines of the face of the text before the paragraph mark, which a paragraph's line
    // height is reckoned in (LineHeights.h); Qt's own before any text.
    FaceLineHeights MarkLines();
    QString pending_;
    QString text_; // the reader's text being inserted, its buffer kept for the next
    // The format of the paragraph mark, which gives an empty paragraph its height.
    QTextCharFormat markFormat_;
    ConvertedFormat* markConverted_ = nullptr; // the mark's format as converted
    // The format that the block under the cursor has, so that a run of paragraphs in one
    // format is formatted once; and the block format in use before it. Paragraphs that go
    // back and forth between two swap which is which.
    struct BlockFormatInUse
    {
        rtf::ParagraphFormat paragraph;
        QTextBlockFormat qt;
        FaceLineHeights lines;
        bool converted = false; // qt is that of paragraph
    };
    std::array<BlockFormatInUse, 2> blockFormats_;
    std::size_t blockFormatInUse_ = 0;
    BlockFormatInUse& Block() noexcept { return blockFormats_[blockFormatInUse_]; }
    BlockFormatInUse& Other() noexcept { return blockFormats_[1 - blockFormatInUse_]; }
    bool blockFormatted_ = false;
    // The format of the paragraph that ended last went back to the other one above; the
    // block under the cursor started in that other one for it.
    bool formatsAlternate_ = false;
    bool blockStartedInOther_ = false;
    void ForgetBlockFormats();
    void SwapBlockFormats();
    // The block formats converted: a document's lists go back and forth between the formats
    // of their levels. Paragraphs in and out of tables convert differently (a cell's keep
    // their indents), which the width they were converted for tells apart.
    struct ConvertedBlockFormat
    {
        rtf::ParagraphFormat format;
        FaceLineHeights lines;
        double textWidth = 0;
        QTextBlockFormat qt;
    };
    ConversionCache<ConvertedBlockFormat> convertedBlocks_;
    const QTextBlockFormat& ConvertedBlock(const rtf::ParagraphFormat& format,
                                           FaceLineHeights lines);
    // The width of each list mark measured, by its text and the document's index of its format.
    QHash<std::pair<int, QString>, double> markWidths_;
    double ListMarkWidth(const QTextBlock& block);
    // The paragraph that ended last, in the format it was shown in, while the next one is
    // beside it (not across a table's edge or a note's start).
    // previousBlock_ is that paragraph's block while it asks for contextual spacing (the
    // next paragraph may take its space after away); previousBeside_ whether there is one.
    QTextBlock previousBlock_;
    bool previousBeside_ = false;
    rtf::ParagraphFormat previousParagraph_;
    FaceLineHeights previousLines_;

    // Nothing has come since a table ended: Qt lays out an empty block right after a table
    // over the table's last row, and an empty paragraph there takes a block after it instead.
    bool afterTable_ = false;

    // The tabs of the paragraph not yet ended; where each paragraph of too many of them ends,
    // to take its stops away once the document is complete.
    int paragraphTabs_ = 0;
    std::vector<int> crowdedParagraphEnds_;

    // The tables being filled, innermost last.
    std::vector<QTextTable*> tables_;
    // A picture shared by many places is one resource, and so one image format for all of them.
    PictureImages pictures_;
    BlockShapes shapes_;
    // The address of the link whose text is coming, empty outside links.
    QString linkTarget_;
};
