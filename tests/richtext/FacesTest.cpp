// The faces that the view draws a document's text in, where the face it names is missing: the
// face Qt's font matching ends on, as the view lays the text out.
#include "InstalledFonts.h"
#include "QtFormats.h"
#include "RtfDocument.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <string>

namespace {

// The face that the word `text` of `rtf` is drawn in, its foundry left out.
QString DrawnFace(const std::string& rtf, const QString& text)
{
    QTextDocument document;
    LoadViewDocument(rtf, document);
    const QTextCursor found = document.find(text, 0, QTextDocument::FindWholeWords);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    const QString family =
        QFontInfo(found.charFormat().font().resolve(document.defaultFont())).family();
    return family.left(family.indexOf(QLatin1String(" [")));
}

bool DrawsSigns(const QString& family)
{
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol);
}

// Word's code-page variants of a face are the face itself, and so its metric twin here.
TEST(Faces, CodePageVariantsAreTheirBaseFace)
{
    ASSERT_TRUE(MetricTwinsOfScriptsPackagesInstalled());
    const struct
    {
        const char* table;
        const char* drawn;
    } cases[] = {
        {"\\fswiss\\fcharset238 Calibri CE", "Carlito"},
        {"\\froman\\fcharset204 Times New Roman Cyr", "Liberation Serif"},
        {"\\fswiss\\fcharset186 Arial Baltic", "Liberation Sans"},
        {"\\fmodern\\fcharset161 Courier New Greek", "Liberation Mono"},
        {"\\froman\\fcharset162 Times New Roman Tur", "Liberation Serif"},
        {"\\fswiss\\fcharset178 Arial (Arabic)", "Liberation Sans"},
        {"\\fswiss\\fcharset177 Arial (Hebrew)", "Liberation Sans"},
        {"\\froman\\fcharset163 Cambria Vietnamese", "Caladea"},
        // An installed face ends as these do, and keeps its whole name.
        {"\\fswiss Liberation Sans", "Liberation Sans"},
    };
    for (const auto& [table, drawn] : cases) {
        const std::string rtf =
            std::string("{\\rtf1\\ansi{\\fonttbl{\\f1") + table + ";}}\\f1 word\\par}";
        EXPECT_EQ(DrawnFace(rtf, "word").toStdString(), drawn) << table;
    }
}

// A run that names no face is in a word processor's default face, a serif, whether the
// document has no font table or names a font that the table lacks.
TEST(Faces, TextOfNoFaceIsInTheDefaultSerif)
{
    ASSERT_TRUE(MetricTwinsOfScriptsPackagesInstalled());
    for (const char* rtf : {
             "{\\rtf1\\ansi word\\par}",
             "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f7 word\\par}",
         })
        EXPECT_EQ(DrawnFace(rtf, "word").toStdString(), "Liberation Serif") << rtf;
}

// A missing face of any kind is drawn in a face of letters, never one of signs (the font
// configuration's fantasy face is a dingbat font on many systems), whether the configuration
// was asked about it or it comes past the names that one document asks about.
TEST(Faces, MissingFaceOfAnyKindDrawsLetters)
{
    ASSERT_TRUE(FacesOfScriptsPackagesInstalled());
    for (const char* kind : {"fdecor", "fnil", "froman", "fswiss", "fmodern", "fscript", "ftech"}) {
        const std::string rtf = std::string("{\\rtf1\\ansi{\\fonttbl{\\f1\\") + kind +
                                " Imprint MT Shadow;}}\\f1 Title\\par}";
        const QString drawn = DrawnFace(rtf, "Title");
        EXPECT_FALSE(DrawsSigns(drawn)) << kind << ": " << drawn.toStdString();
    }
    std::string table;
    std::string body;
    for (int i = 0; i < 120; ++i) {
        table +=
            "{\\f" + std::to_string(i + 2) + "\\fswiss No Such Face " + std::to_string(i) + ";}";
        body += "\\f" + std::to_string(i + 2) + " w" + std::to_string(i) + " ";
    }
    const std::string many = "{\\rtf1\\ansi{\\fonttbl{\\f1\\fdecor Tempus Sans ITC;}" + table +
                             "}" + body + "\\f1 Title\\par}";
    const QString drawn = DrawnFace(many, "Title");
    EXPECT_FALSE(DrawsSigns(drawn)) << drawn.toStdString();
}

// A font that the document says draws signs (\fcharset2) keeps the stand-in of its kind,
// signs or not.
TEST(Faces, FontOfSignsKeepsTheStandInOfItsKind)
{
    QString expected = FaceLookup().CatchAll(QFont::Fantasy);
    expected = expected.left(expected.indexOf(QLatin1String(" [")));
    EXPECT_EQ(DrawnFace("{\\rtf1\\ansi{\\fonttbl{\\f1\\fdecor\\fcharset2 Webdings;}}\\f1 abc\\par}",
                        "abc"),
              expected);
}

} // namespace
