#pragma once
// What the RTF reader reports of a document, in reading order. The reader knows
// nothing of how a document is shown: a sink builds a view's document, counts, or records.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace rtf {

// The bounds of what the reader reports, so that a sink takes every value as it comes.
// Lengths stay within the widest page a word processor allows (22 inches): beyond it an
// absurd indent or spacing would only push the text out of sight, or past what a layout's
// arithmetic can hold. Sizes and raised or lowered text stay within what a word processor
// offers (1 to 1638 points), so that an absurd \fs neither vanishes the text nor asks for
// glyphs of unbounded size.
inline constexpr int kLargestPageLengthTwips = 31680;
inline constexpr int kSmallestFontHalfPoints = 2;
inline constexpr int kLargestFontHalfPoints = 3276;
// Lengths are twips (1/1440 inch); the view draws at 96 pixels an inch, a screen's pixel
// being 15 twips, as a bitmap's pixel is when the document gives no size for it.
inline constexpr int kTwipsPerPixel = 15;

struct Color
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

enum class Underline
{
    None,
    Single,
    Double,
    Dotted,
    Dashed,
    Wave,
    Thick,
    Words
};
enum class VerticalPosition
{
    Baseline,
    Superscript,
    Subscript
};
enum class Capitals
{
    None,
    Small,
    All
};
// The kind of face that the font table gives a font (\fnil, \froman, \fswiss, \fmodern,
// \fscript, \fdecor, \ftech, \fbidi), so that a view lacking the face itself can put one
// of the same kind in its place.
enum class FontKind : std::uint8_t
{
    Unknown,
    Roman,
    Swiss,
    Modern,
    Script,
    Decorative,
    Technical,
    Bidirectional
};

// How a word processor draws letters in relief or hollow (\embo, \impr, \outl, \shad).
enum class TextEffect : std::uint8_t
{
    None,
    Embossed,
    Engraved,
    Outlined,
    Shadowed
};

struct CharacterFormat
{
    bool bold = false;
    bool italic = false;
    bool strikeThrough = false;
    bool doubleStrikeThrough = false; // \striked1
    Underline underline = Underline::None;
    VerticalPosition verticalPosition = VerticalPosition::Baseline;
    // \up / \dn raise or lower the text by this many half-points (negative is lower).
    int baselineOffsetHalfPoints = 0;
    Capitals capitals = Capitals::None;
    // The font's name as UTF-8; empty for the view's default face.
    std::string_view fontFamily;
    FontKind fontKind = FontKind::Unknown;
    bool fixedPitch = false; // \fprq1; \fprq2 and no \fprq leave it to the kind
    // \fcharset2: the font's bytes draw signs, not letters.
    bool symbolCharset = false;
    int fontSizeHalfPoints = 24;
    TextEffect effect = TextEffect::None;
    // \expnd, \expndtw: space added after each letter (negative is closer), in twips.
    int letterSpacingTwips = 0;
    // \kerning: pairs of letters are kerned in text of this size and above; 0 never, and
    // -1 when the document does not say.
    int kerningHalfPoints = -1;
    std::optional<Color> textColor;
    std::optional<Color> backgroundColor;
    friend bool operator==(const CharacterFormat&, const CharacterFormat&) = default;
};

enum class Alignment
{
    Left,
    Center,
    Right,
    Justified
};

struct TabStop
{
    enum class Kind
    {
        Left,
        Center,
        Right,
        Decimal
    };
    // What fills the space that a tab to the stop leaves (\tldot, \tlmdot, \tlhyph, \tlul,
    // \tlth, \tleq).
    enum class Leader : std::uint8_t
    {
        None,
        Dots,
        MiddleDots,
        Hyphens,
        Underline,
        ThickLine,
        Equals
    };
    int positionTwips = 0;
    Kind kind = Kind::Left;
    Leader leader = Leader::None;
    friend bool operator==(const TabStop&, const TabStop&) = default;
};

// The lines of a border, as a word processor draws each (\brdrs, \brdrth, \brdrdb, \brdrdot,
// \brdrdash, \brdrdashsm, \brdrdashd, \brdrdashdd, \brdrtriple, \brdrthtnsg..., \brdrwavy).
enum class BorderStyle : std::uint8_t
{
    None,
    Single,
    Thick,
    Double,
    Dotted,
    Dashed,
    SmallDashes,
    DashDot,
    DashDotDot,
    Triple,
    ThinThick, // a thin line and a thick one, which side outermost not told apart
    Wavy
};

