#include "QtDocumentSink.h"

#include "FormatCopy.h"
#include "ParagraphSpaces.h"
#include "QtBorders.h"
#include "QtFormats.h"
#include "QtPictures.h"
#include "QtTables.h"

#include <QFontMetricsF>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <exception>

QtDocumentSink::QtDocumentSink(QTextDocument& document, std::size_t capacityCharacters)
    : document_(document), undoWasEnabled_(document.isUndoRedoEnabled()),
      count_(capacityCharacters), textWidth_(ParagraphWidth(document))
{
    // A loaded document starts a new history: the load itself is not an edit to undo,
    // and an undo stack would hold a second copy of the whole text.
    document_.setUndoRedoEnabled(false);
    document_.clear();
    UseDefaultTabInterval(document_);
    // The empty document's one block is the first paragraph.
    cursor_ = QTextCursor(&document_);
    // One edit block, so that a view lays the document out once, not after every run.
    cursor_.beginEditBlock();
}

QtDocumentSink::~QtDocumentSink()
{
    // Left by an exception (memory ran out while reading): the edit block is closed,
    // but nothing more is inserted, which could only fail again.
    if (std::uncaught_exceptions() > uncaughtExceptions_) pending_.clear();
    Finish();
}

void QtDocumentSink::Finish()
{
    if (finished_) return;
    finished_ = true;
    Flush();
    for (const int end : crowdedParagraphEnds_) {
        if (end >= document_.characterCount()) break; // left by an exception before its text
        QTextCursor paragraph(&document_);
        paragraph.setPosition(end);
        QTextBlockFormat format = paragraph.blockFormat();
        DropOwnTabStops(format);
        paragraph.setBlockFormat(format);
    }
    pictures_.AddResources(document_);
    shapes_.AttachTo(document_);
    cursor_.endEditBlock();
    // Once the edit block is closed: only then has Qt put the tables' frames in place, and
    // a table's cell and the paragraph after the table are not neighbours.
    JoinBorderBoxes(document_);
    AddSpacesBetweenParagraphs(document_);
    document_.setUndoRedoEnabled(undoWasEnabled_);
}

void QtDocumentSink::Abandon()
{
    if (finished_) return;
    finished_ = true;
    cursor_.endEditBlock();
    document_.setUndoRedoEnabled(undoWasEnabled_);
}

void QtDocumentSink::Flush()
{
    if (pending_.isEmpty()) return;
    cursor_.insertText(pending_, lastQtFormat_);
    pending_.resize(0); // its buffer kept for the next
}

QtDocumentSink::ConvertedFormat& QtDocumentSink::Converted(const rtf::CharacterFormat& format)
{
    const auto same = [&](const ConvertedFormat& converted) { return converted.format == format; };
    if (ConvertedFormat* recent = converted_.FindRecent(same)) return *recent;
    const std::size_t hash = HashOf(format);
    if (ConvertedFormat* found = converted_.Find(hash, same)) return *found;
    ConvertedFormat& slot = converted_.Add(hash, markConverted_);
    slot.qt = QtCharFormat(format, faces_);
    slot.format = format;
    slot.family.assign(format.fontFamily);
    slot.format.fontFamily = slot.family;
    return slot;
}

QTextCharFormat QtDocumentSink::LinkFormat(ConvertedFormat& converted) const
{
    // A link's address is its tooltip too. The view never follows it: it opens nothing.
    // Each link's format is one of the document's: it is copied from one that has the link's
    // properties already, which takes no more room than they need, where adding them would
    // leave Qt's list of them room for as many again.
    if (converted.link.isEmpty()) {
        converted.link = converted.qt;
        converted.link.setAnchor(true);
        converted.link.setAnchorHref(QString());
        converted.link.setToolTip(QString());
    }
    QTextCharFormat link = converted.link;
    link.setAnchorHref(linkTarget_);
    link.setToolTip(linkTarget_);
    return link;
}

FaceLineHeights QtDocumentSink::MarkLines()
{
    // Only the faces that end paragraphs are measured: each face measured loads Qt's font
    // for it, and a word in bold needs none of the paragraph's line height.
    if (markConverted_ == nullptr) return {};
    if (!markConverted_->linesMeasured) {
        // In the font that the layout resolves against the document's: the same Qt font.
        markConverted_->lines =
            lineHeights_.Of(markConverted_->qt.font().resolve(document_.defaultFont()));
        markConverted_->linesMeasured = true;
    }
    return markConverted_->lines;
}

