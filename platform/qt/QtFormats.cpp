#include "QtFormats.h"

#include "SymbolSets.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QList>
#include <QStringList>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// RTF's default tab interval (\deftab720) when the document names none.
constexpr int kDefaultTabIntervalTwips = 720;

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
    // Qt draws no double or thick line: the single line stands in. Word underlining
    // is single underlining that the sink leaves off the spaces.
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
// lines); and past the last stop, the default stops keep to the margin's grid.
QList<QTextOption::Tab> QtTabs(const rtf::ParagraphFormat& format)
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
        if (stop.positionTwips > lineStart)
            tabs.append(QtTab(TwipsToPixels(stop.positionTwips - lineStart), stop.kind));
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

QColor QtColor(const rtf::Color& color)
{
    return QColor(color.red, color.green, color.blue);
}

} // namespace

bool FaceLookup::Finds(std::string_view family)
{
    const auto known = found_.find(std::string(family));
    if (known != found_.end()) return known->second;
    const QString name = QString::fromUtf8(family.data(), qsizetype(family.size()));
    // Where no face answers to a name, Qt's font matching falls back to one same face
    // whatever the name: that of a name that no face can have.
    if (catchAll_.isEmpty())
        catchAll_ = QFontInfo(QFont(QStringList{QStringLiteral("\u0001")})).family();
    const bool finds =
        QFontDatabase::hasFamily(name) || QFontInfo(QFont(QStringList{name})).family() != catchAll_;
    found_.emplace(family, finds);
    return finds;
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
    // An absent face is left to Qt's font matching, which takes the face that the font
    // configuration puts in its place or, for a name it knows nothing of, one of the kind
    // that the font table gives. Only then does the kind choose: a hint would also outrank
    // the twins that the configuration gives the common faces.
    if (!format.fontFamily.empty() && !IsSymbolFace(format.fontFamily)) {
        qt.setFontFamilies(QStringList{
            QString::fromUtf8(format.fontFamily.data(), qsizetype(format.fontFamily.size()))});
        const std::optional<QFont::StyleHint> hint =
            QtStyleHint(format.fontKind, format.fixedPitch);
        if (hint && !faces.Finds(format.fontFamily)) {
            qt.setFontStyleHint(*hint);
            // Modern faces are the fixed-pitch ones: a code listing keeps its columns.
            if (*hint == QFont::Monospace) qt.setFontFixedPitch(true);
        }
    }
    const int size = format.fontSizeHalfPoints;
    qt.setFontPointSize(size / 2.0);
    // Qt raises text by a share of the font's height, \up and \dn by half-points: text
    // moves by at most its own height, which keeps it beside the line it belongs to.
    if (format.baselineOffsetHalfPoints != 0)
        qt.setBaselineOffset(100.0 * std::clamp(format.baselineOffsetHalfPoints, -size, size) /
                             size);
    if (format.textColor) qt.setForeground(QtColor(*format.textColor));
    if (format.backgroundColor) qt.setBackground(QtColor(*format.backgroundColor));
    return qt;
}

QTextBlockFormat QtBlockFormat(const rtf::ParagraphFormat& format)
{
    QTextBlockFormat qt;
    qt.setAlignment(QtAlignment(format.alignment));
    if (format.leftIndentTwips != 0) qt.setLeftMargin(TwipsToPixels(format.leftIndentTwips));
    if (format.rightIndentTwips != 0) qt.setRightMargin(TwipsToPixels(format.rightIndentTwips));
    if (format.firstLineIndentTwips != 0)
        qt.setTextIndent(TwipsToPixels(format.firstLineIndentTwips));
    if (format.spaceBeforeTwips != 0) qt.setTopMargin(TwipsToPixels(format.spaceBeforeTwips));
    if (format.spaceAfterTwips != 0) qt.setBottomMargin(TwipsToPixels(format.spaceAfterTwips));

    // \sl: positive is "at least", negative "exactly", and with \slmult1 a multiple of
    // single spacing (240 being one line); an exact height stays exact under \slmult.
    const int spacing = format.lineSpacingTwips;
    if (spacing > 0 && format.lineSpacingMultiple)
        qt.setLineHeight(100.0 * spacing / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (spacing > 0)
        qt.setLineHeight(TwipsToPixels(spacing), QTextBlockFormat::MinimumHeight);
    else if (spacing < 0)
        qt.setLineHeight(TwipsToPixels(-spacing), QTextBlockFormat::FixedHeight);

    const QList<QTextOption::Tab> tabs = QtTabs(format);
    if (!tabs.isEmpty()) qt.setTabPositions(tabs);
    return qt;
}

void UseDefaultTabInterval(QTextDocument& document)
{
    QTextOption option = document.defaultTextOption();
    option.setTabStopDistance(TwipsToPixels(kDefaultTabIntervalTwips));
    document.setDefaultTextOption(option);
}