// One side's border, of a paragraph (\brdrt, \brdrb, \brdrl, \brdrr, \box, \brdrbtw) or of a
// table's cell (\clbrdrt...); a cell's space and shadow are not used.
struct Border
{
    BorderStyle style = BorderStyle::None;
    int widthTwips = 0;         // \brdrw: of one line; 0 is the thinnest a view draws
    int spaceTwips = 0;         // \brsp: between the border and the text
    std::optional<Color> color; // \brdrcf; none is the text's own colour
    bool shadow = false;        // \brdrsh: of the box's lower and right sides
    friend bool operator==(const Border&, const Border&) = default;
};

struct Borders
{
    Border top;
    Border bottom;
    Border left;
    Border right;
    // Between paragraphs beside each other with the same borders and indents, which share
    // one box; none draws no line between them.
    Border between;
    friend bool operator==(const Borders&, const Borders&) = default;
};

// A paragraph's shading: a pattern colour over a fill colour, the pattern covering
// `patternHundredths` of a percent of the fill (\shading; 10000 covers it whole).
struct Shading
{
    std::optional<Color> fill;    // \cbpat; none is white, the page's colour
    std::optional<Color> pattern; // \cfpat; none is black
    int patternHundredths = 0;
    friend bool operator==(const Shading&, const Shading&) = default;
};

struct ParagraphFormat
{
    Alignment alignment = Alignment::Left;
    int leftIndentTwips = 0;
    int rightIndentTwips = 0;
    int firstLineIndentTwips = 0;
    int spaceBeforeTwips = 0;
    int spaceAfterTwips = 0;
    // \sl: 0 is single spacing; positive is "at least", negative is "exactly" (in twips);
    // with \slmult1 it is a multiple of single spacing, 240 being one line.
    int lineSpacingTwips = 0;
    bool lineSpacingMultiple = false;
    // The paragraph ends where a page does (\page), which a view without pages marks.
    bool pageBreakAfter = false;
    // The paragraph's list number or bullet (its text up to the first tab) ends at the first
    // line's start (Right) or is centred on it (Center) rather than starting there (\leveljc).
    Alignment listMarkAlignment = Alignment::Left;
    // \s: the paragraph's style; with \contextualspace, no space is left between it and a
    // paragraph of the same style beside it.
    int style = 0;
    bool contextualSpacing = false;
    Shading shading;
    Borders borders;
    std::vector<TabStop> tabStops;
    friend bool operator==(const ParagraphFormat&, const ParagraphFormat&) = default;
};

// Tables. The reader gathers a whole table before it reports it, so that the grid of
// columns (every cell edge of every row) and the cells' spans are known at its start.
enum class CellAlignment : std::uint8_t
{
    Top,
    Center,
    Bottom
};

// The space between a cell's edges and its text, in twips.
struct CellPadding
{
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    friend bool operator==(const CellPadding&, const CellPadding&) = default;
};

// What a cell's row asks of the cell's size, and how its text runs.
struct CellLayout
{
    CellPadding padding;
    // \trrh: the row at least this high (> 0), exactly this high (< 0), or as its text needs.
    int rowHeightTwips = 0;
    // \cltxbtlr, \cltxtbrl: the text runs up or down the cell, one line a paragraph.
    bool verticalText = false;
    friend bool operator==(const CellLayout&, const CellLayout&) = default;
};

struct TableCell
{
    int row = 0;
    int column = 0; // the first column of the table's grid that the cell covers
    int rowSpan = 1;
    int columnSpan = 1;
    CellAlignment verticalAlignment = CellAlignment::Top;
    std::optional<Color> shading;
    Borders borders;
    CellLayout layout;
};

struct TableGrid
{
    int rows = 0;
    std::vector<int> columnWidthsTwips; // never empty
    int leftIndentTwips = 0;            // \trleft of the first row
    int cellPaddingTwips = 0;           // \trgaph: space between a cell's edge and its text
    // The table goes on from the one reported just before it, a piece of the same rows: it
    // meets that one's last row without a border of its own between them.
    bool continuesAbove = false;
};

