#pragma once
// The reader's formats in Qt's terms: lengths in pixels, faces and the stand-ins for missing
// ones, tab stops measured as Qt measures them. The reader has already brought every value
// within what a page and a word processor allow; nothing here bounds them again.

#include "DocumentSink.h"

#include <QColor>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFrameFormat>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class QTextDocument;

// Which face names Qt's font matching finds a face for: the face itself, or one that the
// system's font configuration puts in its place (the metric twins of Arial and Times New
// Roman, a face it knows to be of Georgia's kind). Each name is looked up once.
class FaceLookup
{
public:
    bool Finds(std::string_view family);

private:
    std::unordered_map<std::string, bool> found_;
    QString catchAll_; // what a name of no face comes to
};

// Twips (1/1440 inch) in the document's units, pixels at 96 per inch.
constexpr double TwipsToPixels(int twips) noexcept
{
    return twips / 15.0;
}

QColor QtColor(const rtf::Color& color);

// A border as Qt draws it, of a paragraph or of a table's cell: the line style of Qt's frames
// and cells, and lengths in pixels.
struct QtBorder
{
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_Solid;
    qreal width = 1; // of the whole border, both lines of a double one and the gap between
    qreal space = 0; // between the border and the text
    QColor color;    // invalid: the text's colour
};

// None for a side without a line.
std::optional<QtBorder> QtBorderOf(const rtf::Border& border);

QTextCharFormat QtCharFormat(const rtf::CharacterFormat& format, FaceLookup& faces);
// `textWidth` is the width that the view gives its paragraphs, in pixels (0 when it is
// unknown or lines do not wrap); indents that would leave a paragraph's lines less than
// half of it are narrowed to leave that half (ReadableIndents).
QTextBlockFormat QtBlockFormat(const rtf::ParagraphFormat& format, double textWidth = 0);

// The paragraph's indents, narrowed in proportion where they would leave its text less than
// half of `textWidth` pixels: a word processor's page is wider than the view, and an indent
// meant for it would leave a column of a word or two, or none.
rtf::ParagraphFormat ReadableIndents(const rtf::ParagraphFormat& format, double textWidth);

// The colour that a paragraph's shading comes to, pattern and fill mixed; none when the
// paragraph is not shaded.
std::optional<QColor> ShadingColor(const rtf::Shading& shading);

// Tabs stop every half inch, the default of RTF (\deftab720), in text loaded either way.
void UseDefaultTabInterval(QTextDocument& document);
