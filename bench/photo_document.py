#!/usr/bin/env python3
"""A report with photographs, as a word processor saves one: a few paragraphs around each
photo, each photo a JPEG of WIDTH x HEIGHT pixels (about 2 MB of noisy colour at the
default size) shown 3 inches wide, its bytes in lines of 128 hex digits. The same bytes
every time. The JPEGs are made by ImageMagick's convert (Debian's imagemagick package).

Usage: bench/photo_document.py N OUTPUT.rtf [--width 3000] [--height 2000]
"""
import argparse
import os
import subprocess
import sys
import tempfile

SHOWN_WIDTH_TWIPS = 3 * 1440
HEX_LINE = 128


def photo(seed, width, height, folder):
    """A JPEG of colour noise, smooth enough to compress as a photograph does."""
    path = os.path.join(folder, "photo%d.jpg" % seed)
    try:
        subprocess.run(["convert", "-seed", str(seed), "-size",
                        "%dx%d" % (max(1, width // 5), max(1, height // 5)),
                        "xc:rgb(128,110,100)", "+noise", "Random",
                        "-resize", "%dx%d!" % (width, height),
                        "-attenuate", "0.4", "+noise", "Gaussian", "-quality", "85",
                        "-strip", path], check=True)
    except (OSError, subprocess.CalledProcessError) as error:
        sys.exit("convert could not make a JPEG (apt-get install -y imagemagick): %s" % error)
    with open(path, "rb") as file:
        return file.read()


def picture_group(jpeg, width, height):
    shown_height = SHOWN_WIDTH_TWIPS * height // width
    hex_digits = jpeg.hex()
    lines = [hex_digits[at:at + HEX_LINE] for at in range(0, len(hex_digits), HEX_LINE)]
    return ("{\\*\\shppict{\\pict\\jpegblip\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d\n"
            % (width, height, SHOWN_WIDTH_TWIPS, shown_height)
            + "\n".join(lines) + "\n}}")


def main():
    parser = argparse.ArgumentParser(usage=__doc__.strip().splitlines()[-1])
    parser.add_argument("count", type=int)
    parser.add_argument("output")
    parser.add_argument("--width", type=int, default=3000)
    parser.add_argument("--height", type=int, default=2000)
    arguments = parser.parse_args()
    head = (r"{\rtf1\ansi\ansicpg1252\deff0\deflang1036"
            r"{\fonttbl{\f0\froman\fcharset0\fprq2 Times New Roman;}"
            r"{\f1\fswiss\fcharset0\fprq2 Arial;}}"
            r"{\colortbl;\red0\green0\blue0;\red0\green96\blue160;}"
            r"{\info{\title Site visit}{\author bench}}"
            r"\paperw11906\paperh16838\margl1417\margr1417\viewkind4\uc1" "\n"
            r"\pard\sb240\sa120\b\f1\fs32 Site visit report\par" "\n")
    with tempfile.TemporaryDirectory() as folder, open(arguments.output, "w",
                                                       encoding="ascii", newline="\r\n") as out:
        out.write(head)
        for number in range(1, arguments.count + 1):
            jpeg = photo(number, arguments.width, arguments.height, folder)
            out.write(r"\pard\sa120\b0\f0\fs24 Photo %d shows the north wall from the yard, "
                      r"taken in the morning light; the crack runs from the window down to "
                      r"the ground.\par" "\n" % number)
            out.write(r"\pard\qc " + picture_group(jpeg, arguments.width, arguments.height)
                      + r"\par" "\n")
            out.write(r"\pard\qc\i\fs20 Figure %d.\i0\par" "\n" % number)
        out.write("}\n")


if __name__ == "__main__":
    main()
