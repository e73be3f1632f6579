#!/usr/bin/env python3
"""Hostile files through `rtfstrip --view` and through a click in the real
window (Xvfb and openbox), with the time and the peak memory of each.

Usage: bench/hostile_limits.py [BUILD_DIR] [--no-window] [--only NAME,...] [--timeout S]

BUILD_DIR defaults to build/release. The files are made in a temporary folder
(about 1.3 GB) and removed afterwards. Each run is bounded: TIMEOUT seconds
(default 300) and an address-space limit of LIMIT_GB (6 GB) so that a file
that asks for more ends in the system's message, not in the machine's swap.
A file ends "shown" (the window answers the next click), with a message (the
error box's text, or rtfstrip's), or as "no answer" within the time.
Prints a table; run by hand, never by the suite.
"""

import os
import random
import resource
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from xsession import BUTTON1, START_TIMEOUT, Failure, Session, wait_for  # noqa: E402

LIMIT_GB = 6
MB = 1 << 20


def png_claiming(width, height):
    """A small PNG whose header declares width x height pixels."""
    def chunk(kind, data):
        body = kind + data
        return len(data).to_bytes(4, "big") + body + zlib.crc32(body).to_bytes(4, "big")
    header = width.to_bytes(4, "big") + height.to_bytes(4, "big") + b"\x08\x02\x00\x00\x00"
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"\0" * 4096)) + chunk(b"IEND", b""))


