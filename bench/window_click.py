#!/usr/bin/env python3
"""The click in the real window (Xvfb and openbox) as a person makes it: Button1, the
file's path typed into the dialog, Enter. Each file is timed from the Enter to the
window's next answer (a request for the clipboard, which the program answers from its
event loop only), with the program's peak resident size during the load and what the
click ended in: "shown", or the error box's message.

Usage: bench/window_click.py [--build DIR] [--timeout S] [--settle S] [--long-lines] [--plain]
                             [FILE...]

DIR defaults to build/release, --timeout (the longest wait for an answer) to 300 seconds.
--settle waits that many seconds after the answer before the peak is read, for the part of
the rich view's layout that runs as the event loop idles.
--long-lines adds the files of one long line that the end-to-end tests open, made in a
temporary folder. --plain prints one line "SECONDS PEAK_MB OUTCOME" for each file, for
other scripts to read; else a table. Run by hand, never by the suite.
"""

import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from answering import hold_clipboard, open_through_dialog  # noqa: E402
from test_long_lines import fixtures  # noqa: E402
from xsession import Failure, Session  # noqa: E402

MB = 1 << 20


def status_megabytes(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    return None


class Window:
    """The real program, started afresh for each file, so that each peak is that of one
    document and no other."""

    def __init__(self, program, timeout, settle=0.0):
        self.program = program
        self.timeout = timeout
        self.settle = settle
        self.session = None

    def close(self):
        if self.session:
            self.session.close()
            self.session = None

    def _start(self):
        self.close()
        self.session = Session()
        self.app, self.window = self.session.start_main_window(self.program,
                                                               self.session.empty_home())
        # Nothing else takes the clipboard afterwards: the program keeps it.
        hold_clipboard(self.session, self.window)

    def run(self, path):
        """(seconds, peak MB, outcome) of the click that opens path."""
        self._start()
        x = self.session
        with open(f"/proc/{self.app.pid}/clear_refs", "w") as f:
            f.write("5")  # the peak resident size starts again from here
        try:
            seconds = open_through_dialog(x, self.app, self.window, path, self.timeout)
        except Failure as failure:
            ended = not self.app.alive()
            peak = None if ended else status_megabytes(self.app.pid, "VmHWM")
            self.close()
            return self.timeout, peak, "program ended" if ended else str(failure)
        peak = status_megabytes(self.app.pid, "VmHWM")
        if self.settle:
            # The rich view lays out the rest of the document as the event loop idles.
            time.sleep(self.settle)
            peak = status_megabytes(self.app.pid, "VmHWM")
        boxes = x.windows(self.app.pid, "Rtfprism")
        outcome = "shown"
        if boxes:
            x.wait_active(boxes[0], "the error box")
            message = " ".join(x.copy_text().split())
            outcome = "message: " + message if message else "error box"
        self.close()
        return seconds, peak, outcome


def main():
    arguments = sys.argv[1:]
    build, timeout, settle, long_lines, plain, files = "build/release", 300.0, 0.0, False, False, []
    while arguments:
        argument = arguments.pop(0)
        if argument == "--build":
            build = arguments.pop(0)
        elif argument == "--timeout":
            timeout = float(arguments.pop(0))
        elif argument == "--settle":
            settle = float(arguments.pop(0))
        elif argument == "--long-lines":
            long_lines = True
        elif argument == "--plain":
            plain = True
        elif argument.startswith("-"):
            sys.exit(__doc__.strip())
        else:
            files.append((os.path.basename(argument), os.path.abspath(argument)))
    program = os.path.join(os.path.abspath(build), "ui", "rtfprism")

    with tempfile.TemporaryDirectory(prefix="rtfprism-click-") as folder:
        if long_lines:
            for number, (name, data, _) in enumerate(fixtures()):
                path = os.path.join(folder, f"long-line-{number}.rtf")
                with open(path, "wb") as f:
                    f.write(data)
                files.append((name, path))
        window = Window(program, timeout, settle)
        rows = []
        try:
            for name, path in files:
                seconds, peak, outcome = window.run(path)
                size = os.path.getsize(path)
                rows.append((name, size, seconds, peak, outcome))
                if plain:
                    print(f"{seconds:.2f} {'-' if peak is None else f'{peak:.0f}'} {outcome}",
                          flush=True)
        finally:
            window.close()
    if plain:
        return
    print("| file | size | Enter to answer | peak resident | peak / size | outcome |")
    print("|---|---:|---:|---:|---:|---|")
    for name, size, seconds, peak, outcome in rows:
        shown_size = f"{size / MB:,.1f} MB" if size >= MB else f"{size:,} B"
        shown_peak = "-" if peak is None else f"{peak:,.0f} MB"
        # An empty file has no ratio.
        ratio = "-" if peak is None or size == 0 else f"{peak * MB / size:.1f}"
        print(f"| {name} | {shown_size} | {seconds:.2f} s | {shown_peak} | {ratio} | {outcome} |")


if __name__ == "__main__":
    main()
