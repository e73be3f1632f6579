// The distance between a paragraph's lines in the view, which is what a word processor makes
// of the face's metrics and the paragraph's \sl: the view's lines laid out offscreen.
#include "InstalledFonts.h"
#include "RtfDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <string>

namespace {

// A single line at 96 pixels an inch, from the installed faces' tables (units of 2048 an em):
// Carlito's Windows ascent and descent 1950 + 550 (its hhea line, 1536 + 512 + 452, is no
// taller); Liberation Serif's 1825 + 443, and the 87 of hhea gap beyond them; DejaVu Sans's
// 1901 + 483, no gap. Qt's own lines add the hhea gap to the Windows metrics: 22 pixels for
// Carlito at 11 points.
constexpr double kCarlito11 = 2500.0 / 2048 * 11 * 96 / 72;         // 17.90
constexpr double kLiberationSerif12 = 2355.0 / 2048 * 12 * 96 / 72; // 18.40, Word's 13.8 pt
constexpr double kDejaVuSans18 = 2384.0 / 2048 * 18 * 96 / 72;      // 27.94

struct SpacingCase
{
    const char* name;
    const char* paragraph; // the words that start the paragraph, its face and size among them
    double lineDistance;   // pixels
};

const SpacingCase kSpacingCases[] = {
    {"SingleCalibri", R"(\f0\fs22)", kCarlito11},
    {"MultipleCalibri", R"(\sl276\slmult1\f0\fs22)", kCarlito11 * 276 / 240},
    {"ExactlyCalibri", R"(\sl-360\f0\fs22)", 24},
    // At least: the amount when it is taller than the single line, the single line when not.
    {"AtLeastTallerCalibri", R"(\sl360\f0\fs22)", 24},
    {"AtLeastBetweenCalibri", R"(\sl300\f0\fs22)", 20},
    {"AtLeastShorterCalibri", R"(\sl200\f0\fs22)", kCarlito11},
    {"SingleTimesNewRoman", R"(\f1\fs24)", kLiberationSerif12},
    {"DoubleTimesNewRoman", R"(\sl480\slmult1\f1\fs24)", kLiberationSerif12 * 2},
    {"SingleDejaVuSans", R"(\f2\fs36)", kDejaVuSans18},
};

TEST(LineSpacing, LinesAreAsFarApartAsAWordProcessorSetsThem)
{
    ASSERT_TRUE(MetricTwinsOfScriptsPackagesInstalled());
    ASSERT_TRUE(FacesOfScriptsPackagesInstalled());
    for (const SpacingCase& c : kSpacingCases) {
        SCOPED_TRACE(c.name);
        const std::string rtf =
            std::string(R"({\rtf1\ansi{\fonttbl{\f0\fswiss Calibri;}{\f1\froman Times New Roman;})"
                        R"({\f2\fswiss DejaVu Sans;}}\pard)") +
            c.paragraph +
            " Lines of a paragraph long enough to wrap three times or more in the narrow width "
            "that the document is given here.\\par}";
        QTextDocument document;
        ASSERT_TRUE(LoadRtfIntoDocument(rtf, document));
        document.setTextWidth(200);
        document.documentLayout()->documentSize(); // lays the document out
        const QTextLayout* lines = document.firstBlock().layout();
        ASSERT_GE(lines->lineCount(), 3);
        for (int i = 1; i < 3; ++i)
            EXPECT_NEAR(lines->lineAt(i).y() - lines->lineAt(i - 1).y(), c.lineDistance, 0.05)
                << "between lines " << i - 1 << " and " << i;
    }
}

} // namespace
