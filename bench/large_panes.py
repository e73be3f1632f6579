#!/usr/bin/env python3
"""The click on the large documents that the panes are sized for, step by step: a document
of photos (pictures whose hex data runs in lines of 128 digits, as a word processor writes
them) and word-processor documents from wordprocessor_document.py, each followed in the same
process by a small document, whose line shows whether the large one's memory was given back
(the resident size after it, beside the one after the first small document).

Usage: bench/large_panes.py [--build DIR] [--folder DIR] [--photos MB] [--documents MB,...]

DIR defaults to build/release; the documents are made in a temporary folder unless --folder
names one (where they are kept, and made again only when missing). Run by hand, never by the
suite: it takes about a minute and several gigabytes of memory.
"""

import argparse
import os
import random
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
HEX_LINE = 128


def noise_png(rng, width, height):
    """A PNG of noise, which no compression makes smaller: the size of a photo's data."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    row = width * 3
    raw = b"".join(b"\0" + rng.randbytes(row) for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 0)) + chunk(b"IEND", b""))


def write_photos(path, megabytes, photos=40):
    """An RTF document of `photos` pictures, a caption before each, at least `megabytes`
    (10^6 bytes) in all."""
    rng = random.Random(7)
    side = int((megabytes * 1e6 / photos / 2 / 3) ** 0.5) + 1
    with open(path, "w", newline="") as f:
        f.write("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n")
        for n in range(photos):
            data = noise_png(rng, side, side).hex()
            f.write(f"{{\\pard Photo {n + 1}\\par}}\n{{\\pard{{\\*\\shppict{{\\pict\\pngblip"
                    f"\\picw{side}\\pich{side}\\picwgoal4000\\pichgoal4000\n")
            for start in range(0, len(data), HEX_LINE):
                f.write(data[start:start + HEX_LINE] + "\n")
            f.write("}}\\par}\n")
        f.write("}\n")


def made(path, writer):
    if not os.path.exists(path):
        writer(path)
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build", "release"))
    parser.add_argument("--folder")
    parser.add_argument("--photos", type=int, default=174)
    parser.add_argument("--documents", default="194,19")
    args = parser.parse_args()
    program = os.path.join(args.build, "bench", "click_steps_benchmark")
    with tempfile.TemporaryDirectory() as temporary:
        folder = args.folder or temporary
        os.makedirs(folder, exist_ok=True)

        def document(megabytes):
            return made(os.path.join(folder, f"document_{megabytes}mb.rtf"), lambda path:
                        subprocess.run([sys.executable, os.path.join(HERE, "wordprocessor_document.py"),
                                        str(megabytes), path], check=True))
        small = document(1)
        large = [made(os.path.join(folder, f"photos_{args.photos}mb.rtf"),
                      lambda path: write_photos(path, args.photos))]
        large += [document(int(mb)) for mb in args.documents.split(",") if mb]
        for path in large:
            # Each large document in a process of its own, so that each peak is its own.
            # The word-processor documents' pictures are not images: the image reader's
            # complaints about them go to /dev/null.
            subprocess.run([program, small, path, small], check=True, stderr=subprocess.DEVNULL,
                           env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))


if __name__ == "__main__":
    main()
