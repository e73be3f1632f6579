/*
 * Turns the words and properties of one shape at a time into a line or rectangle placed in twips,
 * or into nothing. Begin resets the gathered state and remembers the group's depth; OnWord and
 * OnPropertyGroup then judge by depth whether their input belongs to this shape. A property takes
 * effect when its value's group closes, under the name read before it. When the shape's own group
 * closes, GroupClosed stops the reading and Drawn decides from what was gathered and the left
 * margin known by then.
 */
#include "Shapes.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace rtf {
namespace {

// Shape types that the view draws.
constexpr long long kRectangleType = 1;
constexpr long long kLineType = 20;
// Line widths are in EMU, 12700 a point: 635 a twip.
constexpr long long kEmuPerTwip = 635;
// No line of a shape is drawn wider than an inch.
constexpr int kWidestLineTwips = 1440;
// A colour whose highest byte is set is one of the system's or the scheme's, which the
// view does not know: the shape's default stands in for it.
constexpr long long kLargestRgb = 0xFFFFFF;
// posrelh and posrelv.
constexpr long long kRelativeToPage = 1;
constexpr long long kRelativeToParagraph = 2;
constexpr long long kRelativeToLine = 3;

// The properties that the view uses, each a number or a flag of what is gathered.
struct PropertyRow
{
    std::string_view name;
    // A row sets exactly one of the two pointers: ApplyProperty takes the flag whenever this one
    // is null.
    long long GatheredShape::*number = nullptr;
    bool GatheredShape::*flag = nullptr;
};

// Names are matched exactly, and one not listed is dropped. A name added here must fit in
// kLongestProperty, 24 bytes, or ApplyProperty turns it away.
constexpr PropertyRow kProperties[] = {
    {"shapeType", &GatheredShape::type},
    {"lineColor", &GatheredShape::lineColor},
    {"lineWidth", &GatheredShape::lineWidthEmu},
    {"fillColor", &GatheredShape::fillColor},
    {"posrelh", &GatheredShape::horizontalRelation},
    {"posrelv", &GatheredShape::verticalRelation},
    {"fLine", nullptr, &GatheredShape::line},
    {"fFilled", nullptr, &GatheredShape::filled},
    {"fFlipH", nullptr, &GatheredShape::flipH},
    {"fFlipV", nullptr, &GatheredShape::flipV},
};

// The words that set a number of what is gathered.
struct FieldRow
{
    ShapeField field;
    int GatheredShape::*member;
};

// Shapes and drawing objects share these rows, though Drawn reads Right and Bottom only for the
// former, and Width, Height, Kind and the line's fields only for the latter.
constexpr FieldRow kFields[] = {
    {ShapeField::Left, &GatheredShape::left},
    {ShapeField::Top, &GatheredShape::top},
    {ShapeField::Right, &GatheredShape::right},
    {ShapeField::Bottom, &GatheredShape::bottom},
    {ShapeField::Width, &GatheredShape::width},
    {ShapeField::Height, &GatheredShape::height},
    {ShapeField::Kind, &GatheredShape::drawnKind},
    {ShapeField::LineRed, &GatheredShape::drawnRed},
    {ShapeField::LineGreen, &GatheredShape::drawnGreen},
    {ShapeField::LineBlue, &GatheredShape::drawnBlue},
    {ShapeField::LineWidth, &GatheredShape::drawnLineWidth},
};

// Takes the leading digits, with a minus if there is one, and ignores what follows: `12 x` gives
// 12. No digits, or a number too large for long long, gives nothing, and the property keeps the
// value it had.
std::optional<long long> NumberOf(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return number;
}

// Red is the lowest byte, so 255 gives pure red and 0xFF0000 pure blue.
Color ColorOfRgb(long long bgr, long long fallback)
{
    if (bgr < 0 || bgr > kLargestRgb) bgr = fallback;
    return {static_cast<std::uint8_t>(bgr & 0xFF), static_cast<std::uint8_t>((bgr >> 8) & 0xFF),
            static_cast<std::uint8_t>((bgr >> 16) & 0xFF)};
}

int Clamped(long long twips, int low, int high)
{
    return static_cast<int>(std::clamp<long long>(twips, low, high));
}

int Place(long long twips)
{
    return Clamped(twips, -kLargestPageLengthTwips, kLargestPageLengthTwips);
}

// Whether the place is from the paragraph (or its line, which the view takes for its first).
bool FromParagraph(const GatheredShape& shape)
{
    if (shape.vertical == ShapeAnchor::Ignored)
        return shape.verticalRelation == kRelativeToParagraph ||
               shape.verticalRelation == kRelativeToLine;
    return shape.vertical == ShapeAnchor::Paragraph;
}

bool FromPage(const GatheredShape& shape)
{
    if (shape.horizontal == ShapeAnchor::Ignored)
        return shape.horizontalRelation == kRelativeToPage;
    return shape.horizontal == ShapeAnchor::Page;
}

} // namespace

