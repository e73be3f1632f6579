#include "LineHeights.h"

#include "QtFormats.h"

#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

int BigEndian16(const QByteArray& table, int at, bool isSigned)
{
    const auto byte = [&table](int i) { return int(static_cast<unsigned char>(table[i])); };
    const int value = byte(at) << 8 | byte(at + 1);
    return isSigned && value >= 0x8000 ? value - 0x10000 : value;
}

// The face's single line in font units, as a word processor takes it from the face's tables;
// 0 when they are missing (a face of no such tables, a bitmap face).
int WordLineUnits(const QRawFont& face)
{
    const QByteArray os2 = face.fontTable("OS/2");
    const QByteArray hhea = face.fontTable("hhea");
    if (os2.size() < 78 || hhea.size() < 10) return 0;
    constexpr int kUseTypoMetrics = 1 << 7;
    if (BigEndian16(os2, 62, false) & kUseTypoMetrics)
        return BigEndian16(os2, 68, true) - BigEndian16(os2, 70, true) + BigEndian16(os2, 72, true);
    const int windows = BigEndian16(os2, 74, false) + BigEndian16(os2, 76, false);
    const int hheaLine =
        BigEndian16(hhea, 4, true) - BigEndian16(hhea, 6, true) + BigEndian16(hhea, 8, true);
    return std::max(windows, hheaLine);
}

// The size that the document's text is in, in pixels: Qt draws glyphs at a whole number of
// pixels, a word processor spaces lines at the size itself.
double EmPixels(const QFont& font)
{
    if (font.pointSizeF() <= 0) return font.pixelSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return font.pointSizeF() * dpi / 72.0;
}

FaceLineHeights Measure(const QFont& font)
{
    const QRawFont face = QRawFont::fromFont(font);
    const int units = face.isValid() ? WordLineUnits(face) : 0;
    if (units <= 0 || face.unitsPerEm() <= 0) return {};
    const QFontMetricsF metrics(font);
    return {units * EmPixels(font) / face.unitsPerEm(),
            std::ceil(metrics.ascent() + metrics.descent() + metrics.leading())};
}

} // namespace

FaceLineHeights LineHeightLookup::Of(const QFont& font)
{
    const QString key = font.key() + font.families().join(QLatin1Char(','));
    const auto known = known_.constFind(key);
    if (known != known_.cend()) return *known;
    return *known_.insert(key, Measure(font));
}

void SetLineSpacing(QTextBlockFormat& block, int spacingTwips, bool multiple, FaceLineHeights lines)
{
    const bool measured = lines.word > 0 && lines.qt > 0;
    // Qt's proportional height is a share of its own line, which this brings to the word
    // processor's: lines in a larger face or beside a picture still grow with it.
    const double toWord = measured ? lines.word / lines.qt : 1.0;
    if (spacingTwips > 0 && multiple) {
        block.setLineHeight(100.0 * toWord * spacingTwips / 240.0,
                            QTextBlockFormat::ProportionalHeight);
    } else if (spacingTwips > 0) {
        // At least: Qt's minimum is over its own line, taller than the word processor's.
        const double least = TwipsToPixels(spacingTwips);
        if (!measured || least >= lines.qt)
            block.setLineHeight(least, QTextBlockFormat::MinimumHeight);
        else
            block.setLineHeight(100.0 * std::max(least, lines.word) / lines.qt,
                                QTextBlockFormat::ProportionalHeight);
    } else if (spacingTwips < 0) {
        block.setLineHeight(TwipsToPixels(-spacingTwips), QTextBlockFormat::FixedHeight);
    } else if (toWord != 1.0) {
        block.setLineHeight(100.0 * toWord, QTextBlockFormat::ProportionalHeight);
    }
}
