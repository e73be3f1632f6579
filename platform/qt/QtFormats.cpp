#include "QtFormats.h"

#include "Ascii.h"
#include "QtBorders.h"
#include "SymbolSets.h"
#include "TextFormatProperties.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QList>
#include <QPen>
#include <QStringList>
#include <QTextDocument>
#include <QTextOption>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// RTF's default tab interval (\deftab720) when the document names none.
constexpr int kDefaultTabIntervalTwips = 720;

// The paragraphs' width kept with a document that has none of its own yet.
constexpr char kParagraphWidthProperty[] = "rtfprismParagraphWidth";

QTextCharFormat::UnderlineStyle QtUnderline(rtf::Underline underline) noexcept
{
    switch (underline) {
    case rtf::Underline::None:
        return QTextCharFormat::NoUnderline;
    case rtf::Underline::Dotted:
        return QTextCharFormat::DotLine;
    case rtf::Underline::Dashed:
        return QTextCharFormat::DashUnderline;
    case rtf::Underline::Wave:
        return QTextCharFormat::WaveUnderline;
    // Qt draws no double or thick line: the single line stands in, which the view doubles
    // or thickens (kExtraLinesProperty). Word underlining is single underlining that the
    // sink leaves off the spaces.
    case rtf::Underline::Single:
    case rtf::Underline::Double:
    case rtf::Underline::Thick:
    case rtf::Underline::Words:
        return QTextCharFormat::SingleUnderline;
    }
    return QTextCharFormat::SingleUnderline;
}

Qt::Alignment QtAlignment(rtf::Alignment alignment) noexcept
{
    switch (alignment) {
    case rtf::Alignment::Left:
        return Qt::AlignLeft;
    case rtf::Alignment::Center:
        return Qt::AlignHCenter;
    case rtf::Alignment::Right:
        return Qt::AlignRight;
    case rtf::Alignment::Justified:
        return Qt::AlignJustify;
    }
    return Qt::AlignLeft;
}

QTextOption::Tab QtTab(qreal position, rtf::TabStop::Kind kind)
{
    switch (kind) {
    case rtf::TabStop::Kind::Left:
        return {position, QTextOption::LeftTab};
    case rtf::TabStop::Kind::Center:
        return {position, QTextOption::CenterTab};
    case rtf::TabStop::Kind::Right:
        return {position, QTextOption::RightTab};
    case rtf::TabStop::Kind::Decimal:
        return {position, QTextOption::DelimiterTab, QLatin1Char('.')};
    }
    return {position, QTextOption::LeftTab};
}

// A word processor measures tab stops from the page's margin; Qt measures them from
// where the paragraph's first line starts. So the stops are moved by that start; a
// hanging indent is a stop of its own (which lines a list's text up with its wrapped
// lines); and past the last stop, the default stops keep to the margin's grid. `leaders`
// gets each stop's leader, which Qt does not draw. A stop that aligns the text before it
// (right, centred, decimal) past the first line's `lineWidth` pixels (0: not known) ends the
// text before it at the line's end, as on a page as narrow as the view: a table of contents
// keeps each number on its entry's line.
QList<QTextOption::Tab> QtTabs(const rtf::ParagraphFormat& format, double lineWidth,
                               QString& leaders)
{
    const int leftIndent = format.leftIndentTwips;
    const int lineStart = leftIndent + format.firstLineIndentTwips;
    std::vector<rtf::TabStop> stops = format.tabStops;
    if (format.firstLineIndentTwips < 0) stops.push_back({leftIndent, rtf::TabStop::Kind::Left});
    // Qt takes the first stop past the pen, so the stops must be in order.
    std::stable_sort(stops.begin(), stops.end(), [](const rtf::TabStop& a, const rtf::TabStop& b) {
        return a.positionTwips < b.positionTwips;
    });
    if (stops.empty() && lineStart % kDefaultTabIntervalTwips == 0) return {};

    QList<QTextOption::Tab> tabs;
    for (const rtf::TabStop& stop : stops)
        if (stop.positionTwips > lineStart) {
            const double position = TwipsToPixels(stop.positionTwips - lineStart);
            if (lineWidth > 1 && position > lineWidth - 1 && stop.kind != rtf::TabStop::Kind::Left)
                tabs.append(QtTab(lineWidth - 1, rtf::TabStop::Kind::Right));
            else
                tabs.append(QtTab(position, stop.kind));
            leaders.append(QChar(static_cast<char16_t>(stop.leader)));
        }
    const int last = std::max(stops.empty() ? 0 : stops.back().positionTwips, lineStart);
    for (int grid = (std::max(last, 0) / kDefaultTabIntervalTwips + 1) * kDefaultTabIntervalTwips;
         grid <= rtf::kLargestPageLengthTwips; grid += kDefaultTabIntervalTwips)
        tabs.append(QtTab(TwipsToPixels(grid - lineStart), rtf::TabStop::Kind::Left));
    return tabs;
}

