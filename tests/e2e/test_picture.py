"""What a document draws shows in the rich-text view of the real program: a picture, and a
paragraph's shading across the view's width.

Usage: test_picture.py PROGRAM [unittest options]
"""

import os
import struct
import sys
import unittest
import zlib

from answering import choose_file
from xsession import Session, wait_for

PROGRAM = None

# RichEdit1's place in the client area, and the picture's colour and shown size.
RICHEDIT1_LEFT, RICHEDIT1_TOP = 8, 72
COLOUR = (0, 160, 80)
SHOWN_PIXELS = 100  # \picwgoal1500 and \pichgoal1500, at 96 pixels per inch
SHADING = (200, 40, 40)


def solid_png(width, height, colour):
    """A PNG of one colour, written with the standard library alone."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    row = b"\x00" + bytes(colour) * width
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * height))
            + chunk(b"IEND", b""))


def document():
    data = solid_png(10, 10, COLOUR).hex()
    return ("{\\rtf1\\ansi{\\pict\\pngblip\\picw10\\pich10\\picwgoal1500\\pichgoal1500\n"
            + data + "}\\par After the picture.}").encode("ascii")


def shaded_document():
    """Three empty lines of 36 points in a paragraph shaded in a solid colour."""
    red, green, blue = SHADING
    return ("{\\rtf1\\ansi{\\colortbl;\\red%d\\green%d\\blue%d;}\\pard\\cbpat1\\fs72 \\line\\line\\par"
            "\\pard\\fs24 After the shading.}" % (red, green, blue)).encode("ascii")


def read_ppm(path):
    """(width, height, pixels) of a binary PPM, pixels as 8-bit RGB bytes row by row."""
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    assert fields[0] == b"P6" and fields[3] in (b"255", b"65535"), fields
    pixels = data[at + 1:]
    if fields[3] == b"65535":
        pixels = pixels[::2]  # the high byte of each 16-bit sample
    return int(fields[1]), int(fields[2]), pixels


class Picture(unittest.TestCase):
    def shows(self, document, colour, points):
        """Opens the document through the button and waits until each of `points` (offsets
        from the view's document area) shows `colour`."""
        with Session() as x:
            env = x.empty_home()
            path = os.path.join(x.scratch, "document.rtf")
            with open(path, "wb") as f:
                f.write(document)
            app, window = x.start_main_window(PROGRAM, env)
            choose_file(x, app, window, path)

            left, top = x.client_origin(window)
            # Inside the view's frame and its document margin.
            origin = (left + RICHEDIT1_LEFT + 4, top + RICHEDIT1_TOP + 4)
            shot = os.path.join(x.scratch, "shot.ppm")

            def coloured():
                x.screenshot(shot)
                width, _, pixels = read_ppm(shot)
                seen = set()
                for dx, dy in points:
                    at = ((origin[1] + dy) * width + origin[0] + dx) * 3
                    seen.add(tuple(pixels[at:at + 3]))
                return seen == {colour}
            wait_for(f"the colour {colour} at {points} from {origin}", coloured)
            x.close_with_alt_f4(window)
            self.assertEqual(app.wait_exit(), 0, app.log())

    def test_a_solid_png_shows_its_colour_in_the_rich_view(self):
        middle = SHOWN_PIXELS // 2
        self.shows(document(), COLOUR, [(middle + dx, middle + dy)
                                        for dx in range(-30, 31, 10)
                                        for dy in range(-30, 31, 10)])

    def test_a_shaded_paragraph_shows_its_colour_across_the_view(self):
        # From the view's left edge to past the middle of its width (393 pixels, less its
        # frame and scroll bar), down the paragraph's three lines.
        self.shows(shaded_document(), SHADING, [(dx, dy)
                                                for dx in range(4, 345, 20)
                                                for dy in range(10, 101, 30)])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