void QtDocumentSink::Insert(QStringView text, const rtf::CharacterFormat& ownFormat)
{
    if (!count_.Reserve(std::size_t(text.size()))) return;
    const rtf::CharacterFormat& format = runs_.Shown(ownFormat);
    // Text, tabs and line breaks in one format go in as one piece: what costs is the
    // number of insertions, not their length.
    if (!insertion_.Joins(format)) {
        Flush();
        markConverted_ = &Converted(format);
        lastQtFormat_ = markConverted_->qt;
        markFormat_ = lastQtFormat_;
        if (!linkTarget_.isEmpty()) lastQtFormat_ = LinkFormat(*markConverted_);
    }
    if (!ViewInsertion::GoesInApart(format)) {
        pending_ += text;
        return;
    }
    // Word underlining: the spaces between the words are left without a line.
    Flush();
    QTextCharFormat spaces = lastQtFormat_;
    spaces.setUnderlineStyle(QTextCharFormat::NoUnderline);
    qsizetype start = 0;
    while (start < text.size()) {
        const bool space = text[start] == QLatin1Char(' ');
        qsizetype end = start + 1;
        while (end < text.size() && (text[end] == QLatin1Char(' ')) == space)
            ++end;
        cursor_.insertText(text.mid(start, end - start).toString(), space ? spaces : lastQtFormat_);
        start = end;
    }
}

void QtDocumentSink::Text(std::string_view utf8, const rtf::CharacterFormat& format)
{
    if (count_.OverCapacity() || utf8.empty()) return;
    // Most text is plain ASCII, which takes no decoding and no string of its own.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; })) {
        text_.resize(qsizetype(utf8.size()));
        std::copy(utf8.begin(), utf8.end(), text_.begin());
    } else
        text_ = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    Insert(text_, format);
}

void QtDocumentSink::Tab(const rtf::CharacterFormat& format)
{
    const QChar tab = QLatin1Char('\t');
    ++paragraphTabs_;
    Insert(QStringView(&tab, 1), format);
}

void QtDocumentSink::LineBreak(const rtf::CharacterFormat& format)
{
    const QChar lineSeparator = QChar::LineSeparator;
    Insert(QStringView(&lineSeparator, 1), format);
}

bool QtDocumentSink::SeparatorEndsParagraphs() const noexcept
{
    // The separator takes the gathered text's format and the block's, which are then the
    // paragraph mark's and the one that the next paragraph starts in.
    return blockFormatted_ && insertion_.HasBegun() && linkTarget_.isEmpty();
}

bool QtDocumentSink::KeepsItsBlock(const rtf::ParagraphFormat& format)
{
    if (!blockFormatted_ || format.contextualSpacing ||
        format.listMarkAlignment != rtf::Alignment::Left || !(format == Block().paragraph) ||
        !(MarkLines() == Block().lines))
        return false;
    // Nothing changes this paragraph's block later (it asks for no contextual spacing),
    // so the block itself is not needed: only that the next paragraph is beside it.
    previousBeside_ = true;
    rtf::CopyFieldByField(previousParagraph_, format);
    previousLines_ = Block().lines;
    return true;
}

void QtDocumentSink::FormatParagraph(const rtf::ParagraphFormat& format)
{
    // Paragraphs of one style that ask for it have no space between them: the space before
    // this one goes, and the space after the one before it.
    const bool besideItsStyle = previousBeside_ && previousParagraph_.style == format.style;
    if (besideItsStyle && previousParagraph_.contextualSpacing &&
        previousParagraph_.spaceAfterTwips != 0) {
        previousParagraph_.spaceAfterTwips = 0;
        QTextCursor(previousBlock_)
            .setBlockFormat(
                QtBlockFormat(previousParagraph_, WidthForParagraphs(), previousLines_));
    }
    const bool closeUp = besideItsStyle && format.contextualSpacing && format.spaceBeforeTwips != 0;
    const double markWidth =
        format.listMarkAlignment == rtf::Alignment::Left
            ? 0
            : ListMarkWidth(cursor_.block()) *
                  (format.listMarkAlignment == rtf::Alignment::Center ? 0.5 : 1);
    if (!closeUp && markWidth == 0) {
        SetBlockFormat(format);
        return;
    }
    rtf::ParagraphFormat shown = format;
    if (closeUp) shown.spaceBeforeTwips = 0;
    // The mark ends at (or is centred on) where the first line would start: the line starts
    // that much further left.
    shown.firstLineIndentTwips -= int(std::lround(markWidth * rtf::kTwipsPerPixel));
    SetBlockFormat(shown);
}

