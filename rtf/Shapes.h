#pragma once
// Shapes (\shp) and the older drawing objects (\do), read as far as the view draws them: a
// line or a rectangle anchored to its paragraph, its place, its line and its fill. A shape's
// words give its place (\shpleft...) and what its place is from (\shpbxpage, \shpbypara...);
// its properties, pairs of a name and a value ({\sp{\sn lineColor}{\sv 255}}), the rest.
// Any other shape (a picture's frame, a text box, a shape placed on the page) is not drawn.

#include "ControlWords.h"
#include "DocumentSink.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rtf {

// What a shape's left and right, or its top and bottom, are from.
enum class ShapeAnchor : std::uint8_t
{
    Column, // of the text, or the text's margin: the view's column
    Page,
    Paragraph,
    Ignored, // \shpbxignore, \shpbyignore: the properties posrelh and posrelv say it
};

// Drawing objects' kinds (\dpline, \dprect); 0 is none drawn.
enum : int
{
    kDrawnLine = 1,
    kDrawnRectangle = 2
};

// What a shape's words and properties say, as they are read.
struct GatheredShape
{
    long long type = -1; // a shape's shapeType; -1 for none
    int drawnKind = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width = 0;  // of a drawing object, whose right and bottom are its left and top
    int height = 0; // and its size
    ShapeAnchor horizontal = ShapeAnchor::Column;
    ShapeAnchor vertical = ShapeAnchor::Paragraph;
    long long horizontalRelation = 0; // posrelh: 0 margin, 1 page, 2 column, 3 character
    long long verticalRelation = 2;   // posrelv: 0 margin, 1 page, 2 paragraph, 3 line
    long long lineColor = 0;          // 0x00BBGGRR
    long long lineWidthEmu = 9525;
    bool line = true;
    bool filled = true;
    long long fillColor = 0xFFFFFF;
    bool flipH = false;
    bool flipV = false;
    int drawnRed = 0;
    int drawnGreen = 0;
    int drawnBlue = 0;
    int drawnLineWidth = 15;
};

class ShapeReader
{
public:
    bool Reading() const noexcept { return depth_ != kNone; }
    // \shp or \do opens the group at `depth`, where the text is shown (a group's shapes are
    // in its instructions, where none is); a shape inside the shape being read is not read.
    void Begin(ControlWord word, std::size_t depth);
    // A shape's word in the group at `depth`; \margl anywhere.
    void OnWord(const ControlWordEntry& entry, const Token& token, std::size_t depth);
    // \sp, \sn or \sv opens the group at `depth`: false when it is not of the shape being
    // read, and is then skipped.
    bool OnPropertyGroup(ControlWord word, std::size_t depth);
    void OnText(std::string_view bytes);
    // The group at `depth` closes: the shape whose group it is, if the view draws it.
    std::optional<Shape> GroupClosed(std::size_t depth);

private:
    static constexpr std::size_t kNone = ~std::size_t(0);
    // The longest name or value that a property the view uses has: a longer one is of none.
    static constexpr std::size_t kLongestProperty = 24;

    void ApplyProperty();
    static std::optional<Shape> Drawn(const GatheredShape& shape, bool drawingObject,
                                      int pageLeftMargin);

    std::size_t depth_ = kNone; // of the shape's group
    bool drawingObject_ = false;
    GatheredShape shape_;
    int pageLeftMargin_ = 1800; // \margl
    // The property being read: its name, then its value.
    enum class Part : std::uint8_t
    {
        None,
        Name,
        Value
    } part_ = Part::None;
    std::size_t partDepth_ = kNone;
    std::string name_;
    std::string value_;
};

} // namespace rtf