// Text in a font of signs (Symbol, Zapf Dingbats) comes from the reader as the Unicode
// characters that the font draws; the stand-ins for those faces here are symbol-encoded
// and draw none of them, so the text takes the view's own face.
bool IsSymbolFace(std::string_view family) noexcept
{
    return rtf::SymbolSetOfFont(family) != rtf::SymbolSet::None;
}

// The kind of face that the font table names, for Qt's font matching to put an installed
// face of that kind where the named one is missing (Menlo, Book Antiqua...).
std::optional<QFont::StyleHint> QtStyleHint(rtf::FontKind kind, bool fixedPitch) noexcept
{
    if (fixedPitch) return QFont::Monospace;
    switch (kind) {
    case rtf::FontKind::Roman:
        return QFont::Serif;
    case rtf::FontKind::Swiss:
        return QFont::SansSerif;
    case rtf::FontKind::Modern:
        return QFont::Monospace;
    case rtf::FontKind::Script:
        return QFont::Cursive;
    case rtf::FontKind::Decorative:
        return QFont::Fantasy;
    // Technical faces are fonts of signs, and a bidirectional one says nothing of its look.
    case rtf::FontKind::Unknown:
    case rtf::FontKind::Technical:
    case rtf::FontKind::Bidirectional:
        break;
    }
    return std::nullopt;
}

// Faces of the same widths as the common faces of office documents, which Debian packages
// (fonts-liberation2, fonts-crosextra-carlito, fonts-crosextra-caladea).
std::string_view MetricTwin(std::string_view family) noexcept
{
    struct Twin
    {
        std::string_view family;
        std::string_view twin;
    };
    static constexpr Twin kTwins[] = {
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Times", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Calibri", "Carlito"},
        {"Cambria", "Caladea"},
    };
    for (const Twin& twin : kTwins)
        if (ascii::EqualsIgnoringCase(family, twin.family)) return twin.twin;
    return {};
}

// Word names a face's code-page variants after it ("Times New Roman Cyr", "Calibri CE",
// "Arial (Arabic)"): Windows draws each in the face itself, which is what the text is set in.
std::string_view BaseFace(std::string_view family) noexcept
{
    static constexpr std::string_view kCodePageSuffixes[] = {
        " CE", " Cyr", " Baltic", " Greek", " Tur", " (Arabic)", " (Hebrew)", " Vietnamese",
    };
    for (const std::string_view suffix : kCodePageSuffixes)
        if (family.size() > suffix.size() &&
            ascii::EqualsIgnoringCase(family.substr(family.size() - suffix.size()), suffix))
            return family.substr(0, family.size() - suffix.size());
    return family;
}

