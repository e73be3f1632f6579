#pragma once
// The reader's formats in Qt's terms: lengths in pixels, faces and the stand-ins for missing
// ones, tab stops measured as Qt measures them. The reader has already brought every value
// within what a page and a word processor allow; nothing here bounds them again.

#include "DocumentSink.h"

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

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

QTextCharFormat QtCharFormat(const rtf::CharacterFormat& format, FaceLookup& faces);
QTextBlockFormat QtBlockFormat(const rtf::ParagraphFormat& format);

// Tabs stop every half inch, the default of RTF (\deftab720), in text loaded either way.
void UseDefaultTabInterval(QTextDocument& document);
