// Loading bytes as the rich-text view does: RTF, or else plain Windows-1252 text.
#include "DocumentText.h"
#include "Exceptions.h"
#include "HeadlessView.h"
#include "RtfDocument.h"

#include <QTextDocument>
#include <QTextOption>

#include <gtest/gtest.h>

namespace {

TEST(ViewDocument, BytesThatAreNotRtfShowAsWindows1252Text)
{
    QTextDocument document;
    LoadViewDocument("caf\xE9 \x80\r\ncr\rlf\nend", document);
    EXPECT_EQ(DocumentPlainTextUtf8(document), "caf\u00e9 \u20ac\r\ncr\r\nlf\r\nend");
    EXPECT_EQ(DocumentPlainText(document), "caf\xE9 \x80\r\ncr\r\nlf\r\nend");
    EXPECT_FALSE(document.isUndoAvailable());
    // Tabs stop every half inch, as in an RTF document.
    EXPECT_DOUBLE_EQ(document.defaultTextOption().tabStopDistance(), 48);
}

// Every byte but the line breaks comes back as it went in, the five that the code
// page leaves undefined and the zero byte included.
TEST(ViewDocument, PlainTextKeepsEveryByte)
{
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\r' && byte != '\n') bytes.push_back(char(byte));
    QTextDocument document;
    LoadViewDocument(bytes, document);
    EXPECT_EQ(DocumentPlainText(document), bytes);
}

TEST(ViewDocument, NotRtfLeavesTheDocumentToThePlainTextLoad)
{
    QTextDocument document;
    document.setPlainText("kept");
    EXPECT_FALSE(LoadRtfIntoDocument("plain text", document));
    EXPECT_FALSE(LoadRtfIntoDocument("{\\rt1 almost}", document));
    EXPECT_EQ(DocumentPlainText(document), "kept");
}

// Beyond the capacity the RTF load fails, and so does the plain-text load of the same
// (longer) bytes: the view reports the stream error. Plain text over the capacity never
// touches the document; RTF found too long on the way leaves it empty.
TEST(ViewDocument, TextBeyondTheCapacityFailsTheLoad)
{
    const struct
    {
        const char* bytes;
        const char* left;
    } cases[] = {{"0123456789", "kept"}, {R"({\rtf1 0123456789})", ""}};
    for (const auto& [bytes, left] : cases) {
        QTextDocument document;
        document.setPlainText("kept");
        try {
            LoadViewDocument(bytes, document, 9);
            ADD_FAILURE() << bytes << " loaded beyond the capacity";
        } catch (const EStreamError& error) {
            EXPECT_EQ(error.Message(), "Erreur au chargement du flux");
        }
        EXPECT_EQ(DocumentPlainText(document), left) << bytes;
        LoadViewDocument(bytes, document, 10);
        EXPECT_EQ(DocumentPlainText(document), "0123456789");
    }
}

// With an application running already, the helper uses it rather than making another.
TEST(ViewDocument, HeadlessViewUsesTheRunningApplication)
{
    EXPECT_EQ(ViewTextOfBytes("caf\xE9", false), "caf\xE9");
    EXPECT_EQ(ViewTextOfBytes("caf\xE9", true), "caf\u00e9");
}

} // namespace