void QtDocumentSink::SetBlockFormat(const rtf::ParagraphFormat& format)
{
    // Only a paragraph that asks for contextual spacing has its block changed later, and
    // finding the cursor's block is a look-up in the whole document's tree.
    if (format.contextualSpacing) previousBlock_ = cursor_.block();
    previousBeside_ = true;
    rtf::CopyFieldByField(previousParagraph_, format);
    const FaceLineHeights lines = MarkLines();
    previousLines_ = lines;
    // A new block starts in the format of the one before it, which is most often its own, or
    // in the one before that where they go back and forth.
    if (blockFormatted_ && format == Block().paragraph && lines == Block().lines) {
        formatsAlternate_ = blockStartedInOther_;
        return;
    }
    // The block format before this one is kept beside it: paragraphs often go back and forth
    // between two (a page's text, then the empty paragraph that ends the page), and the next
    // block then starts in the other one (ParagraphEnd).
    const auto converted = [&] {
        return Block().converted && format == Block().paragraph && lines == Block().lines;
    };
    // A block that started in the other format for the back and forth, wrongly, does not go
    // on guessing so: the paragraphs have come back to one format.
    formatsAlternate_ = false;
    if (!converted()) {
        SwapBlockFormats();
        formatsAlternate_ = converted() && !blockStartedInOther_;
    }
    if (!converted()) {
        Block().paragraph = format;
        Block().lines = lines;
        Block().qt = ConvertedBlock(format, lines);
        Block().converted = true;
    }
    blockFormatted_ = true;
    cursor_.setBlockFormat(Block().qt);
}

const QTextBlockFormat& QtDocumentSink::ConvertedBlock(const rtf::ParagraphFormat& format,
                                                       FaceLineHeights lines)
{
    const double textWidth = WidthForParagraphs();
    const auto same = [&](const ConvertedBlockFormat& converted) {
        return converted.textWidth == textWidth && converted.lines == lines &&
               converted.format == format;
    };
    if (const ConvertedBlockFormat* recent = convertedBlocks_.FindRecent(same)) return recent->qt;
    const std::size_t hash = HashOf(format);
    if (const ConvertedBlockFormat* found = convertedBlocks_.Find(hash, same)) return found->qt;
    ConvertedBlockFormat& slot = convertedBlocks_.Add(hash);
    rtf::CopyFieldByField(slot.format, format);
    slot.lines = lines;
    slot.textWidth = textWidth;
    slot.qt = QtBlockFormat(format, textWidth, lines);
    return slot.qt;
}

double QtDocumentSink::ListMarkWidth(const QTextBlock& block)
{
    // A list's number or bullet: the block's text up to its first tab, in the block's first
    // format; none for a block without a tab. Most lists show a few marks many times.
    if (block.begin().atEnd()) return 0;
    const QTextFragment first = block.begin().fragment();
    QString mark;
    bool tabFound = false;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd() && !tabFound; ++it) {
        const QTextFragment fragment = it.fragment();
        const QString text = fragment.text();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        tabFound = tab >= 0;
        mark += QStringView(text).left(tabFound ? tab : text.size());
    }
    if (!tabFound || mark.isEmpty()) return 0;
    std::pair<int, QString> key(first.charFormatIndex(), mark);
    if (const auto found = markWidths_.constFind(key); found != markWidths_.cend()) return *found;
    if (std::size_t(markWidths_.size()) >= ConversionCache<ConvertedFormat>::kMostEntries)
        markWidths_.clear();
    const double width = QFontMetricsF(first.charFormat().font()).horizontalAdvance(mark);
    return *markWidths_.insert(std::move(key), width);
}

