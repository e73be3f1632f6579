#include "QtDocumentSink.h"

#include "QtFormats.h"

#include <QTextDocument>

#include <algorithm>
#include <exception>

QtDocumentSink::QtDocumentSink(QTextDocument& document, std::size_t capacityCharacters)
    : document_(document), undoWasEnabled_(document.isUndoRedoEnabled()),
      capacity_(capacityCharacters),
      textWidth_(std::max(document.textWidth() - 2 * document.documentMargin(), 0.0))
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
    cursor_.endEditBlock();
    document_.setUndoRedoEnabled(undoWasEnabled_);
}

bool QtDocumentSink::Reserve(std::size_t characters)
{
    if (overCapacity_ || capacity_ - characters_ < characters) {
        overCapacity_ = true;
        return false;
    }
    characters_ += characters;
    return true;
}

void QtDocumentSink::Flush()
{
    if (pending_.isEmpty()) return;
    cursor_.insertText(pending_, lastQtFormat_);
    pending_.clear();
}

void QtDocumentSink::Insert(QStringView text, const rtf::CharacterFormat& format)
{
    if (!Reserve(std::size_t(text.size()))) return;
    // Text, tabs and line breaks in one format go in as one piece: what costs is the
    // number of insertions, not their length.
    if (!haveLastFormat_ || !(format == lastFormat_)) {
        Flush();
        lastQtFormat_ = QtCharFormat(format, faces_);
        lastFormat_ = format;
        // The reader's string may not outlive this call: keep a copy of the face's name.
        lastFontFamily_.assign(format.fontFamily);
        lastFormat_.fontFamily = lastFontFamily_;
        haveLastFormat_ = true;
        markFormat_ = lastQtFormat_;
    }
    if (format.underline != rtf::Underline::Words) {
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
    if (overCapacity_ || utf8.empty()) return;
    Insert(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), format);
}

void QtDocumentSink::Tab(const rtf::CharacterFormat& format)
{
    const QChar tab = QLatin1Char('\t');
    Insert(QStringView(&tab, 1), format);
}

void QtDocumentSink::LineBreak(const rtf::CharacterFormat& format)
{
    const QChar lineSeparator = QChar::LineSeparator;
    Insert(QStringView(&lineSeparator, 1), format);
}

void QtDocumentSink::FormatParagraph(const rtf::ParagraphFormat& format)
{
    // A new block starts in the format of the one before it, which is most often its own.
    if (blockFormatted_ && format == blockParagraphFormat_) return;
    blockParagraphFormat_ = format;
    blockFormat_ = QtBlockFormat(format, textWidth_);
    blockFormatted_ = true;
    cursor_.setBlockFormat(blockFormat_);
}

void QtDocumentSink::ParagraphEnd(const rtf::ParagraphFormat& format)
{
    if (!Reserve(1)) return;
    Flush();
    FormatParagraph(format);
    // The paragraph mark takes the format of the text before it, which is what gives
    // the next paragraph its height while it stays empty.
    cursor_.insertBlock(blockFormat_, markFormat_);
}

void QtDocumentSink::DocumentEnd(const rtf::ParagraphFormat& format)
{
    Flush();
    if (!overCapacity_) FormatParagraph(format);
    Finish();
}
