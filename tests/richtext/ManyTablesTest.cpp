// Documents that hold a great many of one kind of table load in the view's document, laid out
// on its pages, in a time that only a stall could pass, every cell's text kept in order.
#include "DocumentText.h"
#include "RtfDocument.h"
#include "ViewPages.h"
#include "ViewText.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace {

std::string Document(int count, const std::function<std::string(int)>& piece)
{
    std::string rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < count; ++i)
        rtf += piece(i);
    return rtf + "\\pard After.\\par}";
}

// A row of three cells whose first holds "n<i>.", between the edges given.
std::string Row(int i, const std::string& definition)
{
    return "\\trowd" + definition + "\\pard\\intbl n" + std::to_string(i) +
           ".\\cell b\\cell c\\cell\\row\n";
}

struct Case
{
    const char* name;
    std::string rtf;
    int numbered; // how many "n<i>." the text holds, in order
};

TEST(ManyTables, LoadInTheViewWithoutStallingAndKeepEveryCellsText)
{
    const Case cases[] = {
        // The view laid a cell merged down again for each row it spans, with the text of
        // the cells merged into it: a quadratic cost.
        {"first column merged down",
         Document(1024,
                  [](int i) {
                      return Row(i, std::string(i ? "\\clvmrg" : "\\clvmgf") +
                                        "\\cellx3000\\clmgf\\cellx6000\\clmrg\\cellx9000");
                  }),
         1024},
        {"one table of many rows",
         Document(4096, [](int i) { return Row(i, "\\cellx3000\\cellx6000\\cellx9000"); }), 4096},
        {"absurd cell edges",
         Document(8192, [](int i) { return Row(i, "\\cellx-5000\\cellx40000\\cellx100000000"); }),
         8192},
        {"many small tables",
         Document(8192,
                  [](int i) {
                      return Row(i, "\\cellx1000\\cellx2000\\cellx3000") + "\\pard between\\par\n";
                  }),
         8192},
        {"a table nested deep",
         Document(
             1,
             [](int) {
                 std::string text;
                 for (int level = 1; level <= 16384; ++level)
                     text += "\\pard\\intbl\\itap" + std::to_string(level) + " n" +
                             std::to_string(level - 1) + ".";
                 for (int level = 16384; level > 1; --level)
                     text +=
                         "\\nestcell{\\*\\nesttableprops\\trowd\\cellx900\\nestrow}\\pard\\intbl"
                         "\\itap" +
                         std::to_string(level - 1) + ' ';
                 return text + "\\cell\\trowd\\cellx1000\\row\\pard\\par\n";
             }),
         16384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = std::chrono::steady_clock::now();
        QTextDocument document;
        document.setTextWidth(800);
        LoadViewDocument(c.rtf, document);
        UseViewPages(document);
        // Laid out to its end, as the view does while it shows the document.
        EXPECT_GT(document.documentLayout()->documentSize().height(), 0);
        EXPECT_GT(document.pageCount(), 0);
        const auto seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
        // A second or two here, however slow the build; a stall takes far longer.
        EXPECT_LT(seconds.count(), 40.0);

        const std::string text = DocumentPlainTextUtf8(document);
        EXPECT_EQ(text, ViewText(c.rtf, true));
        std::size_t at = 0;
        for (int i = 0; i < c.numbered && at != std::string::npos; ++i)
            at = text.find("n" + std::to_string(i) + ".", at);
        EXPECT_NE(at, std::string::npos);
        EXPECT_NE(text.find("After."), std::string::npos);
    }
}

} // namespace