void QtDocumentSink::ForgetBlockFormats()
{
    // The formats of the blocks beside the cursor are of the other side of a table's edge.
    blockFormatted_ = false;
    blockStartedInOther_ = false;
    Block().converted = false;
    Other().converted = false;
}

void QtDocumentSink::SwapBlockFormats()
{
    blockFormatInUse_ = 1 - blockFormatInUse_;
}

void QtDocumentSink::CountParagraphTabs()
{
    // The paragraph's text ends where the cursor will be once the pending text is in.
    if (!TabsAtOwnStops(paragraphTabs_))
        crowdedParagraphEnds_.push_back(cursor_.position() + int(pending_.size()));
    paragraphTabs_ = 0;
}

void QtDocumentSink::ParagraphEnd(const rtf::ParagraphFormat& format)
{
    runs_.ParagraphStarts();
    CountParagraphTabs();
    if (!count_.Reserve(1)) return;
    if (afterTable_) KeepEmptyParagraphAfterTable();
    // A paragraph in the format of its block, which nothing of the paragraphs beside it will
    // change, ends in the pending text as Qt's paragraph separator: Qt makes the same block of
    // it, in the same formats, without an insertion of its own. Each insertion costs Qt a few
    // look-ups in the whole document's trees, and a file of many short paragraphs made two
    // for each.
    if (SeparatorEndsParagraphs() && KeepsItsBlock(format)) {
        // Paragraphs that go back and forth between two formats (a page's text, then the
        // page's end) start the next block in the other one, as the block that ends did: the
        // separator would start it in this one, which Qt would then have to find again to
        // format it.
        if (!(blockStartedInOther_ && Other().converted)) {
            pending_ += QChar::ParagraphSeparator;
            blockStartedInOther_ = false;
            return;
        }
        Flush();
        SwapBlockFormats();
        cursor_.insertBlock(Block().qt, markFormat_);
        return;
    }
    Flush();
    FormatParagraph(format);
    // A paragraph that went back to the format before its neighbour's is most often followed
    // by one in that neighbour's again: the next block starts in it, and is then formatted
    // only where that was wrong.
    blockStartedInOther_ = formatsAlternate_ && Other().converted;
    if (blockStartedInOther_) SwapBlockFormats();
    // The paragraph mark takes the format of the text before it, which is what gives
    // the next paragraph its height while it stays empty.
    cursor_.insertBlock(Block().qt, markFormat_);
}

void QtDocumentSink::ParagraphMark(const rtf::CharacterFormat& format)
{
    if (count_.OverCapacity()) return;
    // A paragraph without text is as high as its own mark: the format of the block's start,
    // until now that of the text before it.
    const bool empty =
        pending_.isEmpty() ? cursor_.atBlockStart() : pending_.back() == QChar::ParagraphSeparator;
    if (!empty) return;
    // Its mark's face gives its lines their height too.
    ConvertedFormat& converted = Converted(format);
    markConverted_ = &converted;
    const QTextCharFormat& mark = converted.qt;
    if (mark == (pending_.isEmpty() ? cursor_.blockCharFormat() : lastQtFormat_)) return;
    Flush();
    cursor_.setBlockCharFormat(mark);
}

void QtDocumentSink::DocumentEnd(const rtf::ParagraphFormat& format)
{
    CountParagraphTabs();
    Flush();
    if (!count_.OverCapacity() && !count_.AfterNote()) FormatParagraph(format);
    Finish();
}

void QtDocumentSink::TableBegin(const rtf::TableGrid& grid)
{
    afterTable_ = false;
    previousBeside_ = false; // the paragraph before is not beside the next one
    if (!count_.ReserveTable(grid)) return;
    const int columns = int(grid.columnWidthsTwips.size());
    Flush();
    const QTextBlock at = cursor_.block();
    const bool emptyParagraph = at.length() == 1;
    tables_.push_back(
        cursor_.insertTable(grid.rows, columns, QtTableFormat(grid, document_.documentMargin())));
    if (emptyParagraph) MakeTableSpacer(at);
    ForgetBlockFormats();
}

