#!/usr/bin/env python3
"""Resident memory of the real window over many clicks that alternate a big
document and a small one (Xvfb and openbox), to see whether it creeps.

Usage: bench/click_memory.py [BUILD_DIR] [--clicks N] [--big FILE] [--small FILE]
                             [--env NAME=VALUE]...

BUILD_DIR defaults to build/release; N to 40. Without --big, a formatted
document of about 19 MB is made; without --small, one of the project's
reader cases is used; --env adds to the program's environment (MALLOC_ARENA_MAX=1,
say, to try the allocator's settings). Prints, for each click, its time, the peak resident size
during it and the resident size after it; then the figures after the first
few clicks beside those at the end. Run by hand, never by the suite.
"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hostile_limits import Window  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def formatted_document(path, size):
    """Paragraphs with fonts, colours, bold and italic runs, to about size bytes."""
    head = (b"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}{\\f2 Courier New;}}"
            b"{\\colortbl;\\red200\\green0\\blue0;\\red0\\green120\\blue0;}\n")
    paragraph = (b"\\pard\\fi360\\sa120 \\f0 Plain words, then {\\b bold}, {\\i italic}, "
                 b"{\\cf1 red \\f1 serif} and {\\cf2\\f2\\fs18 green mono}: caf\\'e9 "
                 b"\\u8364? euros.\\par\n")
    with open(path, "wb") as f:
        f.write(head)
        f.write(paragraph * ((size - len(head)) // len(paragraph)))
        f.write(b"}")


def main():
    arguments = sys.argv[1:]
    options = {"--clicks": "40", "--big": None, "--small": None}
    positional = []
    extra_env = {}
    while arguments:
        argument = arguments.pop(0)
        if argument == "--env":
            name, _, value = arguments.pop(0).partition("=")
            extra_env[name] = value
        elif argument in options:
            options[argument] = arguments.pop(0)
        else:
            positional.append(argument)
    build = os.path.abspath(positional[0] if positional else "build/release")
    clicks = int(options["--clicks"])
    small = options["--small"] or os.path.join(ROOT, "tests", "rtf", "cases", "word.rtf")

    with tempfile.TemporaryDirectory(prefix="rtfprism-clicks-") as folder:
        big = options["--big"]
        if not big:
            big = os.path.join(folder, "big.rtf")
            formatted_document(big, 19 << 20)
        window = Window(os.path.join(build, "ui", "rtfprism"), 300, extra_env)
        figures = []
        try:
            print(f"{'click':>5} {'file':>5} {'time':>8} {'peak':>9} {'after':>9}")
            for click in range(1, clicks + 1):
                path, name = (big, "big") if click % 2 else (small, "small")
                seconds, peak, outcome = window.run(path)
                if not outcome.startswith("shown"):
                    sys.exit(f"click {click}: {outcome}")
                figures.append((name, peak, window.resident_after))
                print(f"{click:>5} {name:>5} {seconds:>7.2f}s {peak:>6.0f} MB "
                      f"{window.resident_after:>6.0f} MB", flush=True)
        finally:
            window.close()

    def summary(name, index):
        values = [f[index] for f in figures if f[0] == name]
        early, late = values[min(2, len(values) - 1)], values[-1]
        return f"{early:.0f} MB -> {late:.0f} MB ({(late - early) / early * 100:+.1f} %)"
    print()
    print("from the 3rd to the last of each kind:")
    print(f"  resident after a small one: {summary('small', 2)}")
    print(f"  resident after a big one:   {summary('big', 2)}")
    print(f"  peak during a big one:      {summary('big', 1)}")


if __name__ == "__main__":
    main()
