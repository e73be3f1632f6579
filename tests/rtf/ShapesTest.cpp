// The shapes that the reader reports: lines and rectangles anchored to the paragraph they
// are written in, their place from the paragraph and the text's column, their line and
// fill; every other shape is not reported, and no shape changes the text.

#include "Reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// The text as a line of its own ("\n" a paragraph's end), with "#" where each shape was
// reported, and the shapes described one after the other.
class ShapeSink final : public rtf::DocumentSink
{
public:
    void Text(std::string_view utf8, const rtf::CharacterFormat&) override { text.append(utf8); }
    void Tab(const rtf::CharacterFormat&) override { text += '\t'; }
    void LineBreak(const rtf::CharacterFormat&) override { text += '\v'; }
    void ParagraphEnd(const rtf::ParagraphFormat&) override { text += '\n'; }
    void DocumentEnd(const rtf::ParagraphFormat&) override {}
    void CellEnd(const rtf::ParagraphFormat&) override { text += '|'; }
    void ShapeAt(const rtf::Shape& shape) override
    {
        text += '#';
        if (!shapes.empty()) shapes += "; ";
        shapes += Describe(shape);
    }

    std::string text;
    std::string shapes;

private:
    static std::string Hex(const rtf::Color& color)
    {
        char hex[7];
        std::snprintf(hex, sizeof hex, "%02x%02x%02x", color.red, color.green, color.blue);
        return hex;
    }
    static std::string Describe(const rtf::Shape& shape)
    {
        std::string out = shape.kind == rtf::ShapeKind::Line ? "line " : "rect ";
        out += std::to_string(shape.leftTwips) + ',' + std::to_string(shape.topTwips) + '-' +
               std::to_string(shape.rightTwips) + ',' + std::to_string(shape.bottomTwips);
        if (shape.rising) out += " rising";
        if (shape.lineColor)
            out += " line=" + Hex(*shape.lineColor) + '/' + std::to_string(shape.lineWidthTwips);
        if (shape.fillColor) out += " fill=" + Hex(*shape.fillColor);
        return out;
    }
};

// A shape of the properties `properties` at the place `place`.
std::string Shp(const std::string& place, const std::string& properties)
{
    return R"({\shp{\*\shpinst)" + place + properties + "}}";
}
std::string Sp(const char* name, const char* value)
{
    return std::string(R"({\sp{\sn )") + name + R"(}{\sv )" + value + "}}";
}
const std::string kLine = Sp("shapeType", "20");
const std::string kRectangle = Sp("shapeType", "1");
const std::string kRule = R"(\shpleft1440\shptop360\shpright5760\shpbottom360)";

struct Case
{
    const char* name;
    std::string rtf; // the body, inside {\rtf1 ...}
    const char* text;
    const char* shapes;
};

// Each case's document read: its text and its shapes as the case says.
template <std::size_t N> void ExpectShapes(const Case (&cases)[N])
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeSink sink;
        ASSERT_TRUE(rtf::ReadRtf("{\\rtf1 " + c.rtf + "}", sink));
        EXPECT_EQ(sink.text, c.text);
        EXPECT_EQ(sink.shapes, c.shapes);
    }
}

