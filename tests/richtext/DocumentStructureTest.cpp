// What the view's document holds for tables, pictures, links and notes: the reader's cases
// (tests/rtf/cases) loaded as the view loads them, checked for their shape and their text.
#include "DocumentImages.h"
#include "DocumentText.h"
#include "QtPictures.h"
#include "QtTables.h"
#include "RtfDocument.h"

#include <QColor>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadCase(const std::string& name)
{
    std::ifstream file(std::string(RTF_CASES_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class Loaded : public testing::Test
{
protected:
    void Load(const std::string& name)
    {
        LoadViewDocument(ReadCase(name), document_);
        text_ = DocumentPlainText(document_);
    }
    std::vector<QTextTable*> Tables(QTextFrame* frame = nullptr) const
    {
        std::vector<QTextTable*> tables;
        for (QTextFrame* child : (frame != nullptr ? frame : document_.rootFrame())->childFrames())
            if (auto* table = qobject_cast<QTextTable*>(child)) tables.push_back(table);
        return tables;
    }
    static QString CellText(const QTextTableCell& cell)
    {
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
        return cursor.selectedText();
    }
    // The format of the text at the first place that `fragment` is found.
    QTextCharFormat FormatOf(const QString& fragment) const
    {
        QTextCursor found = document_.find(fragment);
        EXPECT_FALSE(found.isNull()) << fragment.toStdString();
        return found.charFormat();
    }
    std::vector<ShownImage> Images() const { return DocumentImages(document_); }

    QTextDocument document_;
    std::string text_;
};

TEST_F(Loaded, SimpleTableHasItsShapeFormatsAndText)
{
    Load("table_simple.rtf");
    const std::vector<QTextTable*> tables = Tables();
    ASSERT_EQ(tables.size(), 1u);
    QTextTable& table = *tables[0];
    EXPECT_EQ(table.rows(), 2);
    EXPECT_EQ(table.columns(), 2);
    // \cellx widths in pixels (at 96 per inch), the first cell reaching back to \trleft.
    const QList<QTextLength> widths = table.format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_DOUBLE_EQ(widths[0].rawValue(), 1548 / 15.0);
    EXPECT_DOUBLE_EQ(widths[1].rawValue(), 2880 / 15.0);
    EXPECT_EQ(CellText(table.cellAt(0, 0)), "Name");
    EXPECT_EQ(CellText(table.cellAt(1, 0)), QString("one") + QChar::ParagraphSeparator + "two");
    const QTextTableCellFormat shaded = table.cellAt(0, 0).format().toTableCellFormat();
    EXPECT_EQ(shaded.background().color(), QColor(220, 220, 220));
    EXPECT_EQ(shaded.verticalAlignment(), QTextCharFormat::AlignMiddle);
    EXPECT_EQ(shaded.topBorderBrush().color(), QColor(128, 0, 0));
    EXPECT_DOUBLE_EQ(shaded.bottomBorder(), 2.0);
    EXPECT_EQ(shaded.leftBorderStyle(), QTextFrameFormat::BorderStyle_None);
    // A double line is two lines of at least a pixel and the gap between them.
    const QTextTableCellFormat second = table.cellAt(0, 1).format().toTableCellFormat();
    EXPECT_EQ(second.leftBorderStyle(), QTextFrameFormat::BorderStyle_Double);
    EXPECT_DOUBLE_EQ(second.leftBorder(), 3.0);
    EXPECT_EQ(second.leftBorderBrush().color(), QColor(128, 0, 0));
    EXPECT_EQ(FormatOf("Name").fontWeight(), QFont::Bold);
    EXPECT_EQ(document_.find("Value").blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(text_, "Before\r\nName\tValue\r\none\r\ntwo\t2\r\nAfter");
}

TEST_F(Loaded, NestedTableIsInItsCell)
{
    Load("table_nested.rtf");
    const std::vector<QTextTable*> outer = Tables();
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0]->rows(), 1);
    EXPECT_EQ(outer[0]->columns(), 2);
    const std::vector<QTextTable*> inner = Tables(outer[0]);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0]->rows(), 2);
    EXPECT_EQ(inner[0]->columns(), 2);
    EXPECT_EQ(outer[0]->cellAt(inner[0]->firstPosition()).column(), 1);
    EXPECT_EQ(CellText(inner[0]->cellAt(1, 1)), "In 4");
    // Word's text for readers without nested tables is not shown beside them.
    EXPECT_EQ(text_, "Outer A\tIn 1\tIn 2\r\nIn 3\tIn 4\r\nAfter inner\r\nBody");
}

