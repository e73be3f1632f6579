#!/usr/bin/env python3
"""Documents that hold N of one thing, one dimension of a document at a time: what the
reader reports and the view draws (fonts, colours, styles, lists, tabs, borders, shapes,
tables, pictures, links, fields, notes, bookmarks, breaks, long words and paragraphs), each in
a realistic RTF body (a header with its font and colour tables, formatted paragraphs)
in which that one thing grows and the rest stays small.

Usage: bench/dimension_documents.py DIMENSION N OUT.rtf
       bench/dimension_documents.py --list

--list prints each dimension's name, its first N, its largest N and what it holds.
The same bytes every time. Other scripts import DIMENSIONS and write_document().
"""

import sys
import zlib
from dataclasses import dataclass
from typing import Callable, Iterator


def png(width, height, shade=0):
    """A valid PNG of width x height grey pixels of one shade."""
    def chunk(kind, data):
        body = kind + data
        return len(data).to_bytes(4, "big") + body + zlib.crc32(body).to_bytes(4, "big")
    header = width.to_bytes(4, "big") + height.to_bytes(4, "big") + b"\x08\x00\x00\x00\x00"
    rows = (b"\0" + bytes([shade]) * width) * height
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


TINY_PNG_HEX = png(1, 1, 0x80).hex().encode()

FONTS = (b"{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}"
         b"{\\f1\\fswiss\\fcharset0\\fprq2 Arial;}{\\f2\\fmodern\\fcharset0\\fprq1 Courier New;}")
COLOURS = b"{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;\\red0\\green96\\blue160;}"
STYLES = (b"{\\stylesheet{\\s0\\ql\\sa120\\f0\\fs24 Normal;}"
          b"{\\s1\\sb240\\sa120\\b\\f1\\fs32 heading 1;}}")
INFO = (b"{\\info{\\title Dimension}{\\author bench}}"
        b"\\paperw11906\\paperh16838\\margl1417\\margr1417\\viewkind4\\uc1\n")
# Faces that a desktop has, for fonts that the view finds.
INSTALLED = (b"DejaVu Sans", b"DejaVu Serif", b"DejaVu Sans Mono", b"Liberation Sans",
             b"Liberation Serif", b"Liberation Mono", b"Noto Sans", b"FreeSans")
TEXT = b"The quick brown fox jumps over the lazy dog. "
PARAGRAPH = b"\\pard\\plain\\s0\\sa120\\f0\\fs24 "


def document(body, fonts=b"", colours=COLOURS, styles=STYLES, tables=b""):
    """The header a word processor writes (with fonts appended to its font table and the
    given colour table, stylesheet and other tables), body's pieces, and the closing brace."""
    yield b"{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033" + FONTS
    yield from fonts
    yield b"}" + colours + styles + tables + INFO
    yield PARAGRAPH + b"Before.\\par\n"
    yield from body
    yield PARAGRAPH + b"After.\\par\n}"


def repeat(n, piece):
    """piece(i) for i in 0..n-1, gathered into blocks of about a megabyte."""
    block = []
    size = 0
    for i in range(n):
        part = piece(i)
        block.append(part)
        size += len(part)
        if size >= 1 << 20:
            yield b"".join(block)
            block, size = [], 0
    yield b"".join(block)


def ends(i, every):
    """The end of a paragraph after every so many pieces, so that no line runs too long."""
    return b"\\par\n" if i % every == every - 1 else b""


def once(*pieces):
    yield b"".join(pieces)


# --- fonts, colours, styles -------------------------------------------------------------

def fonts_table(n):
    return document(once(PARAGRAPH, TEXT, b"\\par\n"),
                    fonts=repeat(n, lambda i: b"{\\f%d\\fswiss Font %d;}" % (i + 3, i)))