void QtDocumentSink::CellBegin(const rtf::TableCell& cell)
{
    afterTable_ = false;
    runs_.ParagraphStarts();
    previousBeside_ = false; // the paragraph before is not beside the next one
    if (count_.OverCapacity() || tables_.empty()) return;
    Flush();
    QTextTable& table = *tables_.back();
    if (cell.rowSpan > 1 || cell.columnSpan > 1)
        table.mergeCells(cell.row, cell.column, cell.rowSpan, cell.columnSpan);
    QTextTableCell place = table.cellAt(cell.row, cell.column);
    place.setFormat(QtCellFormat(cell));
    cursor_.setPosition(place.firstPosition());
    blockFormatted_ = false;
}

void QtDocumentSink::CellEnd(const rtf::ParagraphFormat& lastParagraph)
{
    afterTable_ = false;
    CountParagraphTabs();
    if (count_.OverCapacity()) return;
    Flush();
    FormatParagraph(lastParagraph);
}

void QtDocumentSink::TableEnd()
{
    previousBeside_ = false; // the paragraph before is not beside the next one
    if (count_.OverCapacity() || tables_.empty()) return;
    Flush();
    FinishTable(*tables_.back());
    cursor_.setPosition(tables_.back()->lastPosition() + 1); // the paragraph after the table
    tables_.pop_back();
    ForgetBlockFormats();
    afterTable_ = true;
}

void QtDocumentSink::KeepEmptyParagraphAfterTable()
{
    afterTable_ = false;
    if (!pending_.isEmpty() || cursor_.block().length() != 1) return;
    // The block that Qt lays out over the table holds nothing; the paragraph is the next one.
    MakeTableSpacer(cursor_.block());
    cursor_.insertBlock();
}

void QtDocumentSink::PictureAt(const rtf::Picture& picture, const rtf::CharacterFormat& format)
{
    // A picture is one character of the document, as an embedded object is in the view.
    if (!count_.Reserve(1)) return;
    Flush();
    const PictureImages::Placed placed = pictures_.Place(picture);
    QTextImageFormat image;
    image.merge(Converted(format).qt);
    image.setName(placed.name);
    image.setWidth(placed.size.width());
    image.setHeight(placed.size.height());
    if (!linkTarget_.isEmpty()) {
        image.setAnchor(true);
        image.setAnchorHref(linkTarget_);
        image.setToolTip(linkTarget_);
    }
    cursor_.insertImage(image);
}

void QtDocumentSink::ShapeAt(const rtf::Shape& shape)
{
    // Of the paragraph that the text gathered ends in, once it is inserted.
    if (!count_.OverCapacity()) shapes_.Add(cursor_.position() + int(pending_.size()), shape);
}

void QtDocumentSink::LinkBegin(std::string_view target)
{
    Flush();
    linkTarget_ = QString::fromUtf8(target.data(), qsizetype(target.size()));
    insertion_.EndAtLink(); // the text that follows takes the link
}

void QtDocumentSink::LinkEnd()
{
    Flush();
    linkTarget_.clear();
    insertion_.EndAtLink();
}

void QtDocumentSink::NoteBegin()
{
    runs_.ParagraphStarts();
    previousBeside_ = false; // the paragraph before is not beside the next one
    if (count_.OverCapacity()) return;
    // A note after another starts a paragraph of its own: in the gathered text where it can,
    // as a paragraph's end is, since a file of many notes made two insertions for each.
    const bool ownParagraph = count_.NoteBegin();
    if (ownParagraph) blockStartedInOther_ = false; // it starts in the block's own format
    if (ownParagraph && SeparatorEndsParagraphs()) {
        pending_ += QChar::ParagraphSeparator;
        return;
    }
    Flush();
    if (ownParagraph) cursor_.insertBlock(Block().qt, markFormat_);
}

void QtDocumentSink::NoteEnd(const rtf::ParagraphFormat& lastParagraph)
{
    CountParagraphTabs();
    if (count_.OverCapacity()) return;
    // The note's text stays gathered when its block needs no format of its own: the next
    // note's paragraph end, or the document's end, inserts it.
    if (!KeepsItsBlock(lastParagraph)) {
        Flush();
        FormatParagraph(lastParagraph);
    }
    count_.NoteEnd();
}