TEST(Shapes, LinesAndRectanglesAreReportedWithTheirParagraph)
{
    const Case cases[] = {
        // Lines: a rule from the column's left, its colour (0x00BBGGRR) and width (EMU).
        {"ColumnLine",
         "a\\par " +
             Shp(kRule + R"(\shpbxcolumn\shpbypara)",
                 kLine + Sp("lineColor", "255") + Sp("lineWidth", "25400")) +
             "b\\par",
         "a\n#b", "line 1440,360-5760,360 line=ff0000/40"},
        {"DefaultLineIsBlackAndThin", "a" + Shp(kRule, kLine), "a#",
         "line 1440,360-5760,360 line=000000/15"},
        {"SystemColourIsTheDefault", Shp(kRule, kLine + Sp("lineColor", "134217792")) + "a", "#a",
         "line 1440,360-5760,360 line=000000/15"},
        // From the page's left edge: the page's margin is taken off, by the words or by the
        // properties that stand for them.
        {"PageLine",
         R"(\margl1440 )" + Shp(R"(\shpleft4320\shpright4320\shpbottom1440\shpbxpage)", kLine) +
             "a",
         "#a", "line 2880,0-2880,1440 line=000000/15"},
        {"PageLineByProperty",
         Shp(R"(\shpleft4320\shpright4320\shpbottom1440\shpbxignore\shpbyignore)",
             kLine + Sp("posrelh", "1") + Sp("posrelv", "2")) +
             "a",
         "#a", "line 2520,0-2520,1440 line=000000/15"},
        // A diagonal line: one flip makes it rise, two cancel out.
        {"FlippedLineRises", Shp(kRule, kLine + Sp("fFlipH", "1")), "#",
         "line 1440,360-5760,360 rising line=000000/15"},
        {"TwoFlipsFall", Shp(kRule, kLine + Sp("fFlipH", "1") + Sp("fFlipV", "1")), "#",
         "line 1440,360-5760,360 line=000000/15"},
        {"SwappedCorners", Shp(R"(\shpleft900\shptop500\shpright100\shpbottom200)", kLine), "#",
         "line 100,200-900,500 line=000000/15"},
        // Rectangles: filled white unless the document says otherwise.
        {"FilledRectangle",
         Shp(kRule, kRectangle + Sp("fillColor", "65535") + Sp("lineColor", "16711680")), "#",
         "rect 1440,360-5760,360 line=0000ff/15 fill=ffff00"},
        {"DefaultRectangle", Shp(kRule, kRectangle), "#",
         "rect 1440,360-5760,360 line=000000/15 fill=ffffff"},
        {"UnfilledRectangle", Shp(kRule, kRectangle + Sp("fFilled", "0")), "#",
         "rect 1440,360-5760,360 line=000000/15"},
        {"FillWithoutLine", Shp(kRule, kRectangle + Sp("fLine", "0")), "#",
         "rect 1440,360-5760,360 fill=ffffff"},
        // The older drawing objects: a place, a size and a line of their own.
        {"DrawingObjectLine",
         R"({\*\do\dobxcolumn\dobypara\dpline\dpx100\dpy240\dpxsize5760\dpysize0)"
         R"(\dplinew30\dplinecor255\dplinecog0\dplinecob0}a)",
         "#a", "line 100,240-5860,240 line=ff0000/30"},
        // A drawing object's text box holds text that is not shown, a table's end none.
        {"DrawingObjectsTextBox",
         R"({\*\do\dobypara\dprect\dpxsize100\dpysize100{\dptxbx{\dptxbxtext boxed\cell\par}}}a)",
         "#a", "rect 0,0-100,100 line=000000/15"},
        {"HollowDrawingObject", R"({\*\do\dobypara\dprect\dpxsize100\dpysize100\dplinehollow}a)",
         "a", ""},
        // A shape after the last paragraph's end is the last paragraph's, which stays last.
        {"ShapeAfterTheLastParagraph", "a\\par " + Shp(kRule, kLine), "a#",
         "line 1440,360-5760,360 line=000000/15"},
    };
    ExpectShapes(cases);
}

// Shapes the view does not draw are not reported, and the text around and in them is what
// it was.
TEST(Shapes, OtherShapesAreNotReported)
{
    const Case cases[] = {
        {"PageAnchoredVertically", Shp(kRule + R"(\shpbypage)", kLine) + "a", "a", ""},
        {"MarginAnchoredByProperty",
         Shp(kRule + R"(\shpbyignore)", kLine + Sp("posrelv", "0")) + "a", "a", ""},
        {"PictureFrame", Shp(kRule, Sp("shapeType", "75")) + "a", "a", ""},
        {"NoShapeType", Shp(kRule, Sp("lineColor", "255")) + "a", "a", ""},
        {"NoLineNoFill", Shp(kRule, kLine + Sp("fLine", "0")) + "a", "a", ""},
        // A text box's text is the document's text, as before.
        {"TextBox",
         R"({\shp{\*\shpinst)" + kRule + Sp("shapeType", "202") +
             R"({\shptxt boxed\par}}{\shprslt result}}after)",
         "boxed\nafter", ""},
        // In a table's cell, in a shape's result, in the page's background, in a group.
        {"InACell", R"(\trowd\cellx2000 )" + Shp(kRule, kLine) + R"(x\intbl\cell\row after)",
         "x|after", ""},
        // A row's definition makes the paragraph after it a cell: a shape alone there makes
        // none.
        {"AloneAfterARowsDefinition",
         R"(\trowd\cellx2000 )" + Shp(kRule, kLine) + R"(\pard\plain after)", "after", ""},
        {"InAResult",
         R"({\shp{\*\shpinst)" + kRule + Sp("shapeType", "75") + R"(}{\shprslt )" +
             Shp(kRule, kLine) + "}}a",
         "a", ""},
        {"InTheBackground", R"({\*\background )" + Shp(kRule, kRectangle) + "}a", "a", ""},
        {"InAGroupOfShapes", R"({\shpgrp{\*\shpinst )" + Shp(kRule, kLine) + "}}a", "a", ""},
        {"Hidden", R"({\v )" + Shp(kRule, kLine) + "}a", "a", ""},
        // A value too long for any property the view uses, and a property with no value.
        {"LongValue",
         Shp(kRule, kLine + Sp("lineColor", "{\\pict\\pngblip 0123456789abcdef0123456789abcdef}")),
         "#", "line 1440,360-5760,360 line=000000/15"},
        {"ValuelessProperty", Shp(kRule, kLine + R"({\sp{\sn lineColor}})"), "#",
         "line 1440,360-5760,360 line=000000/15"},
        // A shape in another's text: only the outer one is read, with its own properties.
        {"ShapeInAShapesText",
         R"({\shp{\*\shpinst)" + kRule + kLine + R"({\shptxt in)" +
             Shp("", kRectangle + Sp("lineColor", "255")) + R"(\par}})",
         "in#", "line 1440,360-5760,360 line=000000/15"},
    };
    ExpectShapes(cases);
}

} // namespace