// Qt keeps each distinct format of a document once, found by a hash that adds up its
// properties' hashes, a colour's being its value: runs whose text and background colours add
// up alike (a colour table used in pairs from both its ends) would share one hash, and each
// new format be compared with every one before it. A mix of the two colours as a property of
// its own sets their hashes apart.
int ColourMix(const rtf::Color& text, const rtf::Color& background) noexcept
{
    const auto rgb = [](const rtf::Color& c) {
        return std::uint64_t(c.red) << 16 | std::uint64_t(c.green) << 8 | c.blue;
    };
    std::uint64_t mix = rgb(text) << 24 | rgb(background);
    // The finalizer of MurmurHash3: each bit of the colours moves about half of the mix's.
    mix = (mix ^ (mix >> 33)) * 0xff51afd7ed558ccdULL;
    mix = (mix ^ (mix >> 33)) * 0xc4ceb9fe1a85ec53ULL;
    return int((mix ^ (mix >> 33)) & 0x7fffffff);
}

// The outline of relief and hollow letters: the text's own colour, or grey where that is so
// light that the outline would vanish on the view's white.
QColor OutlineColor(const rtf::CharacterFormat& format)
{
    const QColor text = format.textColor ? QtColor(*format.textColor) : QColor(Qt::black);
    return text.lightness() > 200 ? QColor(128, 128, 128) : text;
}

void SetTextEffect(QTextCharFormat& qt, const rtf::CharacterFormat& format)
{
    switch (format.effect) {
    case rtf::TextEffect::None:
    case rtf::TextEffect::Shadowed: // Qt draws no shadow under a run: the text stays plain
        return;
    case rtf::TextEffect::Outlined: // hollow letters
        qt.setTextOutline(QPen(OutlineColor(format), 1));
        qt.setForeground(QColor(Qt::transparent));
        return;
    case rtf::TextEffect::Embossed:
    case rtf::TextEffect::Engraved:
        qt.setTextOutline(QPen(QColor(128, 128, 128), 0));
        return;
    }
}

// Each border in its side's properties; the space and lines above and below the text
// widen the paragraph's spacing, so that a border never runs into the paragraph beside it.
void SetBorders(QTextBlockFormat& qt, const rtf::Borders& borders)
{
    const auto set = [&qt](BlockSide side, const rtf::Border& border) -> qreal {
        const std::optional<QtBorder> converted = QtBorderOf(border);
        if (!converted) return 0;
        SetBlockBorder(qt, side, *converted);
        return converted->space + converted->width;
    };
    if (const qreal above = set(BlockSide::Top, borders.top); above > 0)
        qt.setTopMargin(qt.topMargin() + above);
    if (const qreal below = set(BlockSide::Bottom, borders.bottom); below > 0)
        qt.setBottomMargin(qt.bottomMargin() + below);
    set(BlockSide::Left, borders.left);
    set(BlockSide::Right, borders.right);
    // Drawn only between paragraphs that share a box, whose spacing JoinBorderBoxes widens.
    set(BlockSide::Between, borders.between);
}

// The face of a run that names none, a document without a font table's: a word processor's
// default face.
constexpr std::string_view kDefaultFace = "Times New Roman";

// The name that a run's face goes by: the default face for none, and the face itself for one
// of its code-page variants, unless a face of that name is installed.
std::string_view FaceName(std::string_view family, FaceLookup& faces)
{
    if (family.empty()) return kDefaultFace;
    const std::string_view base = BaseFace(family);
    return base.size() == family.size() || faces.Installed(family) ? family : base;
}

