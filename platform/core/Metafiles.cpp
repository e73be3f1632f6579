#include "Metafiles.h"

#include "LittleEndian.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace metafile {

namespace {

// Little-endian fields of a record, 0 past its end: a field the record lacks reads as 0, and
// a record that needs all its fields checks its length first.
struct Fields
{
    std::string_view bytes;
    bool Has(std::size_t at, std::size_t size) const
    {
        return at <= bytes.size() && size <= bytes.size() - at;
    }
    std::uint32_t Unsigned32(std::size_t at) const { return LittleEndian32(bytes, at); }
    std::uint16_t Unsigned16(std::size_t at) const { return LittleEndian16(bytes, at); }
    int Signed16(std::size_t at) const { return std::int16_t(Unsigned16(at)); }
    int Signed32(std::size_t at) const { return std::int32_t(Unsigned32(at)); }
    Colour ColourAt(std::size_t at) const
    {
        if (!Has(at, 3)) return {};
        return {static_cast<std::uint8_t>(bytes[at]), static_cast<std::uint8_t>(bytes[at + 1]),
                static_cast<std::uint8_t>(bytes[at + 2])};
    }
};

// A DIB's rows are kept bottom row first unless its height is negative; a source part given
// from its bottom row is turned into one from its top row.
Box SourceFromTop(int x, int yFromBottom, int width, int height, std::string_view dib)
{
    const Fields header{dib};
    const int rows = header.Unsigned32(0) == 12 ? header.Signed16(6) : header.Signed32(8);
    const int top = rows > 0 ? rows - yFromBottom - height : yFromBottom;
    return {x, top, x + width, top + height};
}

// What one Windows metafile's records have set and drawn so far.
struct WindowsPlayer
{
    Drawing drawing;
    Point origin;
    Point extent;
    Point position;
    Pen pen;
    Brush brush;
    // The objects the records made, by the number the records select them by.
    struct Object
    {
        enum Kind : std::uint8_t
        {
            Free,
            PenObject,
            BrushObject,
            Other
        } kind = Free;
        Pen pen;
        Brush brush;
    };
    std::vector<Object> objects;
    std::size_t points = 0;

