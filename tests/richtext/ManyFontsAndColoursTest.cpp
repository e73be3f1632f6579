// Documents of a great many fonts or colours, loaded as the view loads them: the load ends
// within a bound that only a stall passes (20 times what it takes here), and the text is whole.
#include "DocumentText.h"
#include "QtFormats.h"
#include "RtfDocument.h"
#include "ViewText.h"

#include <QSet>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace {

// A document whose header holds `table` and whose body is word(i) for i below `count`, in
// paragraphs of 16 words.
std::string Document(const std::string& table, int count,
                     const std::function<std::string(int)>& word)
{
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}" + table +
                      "\\pard\\plain\\f0\\fs24 Before.\\par\n";
    for (int i = 0; i < count; ++i)
        rtf += word(i) + (i % 16 == 15 ? "\\par\n" : "");
    return rtf + "\\pard\\plain\\f0\\fs24 After.\\par\n}";
}

// Loads `rtf` as the view does, failing past `bound`.
void LoadWithin(const std::string& rtf, QTextDocument& document, std::chrono::seconds bound)
{
    const auto start = std::chrono::steady_clock::now();
    LoadViewDocument(rtf, document);
    EXPECT_LT(std::chrono::steady_clock::now() - start, bound);
    EXPECT_EQ(DocumentPlainText(document), ViewText(rtf, false));
}

template <typename Check> void ForEachFragment(const QTextDocument& document, Check check)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            check(it.fragment());
}

// The format of the word `text`.
QTextCharFormat FormatOf(const QTextDocument& document, const QString& text)
{
    const QTextCursor found = document.find(text, 0, QTextDocument::FindWholeWords);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    return found.charFormat();
}

std::string Families(const QTextCharFormat& format)
{
    return format.fontFamilies().toStringList().join(QLatin1Char(',')).toStdString();
}

// Each used once, in faces that no machine has: the font configuration, which takes about a
// millisecond a name to ask and as long to lay a name out, answered for each of them.
TEST(ManyFonts, FacesNoMachineHasNameFewFamilies)
{
    constexpr int kFonts = 20000;
    std::string table;
    for (int i = 0; i < kFonts; ++i)
        table +=
            "{\\f" + std::to_string(i + 1) + "\\fswiss No Such Face " + std::to_string(i) + ";}";
    const std::string rtf = Document(table + "}", kFonts, [](int i) {
        return "\\f" + std::to_string(i + 1) + " x" + std::to_string(i) + " ";
    });
    QTextDocument document;
    LoadWithin(rtf, document, std::chrono::seconds(30));

    QSet<QString> families;
    ForEachFragment(document, [&](const QTextFragment& fragment) {
        families.insert(QString::fromStdString(Families(fragment.charFormat())));
    });
    EXPECT_LE(families.size(), qsizetype(FaceLookup::kMissingFacesAsked) + 2);
    // The first names are Qt's to match; those past them show in the face it would give them.
    const QTextCharFormat first = FormatOf(document, QStringLiteral("x0"));
    EXPECT_EQ(Families(first), "No Such Face 0");
    EXPECT_EQ(first.fontStyleHint(), QFont::SansSerif);
    const QTextCharFormat last = FormatOf(document, QStringLiteral("x%1").arg(kFonts - 1));
    EXPECT_EQ(Families(last), FaceLookup().CatchAll(QFont::SansSerif).toStdString());
    EXPECT_EQ(last.fontStyleHint(), QFont::SansSerif);
}

// Colours used in pairs from both ends of the table: the sums of each word's two colours are
// alike, which made every new format of the document be compared with all the others.
TEST(ManyColours, PairsFromBothEndsLoadInLinearTime)
{
    constexpr int kColours = 24000;
    std::string table = "}{\\colortbl;";
    for (int i = 0; i < kColours; ++i)
        table +=
            "\\red" + std::to_string(i % 256) + "\\green" + std::to_string(i / 256) + "\\blue77;";
    const std::string rtf = Document(table + "}", kColours, [](int i) {
        return "\\cf" + std::to_string(i + 1) + "\\cb" + std::to_string(kColours - i) + " x" +
               std::to_string(i) + " ";
    });
    QTextDocument document;
    LoadWithin(rtf, document, std::chrono::seconds(30));

    const QTextCharFormat last = FormatOf(document, QStringLiteral("x%1").arg(kColours - 1));
    EXPECT_EQ(last.foreground().color(), QColor((kColours - 1) % 256, (kColours - 1) / 256, 77));
    EXPECT_EQ(last.background().color(), QColor(0, 0, 77));
}

} // namespace