def write_repeated(path, head, unit, total, tail):
    """head, then unit repeated to about total bytes, then tail, written in pieces."""
    block = unit * max(1, (4 * MB) // len(unit))
    with open(path, "wb") as f:
        f.write(head)
        written = 0
        while written + len(block) <= total:
            f.write(block)
            written += len(block)
        f.write(unit * ((total - written) // len(unit)))
        f.write(tail)


def make_files(folder):
    """(name, path) of each hostile file, made in folder."""
    files = []

    def add(name, data=None, writer=None):
        path = os.path.join(folder, name + ".rtf")
        if writer:
            writer(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
        files.append((name, path))

    add("1,000,000 nested opening braces", b"{\\rtf1 a" + b"{" * 1_000_000 + b"z")
    add("100 MB of {} pairs",
        writer=lambda p: write_repeated(p, b"{\\rtf1 ", b"{}", 100 * MB, b"}"))
    add("\\bin of 2,147,483,647 bytes in a small file",
        b"{\\rtf1 before\\bin2147483647 " + b"x" * 1000 + b" after}")
    add("\\u, \\fs, \\cf with 20-digit parameters",
        b"{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}a\\u12345678901234567890 b"
        b"\\fs99999999999999999999 c\\cf99999999999999999999 d"
        b"\\u-99999999999999999999 e}")
    add("a control word of 10 million letters", b"{\\rtf1 a\\" + b"q" * 10_000_000 + b" z}")
    add("a font table of a million entries",
        b"{\\rtf1{\\fonttbl" + b"".join(b"{\\f%d\\fswiss Arial %d;}" % (i, i)
                                        for i in range(1_000_000)) + b"}\\f999999 text}")
    add("a colour index far past its table",
        b"{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf2000000000 a\\cb99999 b"
        b"\\highlight77777 c\\chcbpat123456 d}")
    add("a picture of 100,000 by 100,000 pixels",
        b"{\\rtf1 a{\\pict\\pngblip\\picw100000\\pich100000\\picwgoal1500000\\pichgoal1500000 "
        + png_claiming(100_000, 100_000).hex().encode() + b"}b}")
    line = b"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod.\\par\n"
    add("1 GB of ordinary text",
        writer=lambda p: write_repeated(p, b"{\\rtf1\\ansi ", line, 1024 * MB, b"}"))
    add("every byte value repeated",
        writer=lambda p: write_repeated(p, b"{\\rtf1 ", bytes(range(256)), 16 * MB, b"}"))

    def random_bytes(path):
        generator = random.Random(12)
        with open(path, "wb") as f:
            f.write(b"{\\rtf1 ")
            for _ in range(100):
                f.write(generator.randbytes(MB))
    add("100 MB of random bytes after {\\rtf1", writer=random_bytes)
    add("a million nested fields",
        b"{\\rtf1 " + b"{\\field{\\*\\fldinst PAGE}{\\fldrslt " * 1_000_000 + b"x"
        + b"}}" * 1_000_000 + b"}")
    add("tables nested a million deep",
        b"{\\rtf1 " + b"".join(b"\\pard\\intbl\\itap%d c\\nestcell" % depth
                               for depth in range(1, 1_000_001))
        + b"{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}\\cell\\row\\pard end}")
    # Found by fuzzing the view's layout: text that runs past 2^23 pixels, and deep tables,
    # whose layout grows with each level.
    add("450,000 short paragraphs, 8.5 million pixels tall",
        b"{\\rtf1\\pard " + b"x\\par\n" * 450_000 + b"}")
    deep = b"".join(b"\\pard\\intbl\\itap%d x" % level for level in range(1, 17))
    deep += b"".join(b"\\nestcell{\\*\\nesttableprops\\trowd\\cellx900\\nestrow}"
                     b"\\pard\\intbl\\itap%d " % (level - 1) for level in range(16, 1, -1))
    deep += b"\\cell\\trowd\\cellx1000\\row\\pard\\par\n"
    add("100 tables nested 16 deep", b"{\\rtf1 " + deep * 100 + b"end}")
    return files


def limited():
    limit = LIMIT_GB << 30
    resource.setrlimit(resource.RLIMIT_AS, (limit, limit))


def run_rtfstrip(rtfstrip, path, timeout):
    """(seconds, peak MB, outcome) of rtfstrip --view on path."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        start = time.monotonic()
        process = subprocess.Popen([rtfstrip, "--view", path], stdin=subprocess.DEVNULL,
                                   stdout=out, stderr=err, preexec_fn=limited)
        # wait4 gives this one child's peak resident size.
        while True:
            pid, status, usage = os.wait4(process.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() - start > timeout:
                process.kill()
                os.wait4(process.pid, 0)
                return timeout, None, f"no answer in {timeout} s"
            time.sleep(0.01)
        seconds = time.monotonic() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        size = out.tell()
        err.seek(0)
        message = err.read().decode("utf-8", "replace").strip().splitlines()
    if process.returncode == 0:
        outcome = f"shown ({size:,} bytes of text)"
    else:
        outcome = f"exit {process.returncode}: " + (message[-1] if message else "")
    return seconds, usage.ru_maxrss / 1024, outcome


class Window:
    """The real program, kept running across files while it answers."""

    def __init__(self, program, timeout, extra_env=None):
        self.program = program
        self.timeout = timeout
        self.extra_env = extra_env or {}
        self.session = None

    def _start(self):
        self.close()
        self.session = Session()
        env = self.session.empty_home()
        env.update(self.extra_env)
        limit = ["prlimit", f"--as={LIMIT_GB << 30}", "--"]
        self.app, self.window = self.session.start_main_window(self.program, env, wrapper=limit)

    def close(self):
        if self.session:
            self.session.close()
            self.session = None

    def _dialog(self, timeout):
        x = self.session
        x.click(self.window, *BUTTON1)
        return self.app.window("Ouvrir", timeout)

    def run(self, path):
        """(seconds, peak MB, outcome) of a click that opens path."""
        if self.session is None or not self.app.alive():
            self._start()
        x = self.session
        with open(f"/proc/{self.app.pid}/clear_refs", "w") as f:
            f.write("5")  # peak resident size starts again from here
        dialog = self._dialog(START_TIMEOUT)
        x.wait_active(dialog, "the file dialog")
        x.key("ctrl+a")
        x.type_text(path)
        start = time.monotonic()
        x.key("Return")
        # A click taken while the dialog is still up goes to the dialog's own loop
        # and is lost: the click waits until the dialog is gone. Queued then, it is
        # taken once the window answers again; an error box, modal, comes first when
        # the load failed.
        try:
            self.app.wait_gone(dialog, "the file dialog", self.timeout)
        except Failure:
            seconds, peak = self.timeout, self._peak()
            self.close()
            return seconds, peak, f"no answer in {self.timeout} s"
        x.click(self.window, *BUTTON1)

        def answer():
            if not self.app.alive():
                return ("ended", None)
            for title in ["Ouvrir", "Rtfprism"]:
                ids = x.windows(self.app.pid, title)
                if ids:
                    return (title, ids[0])
            return None
        try:
            kind, window = wait_for("an answer", answer, self.timeout)
        except Failure:
            seconds, peak = self.timeout, self._peak()
            self.close()
            return seconds, peak, f"no answer in {self.timeout} s"
        seconds = time.monotonic() - start
        if kind == "ended":
            code = self.app.process.poll()
            self.close()
            return seconds, None, f"program ended (code {code})"
        peak = self._peak()
        if kind == "Rtfprism":
            x.activate(window)
            message = x.copy_text() or "(error box)"
            x.key("Return")
            self.app.wait_gone(window, "the error box")
            outcome = "message: " + " ".join(message.split())
            dialog = self._dialog(self.timeout)  # and it answers afterwards
        else:
            outcome = "shown"
            dialog = window
        x.wait_active(dialog, "the file dialog")
        x.key("Escape")
        self.app.wait_gone(dialog, "the file dialog")
        self.resident_after = self._rss()
        return seconds, peak, outcome + f", {self.resident_after:.0f} MB resident after"

    def _status(self, field):
        with open(f"/proc/{self.app.pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1]) / 1024
        return None

    def _peak(self):
        try:
            return self._status("VmHWM")
        except OSError:
            return None

    def _rss(self):
        return self._status("VmRSS")


def main():
    arguments = sys.argv[1:]
    window = "--no-window" not in arguments
    timeout = 300
    only = None
    positional = []
    i = 0
    while i < len(arguments):
        if arguments[i] == "--timeout":
            timeout = int(arguments[i + 1])
            i += 1
        elif arguments[i] == "--only":
            only = arguments[i + 1].split(",")
            i += 1
        elif arguments[i] != "--no-window":
            positional.append(arguments[i])
        i += 1
    build = os.path.abspath(positional[0] if positional else "build/release")
    rtfstrip = os.path.join(build, "tools", "rtfstrip", "rtfstrip")
    program = os.path.join(build, "ui", "rtfprism")

    with tempfile.TemporaryDirectory(prefix="rtfprism-hostile-") as folder:
        files = [(name, path) for name, path in make_files(folder)
                 if not only or any(word in name for word in only)]
        rows = []
        viewer = Window(program, timeout) if window else None
        try:
            for name, path in files:
                size = os.path.getsize(path)
                for label, run in [("rtfstrip --view", lambda: run_rtfstrip(rtfstrip, path, timeout)),
                                   ("window click", viewer and (lambda: viewer.run(path)))]:
                    if run is None:
                        continue
                    seconds, peak, outcome = run()
                    rows.append((name, size, label, seconds, peak, outcome))
                    print(f"{name} | {label} | {seconds:.2f} s | "
                          f"{'-' if peak is None else f'{peak:.0f} MB'} | {outcome}", flush=True)
        finally:
            if viewer:
                viewer.close()

    print()
    print(f"| file | size | path | time | peak resident | outcome |")
    print(f"|---|---:|---|---:|---:|---|")
    for name, size, label, seconds, peak, outcome in rows:
        shown_size = f"{size / MB:,.1f} MB" if size >= MB else f"{size:,} B"
        shown_peak = "-" if peak is None else f"{peak:,.0f} MB"
        print(f"| {name} | {shown_size} | {label} | {seconds:.2f} s | {shown_peak} | {outcome} |")


if __name__ == "__main__":
    main()