    void Add(Shape shape)
    {
        if (drawing.shapes.size() >= kMaxShapes || points + shape.points.size() > kMaxPoints)
            return;
        points += shape.points.size();
        shape.pen = pen;
        shape.brush = brush;
        drawing.shapes.push_back(std::move(shape));
    }
    void Make(const Object& object)
    {
        const auto free = std::find_if(objects.begin(), objects.end(),
                                       [](const Object& o) { return o.kind == Object::Free; });
        if (free != objects.end()) *free = object;
    }
};

using WindowsRecord = void (*)(WindowsPlayer&, const Fields&);

void SetWindowOrigin(WindowsPlayer& player, const Fields& record)
{
    player.origin = {record.Signed16(2), record.Signed16(0)};
}

void SetWindowExtent(WindowsPlayer& player, const Fields& record)
{
    player.extent = {record.Signed16(2), record.Signed16(0)};
}

// The bitmap records: where each keeps its source and destination, and its DIB's start.
struct BitmapLayout
{
    std::size_t dib;
    std::size_t sourceHeight, sourceWidth, sourceY, sourceX;
    std::size_t height, width, y, x;
};

template <BitmapLayout layout> void DrawBitmap(WindowsPlayer& player, const Fields& record)
{
    // The form of the record without a bitmap is shorter than a DIB's header.
    if (!record.Has(layout.dib, 12)) return;
    Shape shape;
    shape.kind = ShapeKind::Bitmap;
    shape.dib = std::string(record.bytes.substr(layout.dib));
    shape.rasterOperation = record.Unsigned32(0); // each of the records starts with it
    const int x = record.Signed16(layout.x);
    const int y = record.Signed16(layout.y);
    shape.box = {x, y, x + record.Signed16(layout.width), y + record.Signed16(layout.height)};
    shape.source = SourceFromTop(record.Signed16(layout.sourceX), record.Signed16(layout.sourceY),
                                 record.Signed16(layout.sourceWidth),
                                 record.Signed16(layout.sourceHeight), shape.dib);
    player.Add(std::move(shape));
}

constexpr BitmapLayout kStretchDib{22, 6, 8, 10, 12, 14, 16, 18, 20};
constexpr BitmapLayout kDibStretchBlt{20, 4, 6, 8, 10, 12, 14, 16, 18};
constexpr BitmapLayout kDibBitBlt{16, 8, 10, 4, 6, 8, 10, 12, 14};

Box BoxAt(const Fields& record)
{
    return {record.Signed16(6), record.Signed16(4), record.Signed16(2), record.Signed16(0)};
}

template <ShapeKind kind> void DrawBox(WindowsPlayer& player, const Fields& record)
{
    Shape shape;
    shape.kind = kind;
    shape.box = BoxAt(record);
    player.Add(std::move(shape));
}

// A pattern fill with the brush: only the plain copy of it is drawn.
void PatternFill(WindowsPlayer& player, const Fields& record)
{
    constexpr std::uint32_t kPatternCopy = 0x00F00021;
    if (record.Unsigned32(0) != kPatternCopy) return;
    Shape shape;
    shape.kind = ShapeKind::Rectangle;
    const int x = record.Signed16(10);
    const int y = record.Signed16(8);
    shape.box = {x, y, x + record.Signed16(6), y + record.Signed16(4)};
    const Pen pen = std::exchange(player.pen, Pen{false, {}, 0});
    player.Add(std::move(shape));
    player.pen = pen;
}

void MoveTo(WindowsPlayer& player, const Fields& record)
{
    player.position = {record.Signed16(2), record.Signed16(0)};
}

void LineTo(WindowsPlayer& player, const Fields& record)
{
    Shape shape;
    shape.kind = ShapeKind::Polyline;
    const Point to{record.Signed16(2), record.Signed16(0)};
    shape.points = {player.position, to};
    player.position = to;
    player.Add(std::move(shape));
}

// `count` points from `at`, or none when the record does not hold them all.
std::vector<Point> PointsAt(const Fields& record, std::size_t at, int count)
{
    if (count <= 0 || !record.Has(at, std::size_t(count) * 4)) return {};
    std::vector<Point> points(std::size_t(count), Point{});
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = {record.Signed16(at + 4 * i), record.Signed16(at + 4 * i + 2)};
    return points;
}

template <ShapeKind kind> void DrawPoints(WindowsPlayer& player, const Fields& record)
{
    Shape shape;
    shape.kind = kind;
    shape.points = PointsAt(record, 2, record.Signed16(0));
    if (!shape.points.empty()) player.Add(std::move(shape));
}

void DrawPolygons(WindowsPlayer& player, const Fields& record)
{
    const int polygons = record.Signed16(0);
    std::size_t at = 2 + 2 * std::size_t(std::max(polygons, 0));
    for (int i = 0; i < polygons; ++i) {
        const int count = record.Signed16(2 + 2 * std::size_t(i));
        Shape shape;
        shape.kind = ShapeKind::Polygon;
        shape.points = PointsAt(record, at, count);
        if (shape.points.empty()) return;
        at += shape.points.size() * 4;
        player.Add(std::move(shape));
    }
}

void CreatePen(WindowsPlayer& player, const Fields& record)
{
    constexpr unsigned kNoLine = 5;
    WindowsPlayer::Object object{WindowsPlayer::Object::PenObject, {}, {}};
    object.pen = {(record.Unsigned16(0) & 0x0F) != kNoLine, record.ColourAt(6),
                  std::max(0, record.Signed16(2))};
    player.Make(object);
}

void CreateBrush(WindowsPlayer& player, const Fields& record)
{
    constexpr unsigned kHollow = 1;
    WindowsPlayer::Object object{WindowsPlayer::Object::BrushObject, {}, {}};
    // A hatched or patterned brush is drawn in its colour.
    object.brush = {record.Unsigned16(0) != kHollow, record.ColourAt(2)};
    player.Make(object);
}

// Fonts, palettes, regions and pattern brushes take a number that later objects do not get.
void CreateOther(WindowsPlayer& player, const Fields&)
{
    player.Make({WindowsPlayer::Object::Other, {}, {}});
}

void SelectObject(WindowsPlayer& player, const Fields& record)
{
    const std::size_t index = record.Unsigned16(0);
    if (index >= player.objects.size()) return;
    const WindowsPlayer::Object& object = player.objects[index];
    if (object.kind == WindowsPlayer::Object::PenObject) player.pen = object.pen;
    if (object.kind == WindowsPlayer::Object::BrushObject) player.brush = object.brush;
}

void DeleteObject(WindowsPlayer& player, const Fields& record)
{
    const std::size_t index = record.Unsigned16(0);
    if (index < player.objects.size()) player.objects[index] = {};
}

struct WindowsRow
{
    std::uint16_t function;
    WindowsRecord play;
};

constexpr WindowsRow kWindowsRecords[] = {
    {0x020B, SetWindowOrigin},
    {0x020C, SetWindowExtent},
    {0x0F43, DrawBitmap<kStretchDib>},
    {0x0B41, DrawBitmap<kDibStretchBlt>},
    {0x0940, DrawBitmap<kDibBitBlt>},
    {0x041B, DrawBox<ShapeKind::Rectangle>},
    {0x0418, DrawBox<ShapeKind::Ellipse>},
    {0x061D, PatternFill},
    {0x0214, MoveTo},
    {0x0213, LineTo},
    {0x0325, DrawPoints<ShapeKind::Polyline>},
    {0x0324, DrawPoints<ShapeKind::Polygon>},
    {0x0538, DrawPolygons},
    {0x02FA, CreatePen},
    {0x02FC, CreateBrush},
    {0x00F7, CreateOther}, // palette
    {0x01F9, CreateOther}, // pattern brush
    {0x0142, CreateOther}, // pattern brush of a DIB
    {0x02FB, CreateOther}, // font
    {0x06FF, CreateOther}, // region
    {0x012D, SelectObject},
    {0x01F0, DeleteObject},
};

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeaderSize = 22;
constexpr std::size_t kHeaderSize = 18;
constexpr std::size_t kRecordHeaderSize = 6;

std::optional<Drawing> Finished(Drawing drawing)
{
    if (drawing.shapes.empty() || drawing.frame.Width() == 0 || drawing.frame.Height() == 0)
        return std::nullopt;
    return drawing;
}

} // namespace