// An absent face is left to Qt's font matching, which takes the face that the font
// configuration puts in its place or, for a name it knows nothing of, one of the kind that the
// font table gives. Only then does the kind choose: a hint would also outrank the twins that
// the configuration gives the common faces. A kind whose stand-in is a face of signs gives no
// hint, so that text stays letters, unless the font's bytes are signs themselves (\fcharset2).
// A missing face that the configuration was not asked about names the face that Qt would put
// in its place, so that Qt, which looks each distinct name up again to lay it out, sees no
// more names.
// The common faces of office documents name their metric twin after them, which keeps their
// lines breaking where the writer's did wherever the face itself is missing.
FaceLookup::QtFace ConvertFace(const rtf::CharacterFormat& format, FaceLookup& faces)
{
    const std::string_view family = FaceName(format.fontFamily, faces);
    const std::string_view twin = MetricTwin(family);
    const FaceLookup::Face face = faces.Of(family);
    const bool missing = face != FaceLookup::Face::Found && (twin.empty() || !faces.Finds(twin));
    std::optional<QFont::StyleHint> hint = QtStyleHint(format.fontKind, format.fixedPitch);
    if (missing && hint && !format.symbolCharset && !faces.CatchAllDrawsLetters(hint)) hint.reset();
    FaceLookup::QtFace qt;
    if (missing && face == FaceLookup::Face::Unasked) {
        qt.families = QStringList{faces.CatchAll(hint)};
    } else {
        qt.families = QStringList{QString::fromUtf8(family.data(), qsizetype(family.size()))};
        if (!twin.empty())
            qt.families.append(QString::fromLatin1(twin.data(), qsizetype(twin.size())));
    }
    if (hint && missing) qt.hint = hint;
    return qt;
}

void SetFace(QTextCharFormat& qt, const FaceLookup::QtFace& face)
{
    qt.setFontFamilies(face.families);
    if (face.hint) {
        qt.setFontStyleHint(*face.hint);
        // Modern faces are the fixed-pitch ones: a code listing keeps its columns.
        if (*face.hint == QFont::Monospace) qt.setFontFixedPitch(true);
    }
}

} // namespace

const FaceLookup::QtFace& FaceLookup::QtFaceOf(const rtf::CharacterFormat& format)
{
    LastFace& last = lastFace_;
    if (last.known && last.family == format.fontFamily && last.kind == format.fontKind &&
        last.fixedPitch == format.fixedPitch && last.symbolCharset == format.symbolCharset)
        return last.qt;
    last.qt = ConvertFace(format, *this);
    last.family.assign(format.fontFamily); // its buffer kept for the next face
    last.kind = format.fontKind;
    last.fixedPitch = format.fixedPitch;
    last.symbolCharset = format.symbolCharset;
    last.known = true;
    return last.qt;
}

QColor QtColor(const rtf::Color& color)
{
    return QColor(color.red, color.green, color.blue);
}

FaceLookup::Face FaceLookup::Of(std::string_view family)
{
    const auto known = faces_.find(std::string(family));
    if (known != faces_.end()) return known->second;
    const QString name = QString::fromUtf8(family.data(), qsizetype(family.size()));
    const bool installed = InstalledName(name);
    // The names past the ones asked about are not kept: they are as many as the document has.
    if (!installed && asked_ >= kMissingFacesAsked) return Face::Unasked;
    const Face face = installed ? Face::Found : Ask(name);
    faces_.emplace(family, face);
    return face;
}

bool FaceLookup::Installed(std::string_view family)
{
    return InstalledName(QString::fromUtf8(family.data(), qsizetype(family.size())));
}

bool FaceLookup::InstalledName(const QString& name)
{
    if (installed_.isEmpty())
        for (const QString& installed : QFontDatabase::families()) {
            installed_.insert(installed.toCaseFolded());
            // A family that two foundries make is listed once for each, its foundry after it.
            const qsizetype foundry = installed.indexOf(QLatin1String(" ["));
            if (foundry > 0) installed_.insert(installed.left(foundry).toCaseFolded());
        }
    return installed_.contains(name.toCaseFolded());
}

FaceLookup::Face FaceLookup::Ask(const QString& name)
{
    ++asked_;
    // Where no face answers to a name, Qt's font matching falls back to one same face
    // whatever the name: that of a name that no face can have.
    const bool finds = QFontDatabase::hasFamily(name) ||
                       QFontInfo(QFont(QStringList{name})).family() != CatchAll({});
    return finds ? Face::Found : Face::Missing;
}

QString FaceLookup::CatchAll(std::optional<QFont::StyleHint> hint)
{
    QString& face = catchAll_[hint ? std::size_t(*hint) + 1 : 0];
    if (face.isEmpty()) {
        QFont font(QStringList{QStringLiteral("\u0001")});
        if (hint) font.setStyleHint(*hint);
        if (hint == QFont::Monospace) font.setFixedPitch(true);
        face = QFontInfo(font).family();
    }
    return face;
}

