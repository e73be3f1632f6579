#!/usr/bin/env python3
"""Resident memory of the real window over many clicks that alternate a big
document and a small one (Xvfb and openbox), to see whether it creeps.

Usage: bench/click_memory.py [BUILD_DIR] [--clicks N] [--big FILE] [--small FILE]
                             [--env NAME=VALUE]...

BUILD_DIR defaults to build/release; N to 40. Without --big, a formatted
document of about 19 MB is made; without --small, one of the project's
reader cases is used; --env adds to the program's environment (MALLOC_ARENA_MAX=1,
say, to try the allocator's settings). After each click the script waits until
the window is idle (the rich view lays out the rest of a big document as the
event loop idles, which takes longer than the click itself and holds memory
while it runs), so that every figure is read in the same state. Prints, for
each click, the time from the Enter that confirms the dialog to the window's
answer, the whole click's time until the window is idle, the peak resident size
during the click (its idle layout included) and the resident size once idle;
then the figures after the first few clicks beside those at the end, and the
slope of each. Ctrl+C stops the run and prints those of the clicks so far. Run
by hand, never by the suite.
"""

import os
import sys
import tempfile
import time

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
            print(f"{'click':>5} {'file':>5} {'answer':>8} {'whole':>8} {'peak':>9} {'after':>9}")
            for click in range(1, clicks + 1):
                path, name = (big, "big") if click % 2 else (small, "small")
                began = time.monotonic()
                seconds, _, outcome = window.run(path)
                if not outcome.startswith("shown"):
                    sys.exit(f"click {click}: {outcome}")
                wait_until_idle(window.app.pid)
                whole = time.monotonic() - began
                peak, after = window._peak(), window._rss()
                figures.append((name, peak, after))
                print(f"{click:>5} {name:>5} {seconds:>7.2f}s {whole:>7.2f}s {peak:>6.0f} MB "
                      f"{after:>6.0f} MB", flush=True)
        except KeyboardInterrupt:
            print(f"stopped after {len(figures)} clicks")
        finally:
            window.close()

    if not figures:
        return

    def summary(name, index):
        values = [f[index] for f in figures if f[0] == name]
        if not values:
            return "none"
        early, late = values[min(2, len(values) - 1)], values[-1]
        return (f"{early:.0f} MB -> {late:.0f} MB ({(late - early) / early * 100:+.1f} %), "
                f"{slope(values[2:]) * 100:+.2f} MB per 100 of them")
    print()
    print("from the 3rd to the last of each kind, and the least-squares slope from the 3rd on:")
    print(f"  resident after a small one: {summary('small', 2)}")
    print(f"  resident after a big one:   {summary('big', 2)}")
    print(f"  peak during a big one:      {summary('big', 1)}")


def cpu_ticks(pid):
    """The process's user and system time so far, in clock ticks."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wait_until_idle(pid, quiet_polls=3, poll=0.1):
    """Returns once the process has used at most a tick of processor time in each of
    quiet_polls polls in a row (a text cursor's blink costs less)."""
    last, quiet = cpu_ticks(pid), 0
    while quiet < quiet_polls:
        time.sleep(poll)
        now = cpu_ticks(pid)
        quiet = quiet + 1 if now - last <= 1 else 0
        last = now


def slope(values):
    """Least-squares change of values per item, 0 for fewer than two."""
    n = len(values)
    if n < 2:
        return 0.0
    mean_x, mean_y = (n - 1) / 2, sum(values) / n
    spread = sum((x - mean_x) ** 2 for x in range(n))
    return sum((x - mean_x) * (y - mean_y) for x, y in enumerate(values)) / spread

if __name__ == "__main__":
    main()