void ShapeReader::Begin(ControlWord word, std::size_t depth)
{
    // A reset here would lose what the outer shape has gathered so far.
    if (Reading()) return;
    depth_ = depth;
    drawingObject_ = word == ControlWord::DrawingObject;
    // Nothing of the shape before may remain: whatever this one leaves unsaid takes
    // GatheredShape's default.
    shape_ = GatheredShape();
    part_ = Part::None;
}

void ShapeReader::OnWord(const ControlWordEntry& entry, const Token& token, std::size_t depth)
{
    const int value = ValueOfWord(entry, token);
    // Handled before the test for a shape being read, since the margin is set outside shapes too
    // and outlasts each of them.
    if (entry.shape == ShapeField::PageLeftMargin) {
        pageLeftMargin_ = value;
        return;
    }
    // The words of the shape's own group and of its instructions' (\shpinst) only.
    if (!Reading() || depth > depth_ + 1) return;
    switch (entry.shape) {
    case ShapeField::HorizontalAnchor:
        shape_.horizontal = static_cast<ShapeAnchor>(value);
        return;
    case ShapeField::VerticalAnchor:
        shape_.vertical = static_cast<ShapeAnchor>(value);
        return;
    case ShapeField::NoLine:
        shape_.line = false;
        return;
    default:
        break;
    }
    const auto row =
        std::find_if(std::begin(kFields), std::end(kFields),
                     [&entry](const FieldRow& row) { return row.field == entry.shape; });
    // A word without a row changes nothing. `->` binds before `.*`, so the member pointer comes
    // from the row and is applied to shape_.
    if (row != std::end(kFields)) shape_.*row->member = value;
}

bool ShapeReader::OnPropertyGroup(ControlWord word, std::size_t depth)
{
    // {\shp{\*\shpinst{\sp{\sn ...}{\sv ...}}}}: a property of a shape inside this one's
    // text is deeper.
    if (!Reading() || drawingObject_) return false;
    // For a shape opened at depth 3, the instructions are at 4, the pair at 5, and its name and
    // value at 6.
    if (word == ControlWord::None) return depth == depth_ + 2;
    if (depth != depth_ + 3) return false;
    part_ = word == ControlWord::ShapePropertyName ? Part::Name : Part::Value;
    partDepth_ = depth;
    (part_ == Part::Name ? name_ : value_).clear();
    return true;
}

void ShapeReader::OnText(std::string_view bytes)
{
    if (part_ == Part::None) return;
    std::string& text = part_ == Part::Name ? name_ : value_;
    // One byte past the limit is kept on purpose: 30 bytes leave 25, which ApplyProperty sees as
    // too long. Cut at 24, they could pass for a whole name or number.
    if (text.size() <= kLongestProperty)
        text.append(bytes.substr(0, kLongestProperty + 1 - text.size()));
}