TEST_F(Loaded, MergedCellsSpanAndKeepTheirText)
{
    Load("table_merged.rtf");
    const std::vector<QTextTable*> tables = Tables();
    ASSERT_EQ(tables.size(), 1u);
    QTextTable& table = *tables[0];
    EXPECT_EQ(table.rows(), 3);
    EXPECT_EQ(table.columns(), 4); // the edges of every row: 0, 1000, 1500, 2000, 3000
    EXPECT_EQ(table.cellAt(0, 0).columnSpan(), 3);
    EXPECT_EQ(table.cellAt(0, 3).rowSpan(), 2);
    EXPECT_EQ(table.cellAt(1, 1).columnSpan(), 2);
    EXPECT_EQ(table.cellAt(2, 0).columnSpan(), 2);
    EXPECT_EQ(text_, "Wide\tTall\r\nhidden text kept\r\na\tb\t\r\nc\td\r\n");
}

TEST_F(Loaded, MalformedTablesLoseNoText)
{
    Load("table_malformed.rtf");
    for (const char* word :
         {"stray", "cell", "after", "one", "two", "deep", "x", "y", "z", "never closed", "open"})
        EXPECT_NE(text_.find(word), std::string::npos) << word;
    for (QTextTable* table : Tables())
        for (int row = 0; row < table->rows(); ++row)
            for (int column = 0; column < table->columns(); ++column)
                EXPECT_TRUE(table->cellAt(row, column).isValid());
}

TEST_F(Loaded, PicturesShowAtTheirSizeOrAsAFrame)
{
    Load("picture_kinds.rtf");
    const std::vector<ShownImage> images = Images();
    // The shape's fallback (\nonshppict) is not shown beside the shape's picture.
    ASSERT_EQ(images.size(), 8u);
    const auto size = [&](std::size_t i) {
        return QSizeF(images[i].format.width(), images[i].format.height());
    };
    const QColor red(255, 0, 0), blue(0, 0, 255);
    // PNG in hex at its goal size, 600 x 300 twips.
    EXPECT_EQ(size(0), QSizeF(40, 20));
    EXPECT_EQ(images[0].image.size(), QSize(4, 2));
    EXPECT_EQ(images[0].image.pixelColor(1, 1), red);
    // JPEG scaled by \picscalex200 \picscaley50.
    EXPECT_EQ(size(1), QSizeF(8, 2));
    EXPECT_LT(std::abs(images[1].image.pixelColor(2, 2).blue() - 255), 8);
    // PNG and JPEG as \bin data; the JPEG without a size shows at its own.
    EXPECT_EQ(size(2), QSizeF(20, 10));
    EXPECT_EQ(images[2].image.pixelColor(0, 0), red);
    EXPECT_EQ(size(3), QSizeF(4, 4));
    EXPECT_LT(std::abs(images[3].image.pixelColor(0, 0).blue() - blue.blue()), 8);
    // A metafile: a frame of its size (\picw 2540 = one inch, in hundredths of a millimetre).
    EXPECT_EQ(size(4), QSizeF(96, 48));
    EXPECT_EQ(images[4].image.pixelColor(0, 0), QColor(128, 128, 128));
    EXPECT_EQ(images[4].image.pixelColor(48, 24).alpha(), 0);
    // Declared larger than any page: a frame of the largest page's size, drawn no larger
    // than its bound and scaled by the view.
    EXPECT_EQ(size(5), QSizeF(2112, 2112));
    EXPECT_LE(images[5].image.width(), 1024);
    EXPECT_EQ(size(6), QSizeF(20, 10)); // the shape's own picture
    EXPECT_EQ(images[6].image.pixelColor(0, 0), red);
    EXPECT_EQ(size(7), QSizeF(100, 50)); // the object's stored result, an EMF: a frame
    EXPECT_EQ(text_, "PNG  \r\nJPEG  \r\nBinary    \r\nMetafile  \r\nToo big  \r\nShape  "
                     "\r\nObject  ");
}