std::optional<Drawing> ReadWindowsMetafile(std::string_view bytes)
{
    const Fields file{bytes};
    std::optional<Box> placed;
    std::size_t at = 0;
    if (file.Unsigned32(0) == kPlaceableKey) {
        placed = Box{file.Signed16(6), file.Signed16(8), file.Signed16(10), file.Signed16(12)};
        at = kPlaceableHeaderSize;
    }
    const unsigned type = file.Unsigned16(at);
    if (!file.Has(at, kHeaderSize) || (type != 1 && type != 2) || file.Unsigned16(at + 2) != 9)
        return std::nullopt;
    WindowsPlayer player;
    player.objects.resize(file.Unsigned16(at + 10));
    at += kHeaderSize;
    while (file.Has(at, kRecordHeaderSize)) {
        const std::uint64_t size = std::uint64_t(file.Unsigned32(at)) * 2;
        const std::uint16_t function = file.Unsigned16(at + 4);
        if (function == 0 || size < kRecordHeaderSize || !file.Has(at, size)) break;
        const Fields record{
            bytes.substr(at + kRecordHeaderSize, std::size_t(size) - kRecordHeaderSize)};
        const auto row = std::find_if(std::begin(kWindowsRecords), std::end(kWindowsRecords),
                                      [&](const WindowsRow& r) { return r.function == function; });
        if (row != std::end(kWindowsRecords)) row->play(player, record);
        at += std::size_t(size);
    }
    if (player.extent.x != 0 && player.extent.y != 0)
        player.drawing.frame = {player.origin.x, player.origin.y, player.origin.x + player.extent.x,
                                player.origin.y + player.extent.y};
    else if (placed)
        player.drawing.frame = *placed;
    return Finished(std::move(player.drawing));
}

