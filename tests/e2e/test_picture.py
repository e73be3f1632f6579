"""A picture in a document shows in the rich-text view of the real program.

Usage: test_picture.py PROGRAM [unittest options]
"""

import os
import struct
import sys
import unittest
import zlib

from xsession import BUTTON1, START_TIMEOUT, Session, wait_for

PROGRAM = None

# RichEdit1's place in the client area, and the picture's colour and shown size.
RICHEDIT1_LEFT, RICHEDIT1_TOP = 8, 72
COLOUR = (0, 160, 80)
SHOWN_PIXELS = 100  # \picwgoal1500 and \pichgoal1500, at 96 pixels per inch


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
    def test_a_solid_png_shows_its_colour_in_the_rich_view(self):
        with Session() as x:
            env = x.empty_home()
            path = os.path.join(x.scratch, "picture.rtf")
            with open(path, "wb") as f:
                f.write(document())
            app = x.start(PROGRAM, env)
            window = app.window("Form1", START_TIMEOUT)
            x.wait_active(window, "the main window")
            x.click(window, *BUTTON1)
            dialog = app.window("Ouvrir")
            x.wait_active(dialog, "the file dialog")
            x.type_text(path)
            x.key("Return")
            app.wait_gone(dialog, "the file dialog")

            left, top = x.client_origin(window)
            # The middle of the picture, inside the view's frame and its document margin.
            middle = (left + RICHEDIT1_LEFT + 4 + SHOWN_PIXELS // 2,
                      top + RICHEDIT1_TOP + 4 + SHOWN_PIXELS // 2)
            shot = os.path.join(x.scratch, "shot.ppm")

            def coloured():
                x.screenshot(shot)
                width, _, pixels = read_ppm(shot)
                seen = set()
                for dx in range(-30, 31, 10):
                    for dy in range(-30, 31, 10):
                        at = ((middle[1] + dy) * width + middle[0] + dx) * 3
                        seen.add(tuple(pixels[at:at + 3]))
                return seen == {COLOUR}
            wait_for(f"the picture's colour {COLOUR} around {middle}", coloured)
            x.close_with_alt_f4(window)
            self.assertEqual(app.wait_exit(), 0, app.log())


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