void ShapeReader::ApplyProperty()
{
    if (name_.size() > kLongestProperty || value_.size() > kLongestProperty) return;
    const auto row = std::find_if(std::begin(kProperties), std::end(kProperties),
                                  [this](const PropertyRow& row) { return row.name == name_; });
    if (row == std::end(kProperties)) return;
    const std::optional<long long> number = NumberOf(value_);
    if (!number) return;
    if (row->number != nullptr)
        shape_.*row->number = *number;
    else
        shape_.*row->flag = *number != 0;
}

std::optional<Shape> ShapeReader::GroupClosed(std::size_t depth)
{
    // Groups nested in the name or value are deeper and do not end it. With no part open,
    // partDepth_ is kNone, which no real depth equals.
    if (depth == partDepth_) {
        if (part_ == Part::Value) ApplyProperty();
        part_ = Part::None;
        partDepth_ = kNone;
    }
    if (depth != depth_) return std::nullopt;
    // Makes Reading() false, so that the next \shp or \do can begin.
    depth_ = kNone;
    return Drawn(shape_, drawingObject_, pageLeftMargin_);
}

std::optional<Shape> ShapeReader::Drawn(const GatheredShape& gathered, bool drawingObject,
                                        int pageLeftMargin)
{
    Shape shape;
    if (drawingObject) {
        if (gathered.drawnKind == 0) return std::nullopt;
        shape.kind = gathered.drawnKind == kDrawnLine ? ShapeKind::Line : ShapeKind::Rectangle;
        if (gathered.line)
            shape.lineColor = Color{static_cast<std::uint8_t>(gathered.drawnRed),
                                    static_cast<std::uint8_t>(gathered.drawnGreen),
                                    static_cast<std::uint8_t>(gathered.drawnBlue)};
        // No fill is set in this branch, so a drawing object without a line is dropped below.
        shape.lineWidthTwips = Clamped(gathered.drawnLineWidth, 0, kWidestLineTwips);
    } else {
        if (gathered.type != kLineType && gathered.type != kRectangleType) return std::nullopt;
        shape.kind = gathered.type == kLineType ? ShapeKind::Line : ShapeKind::Rectangle;
        if (gathered.line) shape.lineColor = ColorOfRgb(gathered.lineColor, 0);
        // The default of 9525 EMU gives 15 twips, the same as a drawing object's default; a
        // negative width becomes 0.
        shape.lineWidthTwips = Clamped(gathered.lineWidthEmu / kEmuPerTwip, 0, kWidestLineTwips);
        if (shape.kind == ShapeKind::Rectangle && gathered.filled)
            shape.fillColor = ColorOfRgb(gathered.fillColor, kLargestRgb);
        // One flip turns the falling diagonal into a rising one; both together are a half turn,
        // which leaves it falling.
        shape.rising = gathered.flipH != gathered.flipV;
    }
    // A view without pages has no place for a shape placed on one.
    if (!FromParagraph(gathered) || (!shape.lineColor && !shape.fillColor)) return std::nullopt;
    // With a margin of 1800, a left of 2880 from the page is 1080 from the column.
    const long long shift = FromPage(gathered) ? pageLeftMargin : 0;
    // In long long, sums and differences of extreme int values cannot overflow before Place clamps
    // them.
    long long left = gathered.left - shift;
    // `left` is already shifted, so the margin is not taken off again: 1080 and a width of 1440
    // give 2520.
    long long right = drawingObject ? left + gathered.width : gathered.right - shift;
    long long top = gathered.top;
    long long bottom = drawingObject ? top + gathered.height : gathered.bottom;
    // A negative size or reversed edges come out in order here, and Place keeps that order because
    // it clamps both edges to the same range.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    shape.leftTwips = Place(left);
    shape.rightTwips = Place(right);
    shape.topTwips = Place(top);
    shape.bottomTwips = Place(bottom);
    return shape;
}

} // namespace rtf