enum class PictureKind : std::uint8_t
{
    Png,
    Jpeg,
    DeviceIndependentBitmap, // \dibitmap: a BMP file without its file header
    DeviceDependentBitmap,   // \wbitmap: bare pixel rows
    WindowsMetafile,
    EnhancedMetafile,
    MacintoshPicture,
    Unknown
};

struct Picture
{
    PictureKind kind = PictureKind::Unknown;
    // The size the document shows it at, goals and scaling applied (twips, at least 1).
    int widthTwips = 0;
    int heightTwips = 0;
    // \picw/\pich: pixels for a bitmap, hundredths of a millimetre for a metafile.
    int sourceWidth = 0;
    int sourceHeight = 0;
    // \wbitmap's own description of its pixel rows.
    int bitsPerPixel = 1;
    int bytesPerRow = 0;
    // The picture's bytes (hex or \bin), empty when they were over the reader's limit.
    std::string_view data;
    bool overLimit = false;
};

// A line or a rectangle that a word processor draws over or under the text (\shp, \do),
// anchored to a paragraph: its place is from the top of that paragraph (of the space before
// it) and from the left of the text's column (a paragraph's left without indent), in twips.
enum class ShapeKind : std::uint8_t
{
    Line,
    Rectangle
};

struct Shape
{
    ShapeKind kind = ShapeKind::Line;
    int leftTwips = 0; // left <= right, top <= bottom
    int topTwips = 0;
    int rightTwips = 0;
    int bottomTwips = 0;
    // A line from the lower left corner to the upper right, rather than from the upper left
    // to the lower right.
    bool rising = false;
    std::optional<Color> lineColor; // none: no line (or outline)
    int lineWidthTwips = 15;        // 0 is the thinnest a view draws
    std::optional<Color> fillColor; // of a rectangle; none: not filled
    friend bool operator==(const Shape&, const Shape&) = default;
};

// Hidden text (\v) and everything of destinations that are not shown never reach a sink.
class DocumentSink
{
public:
    virtual ~DocumentSink() = default;
    // A run of text (UTF-8, never empty) in one character format.
    virtual void Text(std::string_view utf8, const CharacterFormat& format) = 0;
    virtual void Tab(const CharacterFormat& format) = 0;
    // A line break inside a paragraph (\line).
    virtual void LineBreak(const CharacterFormat& format) = 0;
    // The end of a paragraph, with the format of the paragraph that it ends.
    virtual void ParagraphEnd(const ParagraphFormat& format) = 0;
    // Before a paragraph's end (\par) outside tables, the character format of its mark, which
    // gives a paragraph without text its height.
    virtual void ParagraphMark(const CharacterFormat& /*format*/) {}
    // The end of the document, with the format of its last paragraph, which has no break after it.
    virtual void DocumentEnd(const ParagraphFormat& format) = 0;

    // A table: TableBegin, then each row's RowBegin, its cells (CellBegin, the cell's
    // paragraphs, CellEnd with the format of the cell's last paragraph) and RowEnd, then
    // TableEnd. A cell holds whatever a body does, tables included. A cell that another
    // spans is not reported; rows list their cells by column.
    virtual void TableBegin(const TableGrid& /*grid*/) {}
    virtual void RowBegin() {}
    virtual void CellBegin(const TableCell& /*cell*/) {}
    virtual void CellEnd(const ParagraphFormat& /*lastParagraph*/) {}
    virtual void RowEnd() {}
    virtual void TableEnd() {}

    // A picture standing in the text as one character, in the format of the text around it.
    virtual void PictureAt(const Picture& /*picture*/, const CharacterFormat& /*format*/) {}

    // A shape anchored to the paragraph being read, the one that the text and breaks after
    // it are in. It stands for no character of the text.
    virtual void ShapeAt(const Shape& /*shape*/) {}

    // The text between is a link's text; `target` is its address (UTF-8, never empty).
    virtual void LinkBegin(std::string_view /*target*/) {}
    virtual void LinkEnd() {}

    // After the body (whose last paragraph has ended), each footnote's and endnote's
    // paragraphs between NoteBegin and NoteEnd, which gives the format of the note's last
    // paragraph. A note after another starts a paragraph of its own; DocumentEnd follows
    // the last note, and its format is then that of no paragraph.
    virtual void NoteBegin() {}
    virtual void NoteEnd(const ParagraphFormat& /*lastParagraph*/) {}
};

} // namespace rtf
