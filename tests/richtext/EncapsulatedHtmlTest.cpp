// Documents that carry HTML for mail readers: each element's paragraph words, in groups of
// the element's own that RTF readers read (\htmlrtf ... \htmlrtf0), format the paragraph
// whose text they hold, though the groups close before its \par.
#include "DocumentText.h"
#include "RtfDocument.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <vector>

namespace {

// As a mail program writes a justified <P>, a centred <DIV> of two paragraphs, and a <P> of
// no alignment after them.
constexpr const char* kMailStyle =
    R"({\rtf1\ansi\ansicpg1252\fromhtml1 \deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}}
{\*\htmltag64 <P align=justify>}\htmlrtf {\htmlrtf0 \htmlrtf {\fs20 \htmlrtf0 \htmlrtf {\f1 \htmlrtf0 \htmlrtf \qj \htmlrtf0
{\*\htmltag84 <SPAN>}\htmlrtf {\lang1033 \htmlrtf0 Justified
{\*\htmltag92 </SPAN>}\htmlrtf }\htmlrtf0 \htmlrtf }\htmlrtf0 \htmlrtf }\htmlrtf0 \htmlrtf }\htmlrtf0 \htmlrtf\par\htmlrtf0
{\*\htmltag96 <DIV align=center>}\htmlrtf {\qc \htmlrtf0 Centred one\htmlrtf\par\htmlrtf0
Centred two
{\*\htmltag104 </DIV>}\htmlrtf }\htmlrtf0 \htmlrtf\par\htmlrtf0
{\*\htmltag64 <P>}\htmlrtf {\htmlrtf0 Left\htmlrtf }\htmlrtf0 \htmlrtf\par\htmlrtf0
{\*\htmltag96 <DIV align=right>}\htmlrtf {\qr \htmlrtf0 Right\htmlrtf\par}\htmlrtf0 After the division
}
)";

TEST(EncapsulatedHtml, ParagraphWordsOfAnElementFormatItsParagraph)
{
    QTextDocument document;
    ASSERT_TRUE(LoadRtfIntoDocument(kMailStyle, document));
    EXPECT_EQ(DocumentPlainText(document),
              "Justified\r\nCentred one\r\nCentred two\r\nLeft\r\nRight\r\nAfter the division");
    std::vector<Qt::Alignment> alignments;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        alignments.push_back(block.blockFormat().alignment());
    // The second centred paragraph's text is in the division's group, which closes before
    // its \par; the one after the right-aligned division has none of its text in it.
    EXPECT_EQ(alignments,
              (std::vector<Qt::Alignment>{Qt::AlignJustify, Qt::AlignHCenter, Qt::AlignHCenter,
                                          Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft}));
}

} // namespace