bool FaceLookup::CatchAllDrawsLetters(std::optional<QFont::StyleHint> hint)
{
    std::optional<bool>& letters = catchAllDrawsLetters_[hint ? std::size_t(*hint) + 1 : 0];
    if (!letters)
        letters = !QFontDatabase::writingSystems(CatchAll(hint)).contains(QFontDatabase::Symbol);
    return *letters;
}

QTextCharFormat QtCharFormat(const rtf::CharacterFormat& format, FaceLookup& faces)
{
    QTextCharFormat qt;
    if (format.bold) qt.setFontWeight(QFont::Bold);
    if (format.italic) qt.setFontItalic(true);
    if (format.strikeThrough) qt.setFontStrikeOut(true);
    if (format.underline != rtf::Underline::None)
        qt.setUnderlineStyle(QtUnderline(format.underline));
    if (format.verticalPosition == rtf::VerticalPosition::Superscript)
        qt.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (format.verticalPosition == rtf::VerticalPosition::Subscript)
        qt.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (format.capitals == rtf::Capitals::Small)
        qt.setFontCapitalization(QFont::SmallCaps);
    else if (format.capitals == rtf::Capitals::All)
        qt.setFontCapitalization(QFont::AllUppercase);
    if (!IsSymbolFace(format.fontFamily)) SetFace(qt, faces.QtFaceOf(format));
    const int size = format.fontSizeHalfPoints;
    qt.setFontPointSize(size / 2.0);
    // Qt raises text by a share of the font's height, \up and \dn by half-points: text
    // moves by at most its own height, which keeps it beside the line it belongs to.
    if (format.baselineOffsetHalfPoints != 0)
        qt.setBaselineOffset(100.0 * std::clamp(format.baselineOffsetHalfPoints, -size, size) /
                             size);
    if (format.textColor) qt.setForeground(QtColor(*format.textColor));
    if (format.backgroundColor) qt.setBackground(QtColor(*format.backgroundColor));
    if (format.textColor && format.backgroundColor)
        qt.setProperty(kColourMixProperty, ColourMix(*format.textColor, *format.backgroundColor));
    // The view draws the second lines of double strike-throughs and underlines, and thickens
    // thick underlines.
    int extraLines = format.doubleStrikeThrough ? kDoubleStrike : 0;
    if (format.doubleStrikeThrough) qt.setFontStrikeOut(true);
    if (format.underline == rtf::Underline::Double) extraLines |= kDoubleUnderline;
    if (format.underline == rtf::Underline::Thick) extraLines |= kThickUnderline;
    if (extraLines != 0) qt.setProperty(kExtraLinesProperty, extraLines);
    // Qt draws no text in relief: relief (and hollow) text is drawn with an outline, which
    // keeps even white relief text, which a word processor draws white on white with a
    // shadow, in sight.
    SetTextEffect(qt, format);
    if (format.letterSpacingTwips != 0) {
        qt.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        qt.setFontLetterSpacing(TwipsToPixels(format.letterSpacingTwips));
    }
    // Word kerns only the sizes that \kerning names; a document that does not say is left
    // to Qt, which kerns every size.
    if (format.kerningHalfPoints >= 0)
        qt.setFontKerning(format.kerningHalfPoints > 0 && size >= format.kerningHalfPoints);
    return qt;
}

std::optional<QColor> ShadingColor(const rtf::Shading& shading)
{
    if (!shading.fill && shading.patternHundredths == 0) return std::nullopt;
    const rtf::Color fill = shading.fill.value_or(rtf::Color{255, 255, 255});
    const rtf::Color pattern = shading.pattern.value_or(rtf::Color{0, 0, 0});
    const int cover = shading.patternHundredths;
    const auto mix = [cover](int under, int over) {
        return (under * (10000 - cover) + over * cover + 5000) / 10000;
    };
    return QColor(mix(fill.red, pattern.red), mix(fill.green, pattern.green),
                  mix(fill.blue, pattern.blue));
}

