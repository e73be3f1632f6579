#include "DocumentText.h"

#include "LinePieces.h"
#include "QtTables.h"
#include "Utf8.h"
#include "ViewCharacters.h"
#include "ViewTables.h"

#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// Appends the plain ASCII of `raw` from `from` on, which reads as itself in either encoding;
// where it ends.
qsizetype AppendAscii(std::string& out, QStringView raw, qsizetype from)
{
    qsizetype end = from;
    while (end < raw.size() && raw[end].unicode() < 0x80)
        ++end;
    const std::size_t at = out.size();
    out.resize(at + std::size_t(end - from));
    for (qsizetype k = from; k < end; ++k)
        out[at + std::size_t(k - from)] = char(raw[k].unicode());
    return end;
}

// Text of the document as it stands: a paragraph separator and a line break are CR LF.
// The raw text keeps U+00A0, which QTextDocument::toPlainText() would turn into a space.
void AppendText(std::string& out, QStringView raw, bool utf8)
{
    for (qsizetype i = 0; i < raw.size(); ++i) {
        i = AppendAscii(out, raw, i);
        if (i == raw.size()) break;
        char32_t character = raw[i].unicode();
        if (QChar::isHighSurrogate(character) && i + 1 < raw.size() &&
            raw[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(raw[i], raw[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(character))
            character = kReplacementCharacter;
        switch (character) {
        case kParagraphSeparator:
        case kLineSeparator:
            out += "\r\n";
            continue;
        case kBeginningOfFrame:
        case kEndOfFrame:
            continue;
        default:
            break;
        }
        AppendViewCharacter(out, character, utf8);
    }
}

void AppendTable(std::string& out, QTextTable& table, bool utf8);

// The paragraphs and tables of a frame or a cell: each paragraph ends in CR LF but the
// last; a table's rows end in CR LF of their own.
void AppendFlow(std::string& out, QTextFrame::iterator it, bool utf8)
{
    bool afterParagraph = false;
    for (; !it.atEnd(); ++it) {
        // The pieces of a long paragraph make one paragraph of the text.
        if (afterParagraph && it.currentBlock().userState() != kContinuesLine) out += "\r\n";
        afterParagraph = false;
        if (QTextFrame* frame = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(frame))
                AppendTable(out, *table, utf8);
            else
                AppendFlow(out, frame->begin(), utf8);
            continue;
        }
        if (IsTableSpacer(it.currentBlock())) continue;
        AppendText(out, it.currentBlock().text(), utf8);
        afterParagraph = true;
    }
}

// Each row's places as the view's text takes them (ViewTables.h).
void AppendTable(std::string& out, QTextTable& table, bool utf8)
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
            [&] { AppendFlow(out, cell.begin(), utf8); });
        text.End(out);
    }
}

std::string PlainText(const QTextDocument& document, bool utf8)
{
    std::string out;
    // About a byte for each character, and a CR LF for each paragraph's end.
    const std::size_t characters = std::size_t(document.characterCount());
    out.reserve(characters + characters / 8);
    QTextFrame* root = document.rootFrame();
    if (!root->childFrames().isEmpty()) {
        AppendFlow(out, root->begin(), utf8);
        return out;
    }
    // Without tables, the text is the raw text as it stands, but for the breaks between the
    // pieces of a long paragraph.
    const QString raw = document.toRawText();
    qsizetype from = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.userState() != kContinuesLine) continue;
        const qsizetype pieceBreak = block.position() - 1;
        AppendText(out, QStringView(raw).mid(from, pieceBreak - from), utf8);
        from = pieceBreak + 1;
    }
    AppendText(out, QStringView(raw).mid(from), utf8);
    return out;
}

} // namespace

std::string DocumentPlainText(const QTextDocument& document)
{
    return PlainText(document, false);
}

std::string DocumentPlainTextUtf8(const QTextDocument& document)
{
    return PlainText(document, true);
}
