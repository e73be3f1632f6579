#include "RtfDocument.h"

#include "Exceptions.h"
#include "LinePieces.h"
#include "Messages.h"
#include "QtDocumentSink.h"
#include "QtTables.h"
#include "Reader.h"
#include "Utf8.h"
#include "ViewTables.h"
#include "Windows1252.h"
#include "Windows1252Qt.h"

#include <QSizeF>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <new>

namespace {

// False when the bytes are not RTF (the document untouched), or when the document's
// text is beyond the capacity (the document emptied, for the plain-text load to try).
bool LoadRtf(std::string_view bytes, QTextDocument& document, std::size_t capacityCharacters)
{
    if (!rtf::LooksLikeRtf(bytes)) return false;
    // Text far past the capacity would fill the document before the load gave up (a
    // gigabyte of text: minutes, and gigabytes of memory): the view's text, counted first
    // without a document, ends the load as the document would, in seconds.
    if (bytes.size() > capacityCharacters) {
        ViewTextSink counter(false, capacityCharacters, nullptr);
        rtf::ReadRtf(bytes, counter);
        if (counter.OverCapacity()) {
            document.clear();
            return false;
        }
    }
    bool withinCapacity = false;
    {
        QtDocumentSink sink(document, capacityCharacters);
        rtf::ReadRtf(bytes, sink);
        withinCapacity = !sink.OverCapacity();
    }
    if (!withinCapacity) document.clear();
    return withinCapacity;
}

void LoadPlainText(std::string_view bytes, QTextDocument& document, std::size_t capacityCharacters)
{
    // One byte is one character of the code page, so the size is known before decoding.
    if (bytes.size() > capacityCharacters) throw EStreamError(messages::kCannotLoadStream);
    const QString text = windows1252::ToQString(bytes);
    const bool undoWasEnabled = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.setPlainText(text);
    UseDefaultTabInterval(document);
    document.setUndoRedoEnabled(undoWasEnabled);
}

enum class Encoding
{
    Windows1252,
    Utf8
};

// Qt's marks around a frame (a table, a cell) in the raw text: not characters of the document.
constexpr char32_t kBeginningOfFrame = 0xFDD0;
constexpr char32_t kEndOfFrame = 0xFDD1;

// Text of the document as it stands: a paragraph separator and a line break are CR LF.
// The raw text keeps U+00A0, which QTextDocument::toPlainText() would turn into a space.
void AppendText(std::string& out, QStringView raw, Encoding encoding)
{
    for (qsizetype i = 0; i < raw.size(); ++i) {
        char32_t character = raw[i].unicode();
        if (QChar::isHighSurrogate(character) && i + 1 < raw.size() &&
            raw[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(raw[i], raw[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(character))
            character = kReplacementCharacter;
        switch (character) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            out += "\r\n";
            continue;
        case kBeginningOfFrame:
        case kEndOfFrame:
            continue;
        default:
            break;
        }
        if (encoding == Encoding::Utf8)
            AppendUtf8(out, character);
        else
            AppendViewCharacterWindows1252(out, character);
    }
}

void AppendTable(std::string& out, QTextTable& table, Encoding encoding);

// The paragraphs and tables of a frame or a cell: each paragraph ends in CR LF but the
// last; a table's rows end in CR LF of their own.
void AppendFlow(std::string& out, QTextFrame::iterator it, Encoding encoding)
{
    bool afterParagraph = false;
    for (; !it.atEnd(); ++it) {
        // The pieces of a long paragraph make one paragraph of the text.
        if (afterParagraph && it.currentBlock().userState() != kContinuesLine) out += "\r\n";
        afterParagraph = false;
        if (QTextFrame* frame = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(frame))
                AppendTable(out, *table, encoding);
            else
                AppendFlow(out, frame->begin(), encoding);
            continue;
        }
        if (IsTableSpacer(it.currentBlock())) continue;
        AppendText(out, it.currentBlock().text(), encoding);
        afterParagraph = true;
    }
}

// Each row's places as the view's text takes them (ViewTables.h).
void AppendTable(std::string& out, QTextTable& table, Encoding encoding)
{
    for (int row = 0; row < table.rows(); ++row) {
        ViewRowText text;
        QTextTableCell cell;
        text.Walk(
            out, 0, table.columns(),
            [&](int column) {
                cell = table.cellAt(row, column);
                return ViewGridPlace{IsDocumentCell(cell), cell.row() == row, cell.column(),
                                     cell.columnSpan()};
            },
            [&] { AppendFlow(out, cell.begin(), encoding); });
        text.End(out);
    }
}

std::string PlainText(const QTextDocument& document, Encoding encoding)
{
    std::string out;
    QTextFrame* root = document.rootFrame();
    if (!root->childFrames().isEmpty()) {
        AppendFlow(out, root->begin(), encoding);
        return out;
    }
    // Without tables, the text is the raw text as it stands, but for the breaks between the
    // pieces of a long paragraph.
    const QString raw = document.toRawText();
    out.reserve(std::size_t(raw.size()) + std::size_t(raw.size()) / 8);
    qsizetype from = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.userState() != kContinuesLine) continue;
        const qsizetype pieceBreak = block.position() - 1;
        AppendText(out, QStringView(raw).mid(from, pieceBreak - from), encoding);
        from = pieceBreak + 1;
    }
    AppendText(out, QStringView(raw).mid(from), encoding);
    return out;
}

} // namespace

bool LoadRtfIntoDocument(std::string_view bytes, QTextDocument& document)
{
    return LoadRtf(bytes, document, kViewCapacityCharacters);
}

void UseViewPages(QTextDocument& document)
{
    // About 55,000 lines of 12-point text: a page's foot comes seldom.
    constexpr qreal kPageHeightPixels = 1 << 20;
    const QSizeF size = document.pageSize();
    if (size.height() != kPageHeightPixels)
        document.setPageSize(QSizeF(size.width(), kPageHeightPixels));
}

void LoadViewDocument(std::string_view bytes, QTextDocument& document)
{
    LoadViewDocument(bytes, document, kViewCapacityCharacters);
}

void LoadViewDocument(std::string_view bytes, QTextDocument& document,
                      std::size_t capacityCharacters)
{
    // Running out of memory is this load failing, which the view reports as a stream error.
    try {
        if (LoadRtf(bytes, document, capacityCharacters)) return;
        LoadPlainText(bytes, document, capacityCharacters);
    } catch (const std::bad_alloc&) {
        throw EStreamError(messages::kCannotLoadStream);
    }
}

std::string DocumentPlainText(const QTextDocument& document)
{
    return PlainText(document, Encoding::Windows1252);
}

std::string DocumentPlainTextUtf8(const QTextDocument& document)
{
    return PlainText(document, Encoding::Utf8);
}