rtf::ParagraphFormat ReadableIndents(const rtf::ParagraphFormat& format, double textWidth)
{
    // The widest that the indents take of a line: the first line's or the others'.
    const int right = std::max(format.rightIndentTwips, 0);
    const int left = std::max(format.leftIndentTwips, 0);
    const int firstLeft = std::max(format.leftIndentTwips + format.firstLineIndentTwips, 0);
    const double indents = TwipsToPixels(std::max(left, firstLeft) + right);
    const double room = textWidth / 2;
    if (textWidth <= 0 || indents <= room) return format;
    const double scale = room / indents;
    rtf::ParagraphFormat narrowed = format;
    const auto narrow = [scale](int twips) { return static_cast<int>(twips * scale); };
    narrowed.leftIndentTwips = narrow(format.leftIndentTwips);
    narrowed.rightIndentTwips = narrow(format.rightIndentTwips);
    narrowed.firstLineIndentTwips = narrow(format.firstLineIndentTwips);
    return narrowed;
}

QTextBlockFormat QtBlockFormat(const rtf::ParagraphFormat& original, double textWidth,
                               FaceLineHeights lines)
{
    const rtf::ParagraphFormat& format =
        textWidth > 0 ? ReadableIndents(original, textWidth) : original;
    QTextBlockFormat qt;
    qt.setAlignment(QtAlignment(format.alignment));
    if (format.leftIndentTwips != 0) qt.setLeftMargin(TwipsToPixels(format.leftIndentTwips));
    if (format.rightIndentTwips != 0) qt.setRightMargin(TwipsToPixels(format.rightIndentTwips));
    if (format.firstLineIndentTwips != 0)
        qt.setTextIndent(TwipsToPixels(format.firstLineIndentTwips));
    if (format.spaceBeforeTwips != 0) qt.setTopMargin(TwipsToPixels(format.spaceBeforeTwips));
    if (format.spaceAfterTwips != 0) qt.setBottomMargin(TwipsToPixels(format.spaceAfterTwips));

    SetLineSpacing(qt, format.lineSpacingTwips, format.lineSpacingMultiple, lines);

    QString leaders;
    const double firstLineWidth =
        textWidth > 0
            ? textWidth -
                  TwipsToPixels(std::max(format.leftIndentTwips + format.firstLineIndentTwips, 0) +
                                std::max(format.rightIndentTwips, 0))
            : 0;
    const QList<QTextOption::Tab> tabs = QtTabs(format, firstLineWidth, leaders);
    if (!tabs.isEmpty()) qt.setTabPositions(tabs);
    if (std::any_of(leaders.begin(), leaders.end(), [](QChar c) { return c.unicode() != 0; }))
        qt.setProperty(kTabLeadersProperty, leaders);

    if (const std::optional<QColor> shading = ShadingColor(format.shading))
        qt.setBackground(*shading);
    SetBorders(qt, format.borders);
    if (format.pageBreakAfter) {
        qt.setProperty(kPageEndProperty, true);
        qt.setBottomMargin(qt.bottomMargin() + kPageEndGapPixels);
    }
    return qt;
}

void DropOwnTabStops(QTextBlockFormat& format)
{
    format.clearProperty(QTextFormat::TabPositions);
    format.clearProperty(kTabLeadersProperty);
}

void UseDefaultTabInterval(QTextDocument& document)
{
    QTextOption option = document.defaultTextOption();
    option.setTabStopDistance(TwipsToPixels(kDefaultTabIntervalTwips));
    document.setDefaultTextOption(option);
}

double ParagraphWidth(const QTextDocument& document)
{
    if (document.textWidth() > 0)
        return std::max(document.textWidth() - 2 * document.documentMargin(), 0.0);
    return std::max(document.property(kParagraphWidthProperty).toDouble(), 0.0);
}

void KeepParagraphWidth(QTextDocument& document, double width)
{
    document.setProperty(kParagraphWidthProperty, width);
}