def fonts_used(n):
    # Faces no machine has, each used by one word: the view looks for each in vain.
    return document(repeat(n, lambda i: b"\\f%d x%d " % (i + 3, i) + ends(i, 16)),
                    fonts=repeat(n, lambda i: b"{\\f%d\\fswiss Font %d;}" % (i + 3, i)))


def fonts_installed(n):
    # Faces the machine has, under as many numbers as the table holds.
    return document(repeat(n, lambda i: b"\\f%d x%d " % (i + 3, i) + ends(i, 16)),
                    fonts=repeat(n, lambda i: b"{\\f%d\\fswiss %s;}"
                                 % (i + 3, INSTALLED[i % len(INSTALLED)])))


def fonts_undefined(n):
    # Numbers the font table does not have.
    return document(repeat(n, lambda i: b"\\f%d x%d " % (i + 1000, i) + ends(i, 16)))


def colour_table(n):
    return b"{\\colortbl;" + b"".join(b"\\red%d\\green%d\\blue%d;" % (i % 256, i // 256 % 256, 77)
                                      for i in range(n)) + b"}"


def colours(n):
    body = repeat(n, lambda i: b"\\cf%d\\cb%d x%d " % (i + 1, n - i, i) + ends(i, 16))
    return document(body, colours=colour_table(n))


def styles(n):
    sheet = b"{\\stylesheet{\\s0\\ql\\sa120\\f0\\fs24 Normal;}" + b"".join(
        b"{\\s%d\\sbasedon0\\snext0\\sa%d\\fi%d\\f1\\fs%d Style %d;}"
        % (i + 1, i % 400, i % 720, 16 + i % 20, i) for i in range(n)) + b"}"
    body = repeat(n, lambda i: b"\\pard\\plain\\s%d\\sa%d\\f1\\fs%d Styled %d.\\par\n"
                  % (i + 1, i % 400, 16 + i % 20, i))
    return document(body, styles=sheet)


# --- lists ------------------------------------------------------------------------------

def list_level(level):
    return (b"{\\listlevel\\levelnfc%d\\leveljc%d\\levelstartat1\\levelfollow0"
            b"{\\leveltext\\'02\\'%02x.;}{\\levelnumbers\\'01;}\\fi-360\\li%d}"
            % (level % 5, level % 3, level, 720 * (level + 1)))


def list_tables(lists, levels):
    definitions = b"".join(b"{\\list\\listtemplateid%d" % (i + 1) + b"".join(
        list_level(level) for level in range(levels)) + b"{\\listname ;}\\listid%d}" % (i + 1)
        for i in range(lists))
    overrides = b"".join(b"{\\listoverride\\listid%d\\listoverridecount0\\ls%d}" % (i + 1, i + 1)
                         for i in range(lists))
    return (b"{\\*\\listtable" + definitions + b"}{\\*\\listoverridetable" + overrides + b"}")


def list_item(number, level, i):
    return (b"{\\listtext\\pard\\plain\\f0 %d.\\tab}\\pard\\plain\\s0\\ls%d\\ilvl%d\\fi-360\\li%d"
            b"\\f0 Item %d.\\par\n" % (i + 1, number, level, 720 * (level + 1), i))


def list_definitions(n):
    # N lists of nine levels each, one item in each.
    return document(repeat(n, lambda i: list_item(i + 1, i % 9, i)), tables=list_tables(n, 9))


def list_levels(n):
    # One list of N levels, an item at each.
    return document(repeat(n, lambda i: list_item(1, i, i)), tables=list_tables(1, n))


def list_items(n):
    return document(repeat(n, lambda i: list_item(1 + i % 4, i % 9, i)), tables=list_tables(4, 9))


# --- tabs, borders, shading -------------------------------------------------------------

def tab_stops(n):
    # One paragraph of N tab stops, a tab to each.
    stops = b"".join(b"%s\\tx%d" % ((b"\\tqr", b"\\tqc", b"\\tldot", b"")[i % 4], 100 + 10 * i)
                     for i in range(n))
    return document([PARAGRAPH + stops + b" "] + list(repeat(n, lambda i: b"\\tab %d" % i))
                    + [b"\\par\n"])


def tabs(n):
    # One paragraph of N tabs over 2,000 tab stops.
    stops = b"".join(b"\\tx%d" % (100 + 15 * i) for i in range(2000))
    return document([PARAGRAPH + stops + b" "] + list(repeat(n, lambda i: b"\\tab"))
                    + [b"\\par\n"])


def tab_paragraphs(n):
    # N paragraphs, each with its own ten tab stops and a tab to each.
    stops = b"".join(b"\\tx%d" % (900 * (k + 1)) for k in range(10))
    return document(repeat(n, lambda i: PARAGRAPH + stops + b" " + b"\\tab c" * 10 + b"\\par\n"))


def borders(n):
    styles = (b"\\brdrs", b"\\brdrdb", b"\\brdrdot", b"\\brdrdash", b"\\brdrth")
    box = PARAGRAPH + b"\\box%s\\brdrw%d\\brsp%d\\brdrcf%d Boxed %d.\\par\n"
    return document(repeat(n, lambda i: box % (styles[i % 5], 5 + i % 60, i % 200, 1 + i % 3, i)))


def shading(n):
    shaded = PARAGRAPH + b"\\shading%d\\cfpat%d\\cbpat%d Shaded %d.\\par\n"
    return document(repeat(n, lambda i: shaded % (i * 97 % 10001, 1 + i % 3, 1 + (i + 1) % 3, i)))


def shapes(n):
    # N lines and rectangles (a rule, a vertical line, a filled box), each anchored to a
    # paragraph of its own.
    shape = (PARAGRAPH + b"{\\shp{\\*\\shpinst\\shpleft%d\\shptop%d\\shpright%d\\shpbottom%d"
             b"\\shpbxcolumn\\shpbypara\\shpwr3{\\sp{\\sn shapeType}{\\sv %d}}"
             b"{\\sp{\\sn lineColor}{\\sv %d}}{\\sp{\\sn lineWidth}{\\sv %d}}"
             b"{\\sp{\\sn fillColor}{\\sv 65535}}}}Shape %d.\\par\n")

    def piece(i):
        left = i * 37 % 2000
        kind = i % 3
        right = left + (0 if kind == 1 else 1440 + i % 3000)
        bottom = 120 + (720 if kind else 0)
        return shape % (left, 120, right, bottom, 1 if kind == 2 else 20, i * 9973 % 0xFFFFFF,
                        6350 * (1 + i % 4), i)
    return document(repeat(n, piece))


def character_borders(n):
    return document(repeat(n, lambda i: b"{\\chbrdr\\brdrs\\brdrw10\\chcbpat%d word%d} "
                           % (1 + i % 3, i) + ends(i, 16)))


# --- tables -----------------------------------------------------------------------------

def row(edges, cells=None, widths=b""):
    head = b"\\trowd\\trgaph108\\trleft0" + widths + b"".join(b"\\cellx%d" % e for e in edges)
    texts = cells or [b"c%d" % k for k in range(len(edges))]
    return head + b"\\pard\\intbl " + b"\\cell\\pard\\intbl ".join(texts) + b"\\cell\\row\n"


def tables(n):
    # N tables of three rows of three cells, a paragraph between them.
    edges = (3000, 6000, 9000)
    return document(repeat(n, lambda i: row(edges) * 3 + b"\\pard Between %d.\\par\n" % i))


def table_rows(n):
    return document(repeat(n, lambda i: row((3000, 6000, 9000), [b"r%d" % i, b"b", b"c"])))


def table_cells(n):
    # One row of N cells, as wide as the page holds.
    edges = [max(1, 9000 * (k + 1) // n) for k in range(n)]
    return document(once(row(edges)))


def nested_table(depth):
    """A table nested depth deep: a cell of each level holds the next."""
    text = b"".join(b"\\pard\\intbl\\itap%d x" % level for level in range(1, depth + 1))
    text += b"".join(b"\\nestcell{\\*\\nesttableprops\\trowd\\cellx900\\nestrow}"
                     b"\\pard\\intbl\\itap%d " % (level - 1) for level in range(depth, 1, -1))
    return text + b"\\cell\\trowd\\cellx1000\\row\\pard\\par\n"


def table_nesting(n):
    return document(once(nested_table(n)))


def nested_tables(n):
    # N tables, each nested 16 deep.
    unit = nested_table(16)
    return document(repeat(n, lambda i: unit))


def cell_edges(n):
    # N rows whose cell edges are absurd: negative, past any page, 100,000,000 twips.
    edges = (-5000, 40000, 100000000)
    return document(repeat(n, lambda i: row(edges, [b"a", b"b", b"c"])))


def cell_edges_varied(n):
    # N rows whose edges all differ, so that the table's grid has a column for each.
    return document(repeat(n, lambda i: row((1000 + i % 7000, 8000 + i, 9000 + 2 * i),
                                            [b"a", b"b", b"c"])))


def cell_borders(n):
    # N rows of three cells with borders, shading and vertical alignment.
    cell = (b"\\clvertalc\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrdb\\clbrdrl\\brdrdot"
            b"\\clbrdrr\\brdrs\\brdrcf2\\clcbpat%d\\cellx%d")
    return document(repeat(n, lambda i: b"\\trowd\\trgaph108" + b"".join(
        cell % (1 + (i + k) % 3, 3000 * (k + 1)) for k in range(3))
        + b"\\pard\\intbl a\\cell\\pard\\intbl b\\cell\\pard\\intbl c\\cell\\row\n"))


def merged_cells(n):
    # One table of N rows whose first column is merged down the whole table.
    def piece(i):
        first = b"\\clvmgf" if i == 0 else b"\\clvmrg"
        return (b"\\trowd\\trgaph108" + first + b"\\cellx3000\\clmgf\\cellx6000\\clmrg\\cellx9000"
                b"\\pard\\intbl m\\cell\\pard\\intbl wide %d\\cell\\pard\\intbl \\cell\\row\n" % i)
    return document(repeat(n, piece))


# --- pictures ---------------------------------------------------------------------------

def pictures(n):
    # N pictures of one pixel, each its own PNG in hex.
    unit = b"{\\pict\\pngblip\\picw1\\pich1 " + TINY_PNG_HEX + b"}"
    return document(repeat(n, lambda i: unit + ends(i, 32)))


def picture_sizes(n):
    # N one-pixel pictures, each shown at its own size up to the widest page.
    return document(repeat(n, lambda i: b"{\\pict\\pngblip\\picw1\\pich1\\picwgoal%d\\pichgoal%d "
                           % (15 + i * 37 % 31680, 15 + i * 53 % 31680) + TINY_PNG_HEX
                           + b"}\\par\n"))


def picture_pixels(n):
    # One picture of N by N pixels, shown at its own size.
    data = png(n, n, 0x60).hex().encode()
    return document(once(b"{\\pict\\pngblip\\picw%d\\pich%d " % (n, n), data, b"}\\par\n"))


# --- links, fields, notes, bookmarks ----------------------------------------------------

def links(n):
    link = (b"{\\field{\\*\\fldinst{HYPERLINK \"https://example.org/page/%d\"}}"
            b"{\\fldrslt{\\ul\\cf3 link %d}}} ")
    return document(repeat(n, lambda i: link % (i, i) + ends(i, 8)))


def fields(n):
    kinds = (b"PAGE", b"DATE \\\\@ \"d MMMM yyyy\"", b"NUMPAGES", b"AUTHOR")
    return document(repeat(n, lambda i: b"{\\field{\\*\\fldinst{%s}}{\\fldrslt{%d}}} "
                           % (kinds[i % 4], i) + ends(i, 8)))


def footnotes(n):
    note = b"x{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Note.}"
    return document(repeat(n, lambda i: note))


def bookmarks(n):
    return document(repeat(n, lambda i: b"{\\*\\bkmkstart mark%d}word%d{\\*\\bkmkend mark%d} "
                           % (i, i, i) + ends(i, 16)))


# --- breaks, long words, long paragraphs ------------------------------------------------

def page_breaks(n):
    return document(repeat(n, lambda i: PARAGRAPH + b"Page %d.\\par\\page\n" % i))


def section_breaks(n):
    section = b"\\sectd\\sbkpage" + PARAGRAPH + b"Section %d.\\par\\sect\n"
    return document(repeat(n, lambda i: section % i))


def long_word(n):
    letters = b"abcdefghijklmnopqrstuvwxyz"
    return document([PARAGRAPH] + list(repeat(n // 26, lambda i: letters))
                    + [letters[:n % 26] + b"\\par\n"])


def long_paragraph(n):
    # One paragraph of N words.
    return document([PARAGRAPH] + list(repeat(n, lambda i: b"word%d " % i)) + [b"\\par\n"])


def format_runs(n):
    # One paragraph of N runs, each in its own format.
    return document([PARAGRAPH] + list(repeat(n, lambda i: b"{\\b%d\\i%d\\fs%d\\cf%d run%d}"
                                              % (i % 2, i // 2 % 2, 16 + i % 16, i % 4, i)))
                    + [b"\\par\n"])


def paragraphs(n):
    return document(repeat(n, lambda i: PARAGRAPH + TEXT + b"\\par\n"))


def line_breaks(n):
    # One paragraph of N lines.
    return document([PARAGRAPH] + list(repeat(n, lambda i: b"line %d\\line " % i)) + [b"\\par\n"])


@dataclass(frozen=True)
class Dimension:
    name: str
    body: Callable[[int], Iterator[bytes]]
    first: int  # the smallest N a growth series starts from
    largest: int  # beyond it a file would ask for more than the machine holds
    what: str


DIMENSIONS = [
    Dimension("fonts-table", fonts_table, 1000, 1 << 22, "N fonts in the font table, none used"),
    Dimension("fonts-used", fonts_used, 125, 1 << 22,
              "N fonts in the font table, faces no machine has, each used once"),
    Dimension("fonts-installed", fonts_installed, 1000, 1 << 22,
              "N fonts in the font table, faces the machine has, each used once"),
    Dimension("fonts-undefined", fonts_undefined, 1000, 1 << 22,
              "N words in font numbers the table lacks"),
    Dimension("colours", colours, 1000, 1 << 22,
              "N colours in the colour table, each a word's text and background colour"),
    Dimension("styles", styles, 1000, 1 << 22, "N styles in the stylesheet, a paragraph of each"),
    Dimension("list-definitions", list_definitions, 250, 1 << 20,
              "N lists of nine levels each, with their overrides, an item in each"),
    Dimension("list-levels", list_levels, 1000, 1 << 20, "one list of N levels, an item at each"),
    Dimension("list-items", list_items, 1000, 1 << 22, "N list items over four lists"),
    Dimension("tab-stops", tab_stops, 125, 1 << 22, "one paragraph of N tab stops, a tab to each"),
    Dimension("tabs", tabs, 250, 1 << 24, "one paragraph of N tabs over 2,000 tab stops"),
    Dimension("tab-paragraphs", tab_paragraphs, 500, 1 << 22,
              "N paragraphs, each with ten tab stops and a tab to each"),
    Dimension("borders", borders, 1000, 1 << 22, "N boxed paragraphs"),
    Dimension("shading", shading, 1000, 1 << 22, "N shaded paragraphs"),
    Dimension("shapes", shapes, 1000, 1 << 22,
              "N lines and rectangles, each anchored to a paragraph of its own"),
    Dimension("character-borders", character_borders, 1000, 1 << 22,
              "N words with a border and shading of their own"),
    Dimension("tables", tables, 250, 1 << 20, "N tables of 3 by 3 cells"),
    Dimension("table-rows", table_rows, 1000, 1 << 22, "one table of N rows of 3 cells"),
    Dimension("table-cells", table_cells, 250, 1 << 20, "one row of N cells"),
    Dimension("table-nesting", table_nesting, 4, 1 << 16, "one table nested N deep"),
    Dimension("nested-tables", nested_tables, 16, 1 << 16, "N tables, each nested 16 deep"),
    Dimension("cell-edges", cell_edges, 1000, 1 << 22,
              "N rows whose cell edges are absurd: negative, past any page, 100,000,000 twips"),
    Dimension("cell-edges-varied", cell_edges_varied, 250, 1 << 22,
              "N rows whose edges all differ, a column of the grid for each"),
    Dimension("cell-borders", cell_borders, 500, 1 << 22,
              "N rows of 3 cells with borders, shading and vertical alignment"),
    Dimension("merged-cells", merged_cells, 16, 1 << 22,
              "one table of N rows, its first column merged down the whole table"),
    Dimension("pictures", pictures, 1000, 1 << 22, "N pictures of one pixel (PNG in hex)"),
    Dimension("picture-sizes", picture_sizes, 250, 1 << 22,
              "N one-pixel pictures, each shown at its own size up to the widest page"),
    Dimension("picture-pixels", picture_pixels, 256, 1 << 14, "one PNG of N by N pixels"),
    Dimension("links", links, 1000, 1 << 22, "N hyperlinks"),
    Dimension("fields", fields, 1000, 1 << 22, "N fields other than links (page, date, ...)"),
    Dimension("footnotes", footnotes, 1000, 1 << 22, "N footnotes"),
    Dimension("bookmarks", bookmarks, 1000, 1 << 22, "N bookmarks, each around a word"),
    Dimension("page-breaks", page_breaks, 1000, 1 << 22, "N pages, a paragraph on each"),
    Dimension("section-breaks", section_breaks, 1000, 1 << 22, "N sections, a paragraph in each"),
    Dimension("long-word", long_word, 1 << 16, 1 << 25, "one word of N letters"),
    Dimension("long-paragraph", long_paragraph, 4000, 1 << 23, "one paragraph of N words"),
    Dimension("format-runs", format_runs, 1000, 1 << 22, "one paragraph of N runs, each formatted"),
    Dimension("paragraphs", paragraphs, 1000, 1 << 22, "N short paragraphs"),
    Dimension("line-breaks", line_breaks, 1000, 1 << 22, "one paragraph of N lines"),
]

BY_NAME = {dimension.name: dimension for dimension in DIMENSIONS}

# The N of each file whose load was measured through the real window before.
MEASURED_SHAPES = {
    "fonts-used": 100_000,
    "footnotes": 500_000,
    "tabs": 1_000_000,
    "nested-tables": 1000,
    "pictures": 200_000,
    "cell-edges": 20_000,
}


def write_document(name, n, path):
    """Writes the document of dimension name with n of its thing to path; returns its size."""
    size = 0
    with open(path, "wb") as f:
        for piece in BY_NAME[name].body(n):
            f.write(piece)
            size += len(piece)
    return size


def main():
    arguments = sys.argv[1:]
    if arguments == ["--list"]:
        for d in DIMENSIONS:
            print(f"{d.name:20} {d.first:>8} {d.largest:>10}  {d.what}")
        return
    if len(arguments) != 3 or arguments[0] not in BY_NAME or not arguments[1].isdigit():
        sys.exit(__doc__.strip())
    write_document(arguments[0], int(arguments[1]), arguments[2])


if __name__ == "__main__":
    main()
