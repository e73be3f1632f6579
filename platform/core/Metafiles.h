#pragma once
// What a Windows metafile or an enhanced metafile draws, read without Qt: the frame its
// coordinates are in, and the bitmaps and simple shapes it draws in them, each with the pen
// and brush current when it is drawn. The records are read with every length checked against
// the bytes; a record that does not fit ends the reading, and what was read before it stands.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace metafile {

// A metafile holds at most this many shapes, and its shapes this many points in all, that are
// drawn; past them the rest is left out.
inline constexpr std::size_t kMaxShapes = std::size_t(1) << 16;
inline constexpr std::size_t kMaxPoints = std::size_t(1) << 20;

struct Point
{
    int x = 0;
    int y = 0;
};

// In the metafile's own coordinates; right and bottom are past the last unit.
struct Box
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct Colour
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

struct Pen
{
    bool drawn = true;
    Colour colour;
    int width = 0; // in the metafile's units; 0 is the thinnest line
};

struct Brush
{
    bool drawn = true;
    Colour colour{255, 255, 255};
};

// The raster operation of a bitmap that is copied over what is under it; a metafile draws an
// icon with a hole in it as a mask and a picture that other operations combine with what the
// page shows there.
inline constexpr std::uint32_t kSourceCopy = 0x00CC0020;

enum class ShapeKind : std::uint8_t
{
    Bitmap,    // `dib` into `box`, its `source` part
    Rectangle, // `box`
    Ellipse,   // in `box`
    Polyline,  // `points`
    Polygon    // `points`, closed and filled
};

struct Shape
{
    ShapeKind kind = ShapeKind::Rectangle;
    Box box;
    Box source;      // of a bitmap, in its pixels from the top left
    std::string dib; // of a bitmap: info header, colours and pixels, as a \dibitmap holds
    std::uint32_t rasterOperation = kSourceCopy; // of a bitmap, as its record gives it
    std::vector<Point> points;
    Pen pen;
    Brush brush;
};

struct Drawing
{
    Box frame;
    std::vector<Shape> shapes;
};

// What the metafile draws; none when its header is not a metafile's or it draws nothing in a
// frame of some size.
std::optional<Drawing> ReadWindowsMetafile(std::string_view bytes);
std::optional<Drawing> ReadEnhancedMetafile(std::string_view bytes);

} // namespace metafile
