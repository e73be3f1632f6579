#pragma once
// The reader's formats in Qt's terms: lengths in pixels, faces and the stand-ins for missing
// ones, tab stops measured as Qt measures them. The reader has already brought every value
// within what a page and a word processor allow; nothing here bounds them again.

#include "DocumentSink.h"
#include "LineHeights.h"

#include <QColor>
#include <QFont>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class QTextDocument;

// Which face names Qt's font matching finds a face for: the face itself, or one that the
// system's font configuration puts in its place (the metric twins of Arial and Times New
// Roman, a face it knows to be of Georgia's kind). Each name is looked up once; an installed
// face's name is known from one list of the installed families, without asking the font
// configuration, which takes about a millisecond for each other name and as long again to
// lay out each distinct name it has no face for.
class FaceLookup
{
public:
    // How far the font configuration was asked about a name.
    enum class Face
    {
        Found,   // a face answers to it
        Missing, // asked: no face answers to it
        Unasked, // past kMissingFacesAsked names of no installed face: taken as missing
    };
    // Names of no installed face that one document asks the font configuration about; the
    // runs in the names past them show in the face that Qt gives a name of no face
    // (CatchAll), which is what most of them would have shown, and Qt sees no more names.
    static constexpr std::size_t kMissingFacesAsked = 100;

    Face Of(std::string_view family);
    bool Finds(std::string_view family) { return Of(family) == Face::Found; }
    // Whether a face of this name is installed itself, in the one list of the families; the
    // font configuration is not asked.
    bool Installed(std::string_view family);
    // The face that Qt's font matching gives a name of no face, of the kind that `hint` asks
    // for (none: any kind).
    QString CatchAll(std::optional<QFont::StyleHint> hint);
    // Whether that face draws letters: the font configuration may put a face of signs in the
    // place of a kind (fantasy faces are dingbats on many systems), which would turn a title
    // in a missing decorative face into a row of symbols.
    bool CatchAllDrawsLetters(std::optional<QFont::StyleHint> hint);

    // A run's face in Qt's terms: the families it names, and the kind of face that stands in
    // for a missing one.
    struct QtFace
    {
        QStringList families;
        std::optional<QFont::StyleHint> hint; // none where the face is found
    };
    // The face of `format`'s run; the last one is kept, since a document's runs most often
    // change their colours or their weight, not their face.
    const QtFace& QtFaceOf(const rtf::CharacterFormat& format);

private:
    Face Ask(const QString& name);
    bool InstalledName(const QString& name);

    std::unordered_map<std::string, Face> faces_;
    // The installed families' names, case-folded; filled at the first look-up.
    QSet<QString> installed_;
    std::size_t asked_ = 0;
    // What a name of no face comes to for each hint, the first for none; empty until needed.
    std::array<QString, QFont::Fantasy + 2> catchAll_;
    // Whether each of those draws letters; unknown until needed.
    std::array<std::optional<bool>, QFont::Fantasy + 2> catchAllDrawsLetters_;
    // The face that QtFaceOf gave last, and the fields of the run's format it was of.
    struct LastFace
    {
        bool known = false;
        std::string family;
        rtf::FontKind kind = rtf::FontKind::Unknown;
        bool fixedPitch = false;
        bool symbolCharset = false;
        QtFace qt;
    };
    LastFace lastFace_;
};

// Twips in the document's units, a screen's pixels.
constexpr double TwipsToPixels(int twips) noexcept
{
    return twips / double(rtf::kTwipsPerPixel);
}

QColor QtColor(const rtf::Color& color);

QTextCharFormat QtCharFormat(const rtf::CharacterFormat& format, FaceLookup& faces);
// `textWidth` is the width that the view gives its paragraphs, in pixels (0 when it is
// unknown or lines do not wrap); indents that would leave a paragraph's lines less than
// half of it are narrowed to leave that half (ReadableIndents). `lines` are those of the face
// of the paragraph's text (its lines are Qt's own when they are unknown).
QTextBlockFormat QtBlockFormat(const rtf::ParagraphFormat& format, double textWidth = 0,
                               FaceLineHeights lines = {});

// The paragraph's indents, narrowed in proportion where they would leave its text less than
// half of `textWidth` pixels: a word processor's page is wider than the view, and an indent
// meant for it would leave a column of a word or two, or none.
rtf::ParagraphFormat ReadableIndents(const rtf::ParagraphFormat& format, double textWidth);

// The colour that a paragraph's shading comes to, pattern and fill mixed; none when the
// paragraph is not shaded.
std::optional<QColor> ShadingColor(const rtf::Shading& shading);

// Qt's layout, for each tab that goes to one of its paragraph's own stops, measures all the
// text after it in the paragraph, and again each time it draws the tab's line: a paragraph of
// N such tabs costs it N times its length. Past this many tabs a paragraph loses its own stops
// (and their leaders) and its tabs stop every half inch from its lines' start, as in a
// paragraph of no stops, which Qt measures at once; its text stays whole. A word processor's
// paragraph has as many stops at most.
inline constexpr int kMostTabsAtOwnStops = 64;
constexpr bool TabsAtOwnStops(int tabs) noexcept
{
    return tabs <= kMostTabsAtOwnStops;
}
// Takes a paragraph's own stops and their leaders out of its block's format.
void DropOwnTabStops(QTextBlockFormat& format);

// Tabs stop every half inch, the default of RTF (\deftab720), in text loaded either way.
void UseDefaultTabInterval(QTextDocument& document);

// The width, in pixels, that the paragraphs of `document` are laid out in: its own text
// width less its margins, or for a document that has no width yet, the one that
// KeepParagraphWidth kept with it; 0 when neither is known.
double ParagraphWidth(const QTextDocument& document);
// Keeps with a document that a view lays out only once it shows it (which has no width
// until then) the width that the view will give its paragraphs: their indents and stops are
// fitted to it as the document is built.
void KeepParagraphWidth(QTextDocument& document, double width);