namespace {

constexpr std::uint32_t kEnhancedHeader = 1;
constexpr std::uint32_t kEnhancedEnd = 14;
constexpr std::uint32_t kEnhancedSignature = 0x464D4520;
constexpr std::size_t kEnhancedRecordHeaderSize = 8;

// The bounds that an enhanced metafile's header and its bitmap records keep after their type
// and size, whose right and bottom are their last units.
Box BoundsOf(const Fields& fields)
{
    return {fields.Signed32(8), fields.Signed32(12), fields.Signed32(16) + 1,
            fields.Signed32(20) + 1};
}

// The bitmap records of an enhanced metafile: where each keeps its source and its DIB's
// header and pixels, and its raster operation; a record whose `sourceWidth` is 0 draws its
// source at its shown size.
struct EnhancedBitmapLayout
{
    std::uint32_t type;
    std::size_t fixedSize;
    std::size_t sourceX, sourceY, sourceWidth, sourceHeight, width, height;
    std::size_t header, pixels, operation;
};

constexpr EnhancedBitmapLayout kEnhancedBitmaps[] = {
    {81, 80, 32, 36, 40, 44, 72, 76, 48, 56, 68}, // stretched DIB bits
    {76, 100, 44, 48, 0, 0, 32, 36, 84, 92, 40},  // bit block transfer
    {77, 108, 44, 48, 100, 104, 32, 36, 84, 92, 40},
};

// The DIB of a bitmap record: its header and colours, then its pixels, each where the record
// says, within the record.
std::string DibOf(const Fields& record, const EnhancedBitmapLayout& layout)
{
    const std::uint32_t headerAt = record.Unsigned32(layout.header);
    const std::uint32_t headerSize = record.Unsigned32(layout.header + 4);
    const std::uint32_t pixelsAt = record.Unsigned32(layout.pixels);
    const std::uint32_t pixelsSize = record.Unsigned32(layout.pixels + 4);
    if (headerSize < 12 || !record.Has(headerAt, headerSize) || !record.Has(pixelsAt, pixelsSize))
        return {};
    std::string dib(record.bytes.substr(headerAt, headerSize));
    dib.append(record.bytes.substr(pixelsAt, pixelsSize));
    return dib;
}

void DrawEnhancedBitmap(Drawing& drawing, const Fields& record, const EnhancedBitmapLayout& layout)
{
    if (!record.Has(0, layout.fixedSize) || drawing.shapes.size() >= kMaxShapes) return;
    Shape shape;
    shape.kind = ShapeKind::Bitmap;
    shape.dib = DibOf(record, layout);
    if (shape.dib.empty()) return;
    shape.rasterOperation = record.Unsigned32(layout.operation);
    // The record's bounds are in the frame's units, whatever the record's own mapping is.
    shape.box = BoundsOf(record);
    const auto sourceSide = [&](std::size_t source, std::size_t shown) {
        return layout.sourceWidth != 0 ? record.Signed32(source) : record.Signed32(shown);
    };
    shape.source = SourceFromTop(record.Signed32(layout.sourceX), record.Signed32(layout.sourceY),
                                 sourceSide(layout.sourceWidth, layout.width),
                                 sourceSide(layout.sourceHeight, layout.height), shape.dib);
    drawing.shapes.push_back(std::move(shape));
}

} // namespace

std::optional<Drawing> ReadEnhancedMetafile(std::string_view bytes)
{
    const Fields file{bytes};
    if (file.Unsigned32(0) != kEnhancedHeader || file.Unsigned32(40) != kEnhancedSignature)
        return std::nullopt;
    Drawing drawing;
    drawing.frame = BoundsOf(file);
    std::size_t at = 0;
    while (file.Has(at, kEnhancedRecordHeaderSize)) {
        const std::uint32_t type = file.Unsigned32(at);
        const std::uint32_t size = file.Unsigned32(at + 4);
        if (type == kEnhancedEnd || size < kEnhancedRecordHeaderSize || !file.Has(at, size)) break;
        const Fields record{bytes.substr(at, size)};
        for (const EnhancedBitmapLayout& layout : kEnhancedBitmaps)
            if (layout.type == type) DrawEnhancedBitmap(drawing, record, layout);
        at += size;
    }
    return Finished(std::move(drawing));
}

} // namespace metafile