// Pictures whose data says more than the bounds allow are not decoded.
TEST(DecodePicture, RefusesWhatIsOverTheBounds)
{
    // A PNG's signature and header chunk declaring 60000 x 60000 pixels.
    const std::string hugePng(
        "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xea\x60\0\0\xea\x60\x08\x02\0\0\0"
        "\0\0\0\0",
        33);
    rtf::Picture picture;
    picture.kind = rtf::PictureKind::Png;
    picture.data = hugePng;
    EXPECT_TRUE(DecodePicture(picture).isNull());
    picture.overLimit = true; // the reader dropped the data as too large
    picture.data = {};
    EXPECT_TRUE(DecodePicture(picture).isNull());
    EXPECT_TRUE(PictureImages().Make(picture).placeholder);
}

TEST(DecodePicture, BitmapsWithoutAFileHeader)
{
    // A 2 x 1 DIB, 24 bits a pixel, rows bottom-up and padded to four bytes: blue, red.
    std::string dib(40, '\0');
    dib[0] = 40;                                   // header size
    dib[4] = 2;                                    // width
    dib[8] = 1;                                    // height
    dib[12] = 1;                                   // planes
    dib[14] = 24;                                  // bits a pixel
    dib += std::string("\xff\0\0\0\0\xff\0\0", 8); // BGR BGR and padding
    rtf::Picture picture;
    picture.kind = rtf::PictureKind::DeviceIndependentBitmap;
    picture.data = dib;
    const QImage image = DecodePicture(picture);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(255, 0, 0));

    // A \wbitmap of one bit a pixel: 0 is black, 1 white.
    const std::string rows("\x40\0", 2); // 0100 0000: one row of 3 pixels, padded to 2 bytes
    picture.kind = rtf::PictureKind::DeviceDependentBitmap;
    picture.sourceWidth = 3;
    picture.sourceHeight = 1;
    picture.bitsPerPixel = 1;
    picture.bytesPerRow = 2;
    picture.data = rows;
    const QImage bits = DecodePicture(picture);
    ASSERT_FALSE(bits.isNull());
    EXPECT_EQ(bits.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(bits.pixelColor(1, 0), QColor(255, 255, 255));
    picture.data = rows.substr(0, 1); // fewer bytes than its rows need
    EXPECT_TRUE(DecodePicture(picture).isNull());
}

TEST_F(Loaded, LinksCarryTheirAddressAndTheDocumentsFormat)
{
    Load("link_and_fields.rtf");
    const QTextCharFormat site = FormatOf("the site");
    EXPECT_TRUE(site.isAnchor());
    EXPECT_EQ(site.anchorHref(), "https://example.org/a?b=1");
    EXPECT_EQ(site.toolTip(), "https://example.org/a?b=1");
    EXPECT_EQ(site.underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_EQ(site.foreground().color(), QColor(0, 0, 255));
    EXPECT_FALSE(FormatOf(" now").isAnchor());
    EXPECT_EQ(FormatOf("here").anchorHref(), "#chapter");
    // Fields that would read other files or run programs show their stored result only.
    EXPECT_FALSE(FormatOf("stored").isAnchor());
    EXPECT_EQ(text_, "See the site now.\r\nMark here.\r\nstored dde");
}

TEST_F(Loaded, NotesFollowTheBodyWithTheirMarks)
{
    Load("footnotes.rtf");
    EXPECT_EQ(text_, "Body1, more*, end.\r\n1 First note.\r\n* Own mark.\r\nSecond paragraph.");
    EXPECT_EQ(FormatOf("1").verticalAlignment(), QTextCharFormat::AlignSuperScript);
}

} // namespace
