#!/usr/bin/env python3
"""The window's load time and peak memory as one dimension of a document grows: for each
dimension of bench/dimension_documents.py (or those named), N doubles from the
dimension's first N until the file would pass --max-mb, a run takes more than
--time-bound seconds or stalls, or N passes the dimension's largest. Each document is made
in a temporary folder and opened (a) offscreen by click_steps_benchmark, a process of its
own for each file, and (b) with --window, through the real window (Xvfb and openbox) by
bench/window_click.py.

Usage: bench/dimension_load.py [--build DIR] [--timeout S] [--time-bound S] [--max-mb M]
                               [--window] [--window-timeout S] [--measured] [--n N,...]
                               [DIMENSION...]

DIR defaults to build/release; --timeout (default 20) bounds each offscreen run and
--window-timeout (default the same) each window run; --time-bound defaults to half the
timeout, --max-mb to 32. --measured opens only the six files whose load was measured
through the window before, at their N (with --window, through the window as well);
--n gives the N to open instead of the doubling. Run by hand, never by the suite.
"""

# What the figures mean. "seconds" is the click's time in the window: offscreen, the sum
# of click_steps_benchmark's steps, from loading RichEdit1 to the window painted; through
# the window, from the Enter in the file dialog to the window's next answer. "peak MB" is
# the process's peak resident size, that of a window with a tiny document (about 30 MB)
# included. "x" after a figure is its ratio to the row above, N having doubled: about 2x
# is a cost linear in N, about 4x quadratic; figures of a few milliseconds are noise.
# "peak / size" is the peak memory over the file's size. "over T s" is a run stopped at
# its timeout, "ended" a process that ended without its figures (a crash or the memory
# limit). "whole s" is offscreen till the rich view holds the whole of a long document, which
# it builds from the event loop once the click has shown its first part (the peak includes
# that build). "slowest step" is the step of the click offscreen that took the most time, with
# its share of the whole, or the step a stall stopped in.

import os
import resource
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from dimension_documents import BY_NAME, DIMENSIONS, MEASURED_SHAPES, write_document  # noqa: E402

MB = 1 << 20
# A document that asks for more ends in the system's message, not in the machine's swap.
LIMIT_GB = 6


def limited():
    limit = LIMIT_GB << 30
    resource.setrlimit(resource.RLIMIT_AS, (limit, limit))


# The click's steps in the order click_steps_benchmark takes them.
STEPS = ("RichEdit1 load", "Memo1 load", "RichEdit1 text", "converter", "Memo2 text",
         "event loop and painting")


class Run:
    """One opening of one file: seconds, peak MB (None when unknown), outcome, and the step
    that took the most time (or that a stall stopped in)."""

    def __init__(self, seconds, peak, outcome, step="", whole=None):
        self.seconds, self.peak, self.outcome, self.step = seconds, peak, outcome, step
        # Till the rich view holds the whole of a long document, built as the window answers.
        self.whole = whole if whole is not None else seconds

    @property
    def stalled(self):
        return self.outcome.startswith("over ")


def steps(output):
    """(name, seconds) of each step that click_steps_benchmark printed."""
    found = []
    for line in output.splitlines():
        for name in STEPS:
            if line.strip().startswith(name + " "):
                found.append((name, float(line.strip()[len(name):].split()[0])))
    return found


def offscreen(build, path, timeout):
    """The click's steps offscreen, read from click_steps_benchmark's "total" line."""
    # Line-buffered, so that a stall's output says which step it stopped in.
    command = ["stdbuf", "-oL", os.path.join(build, "bench", "click_steps_benchmark"), path]
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    try:
        done = subprocess.run(command, capture_output=True, text=True, timeout=timeout,
                              env=environment, stdin=subprocess.DEVNULL, preexec_fn=limited)
    except subprocess.TimeoutExpired as stall:
        output = stall.stdout.decode() if isinstance(stall.stdout, bytes) else stall.stdout or ""
        done_steps = len(steps(output))
        step = "in " + STEPS[done_steps] if done_steps < len(STEPS) else ""
        return Run(timeout, None, f"over {timeout:g} s", step)
    taken = steps(done.stdout)
    slowest = max(taken, key=lambda step: step[1], default=("", 0))
    outcome = "shown"
    run = None
    for line in done.stdout.splitlines():
        words = line.split()
        if words[:1] == ["error:"]:
            outcome = "message: " + " ".join(words[1:])
        if words[:1] == ["total"]:
            total = float(words[1])
            share = f" {100 * slowest[1] / total:.0f}%" if total > 0 else ""
            run = Run(total, float(words[5]), outcome, slowest[0] + share)
        if run and words[:3] == ["RichEdit1", "whole", "after"]:
            run.whole = run.seconds + float(words[3])
            run.peak = max(run.peak, float(words[-2]))
    return run or Run(None, None, f"ended ({done.returncode})")


def through_window(build, path, timeout):
    """The click in the real window, read from window_click.py --plain."""
    command = [sys.executable, os.path.join(HERE, "window_click.py"), "--build", build,
               "--plain", "--timeout", f"{timeout:g}", path]
    try:
        done = subprocess.run(command, capture_output=True, text=True, timeout=timeout + 120,
                              stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        return Run(timeout, None, f"over {timeout:g} s")
    lines = done.stdout.strip().splitlines()
    if not lines:
        return Run(None, None, "ended: " + " ".join(done.stderr.split()[-12:]))
    seconds, peak, outcome = lines[-1].split(" ", 2)
    if outcome.startswith("the window did not answer"):
        outcome = f"over {timeout:g} s"
    return Run(float(seconds), None if peak == "-" else float(peak), outcome)


def ratio(now, before):
    if now is None or not before:
        return ""
    return f" {now / before:.1f}x"


def shown_size(size):
    return f"{size / MB:.2f} MB" if size >= MB else f"{size / 1024:.1f} KB"


def cells(run, previous, size):
    """The seconds, peak and peak / size cells of a run, with growth against previous."""
    if run.seconds is None or run.stalled:
        seconds = run.outcome if run.stalled else "-"
    else:
        seconds = f"{run.seconds:.3f}" + ratio(run.seconds, previous and previous.seconds)
    whole = "-" if run.seconds is None or run.stalled else f"{run.whole:.3f}"
    if run.peak is None:
        return [seconds, whole, "-", "-"]
    peak = f"{run.peak:.0f}" + ratio(run.peak, previous and previous.peak)
    return [seconds, whole, peak, f"{run.peak * MB / size:.1f}"]


class Series:
    """One dimension's table, printed a row at a time as its runs end."""

    def __init__(self, name, window):
        self.window = window
        self.previous = (None, None)
        figures = ["N", "size", "seconds", "whole s", "peak MB", "peak / size"]
        words = ["slowest step"]
        if window:
            words += ["window s", "-", "window peak MB", "window peak / size"]
        print(f"\n## {name}: {BY_NAME[name].what}\n")
        print("| " + " | ".join(figures + words + ["outcome"]) + " |")
        print("|" + "---:|" * len(figures) + "---|" + "---:|" * (len(words) - 1) + "---|",
              flush=True)

    def add(self, n, size, run, window_run):
        row = [f"{n:,}", shown_size(size)] + cells(run, self.previous[0], size) + [run.step]
        outcome = run.outcome
        if self.window:
            row += cells(window_run, self.previous[1], size)
            if window_run.outcome != outcome:
                outcome += "; window: " + window_run.outcome
        print("| " + " | ".join(row + [outcome]) + " |", flush=True)
        self.previous = (run, window_run)


def over_bound(run, bound):
    return run is not None and (run.stalled or run.seconds is None or run.seconds > bound)


def doubling(first):
    n = first
    while True:
        yield n
        n *= 2


def measure(name, sizes, options, folder):
    """Opens the dimension's document at each N of sizes, or at doubling N when sizes is
    None, until a bound is passed."""
    dimension = BY_NAME[name]
    series = Series(name, options["window"])
    for n in sizes or doubling(dimension.first):
        path = os.path.join(folder, f"{name}-{n}.rtf")
        size = write_document(name, n, path)
        run = offscreen(options["build"], path, options["timeout"])
        window_run = None
        if options["window"]:
            window_run = through_window(options["build"], path, options["window_timeout"])
        os.remove(path)
        series.add(n, size, run, window_run)
        if not sizes and (over_bound(run, options["time_bound"])
                          or over_bound(window_run, options["time_bound"])
                          or 2 * size > options["max_mb"] * MB or 2 * n > dimension.largest):
            return


def parse(arguments):
    options = {"build": "build/release", "timeout": 20.0, "time_bound": None, "max_mb": 32.0,
               "window": False, "window_timeout": None, "measured": False, "n": None}
    names = []
    flags = {"--build": ("build", str), "--timeout": ("timeout", float),
             "--time-bound": ("time_bound", float), "--max-mb": ("max_mb", float),
             "--window-timeout": ("window_timeout", float),
             "--n": ("n", lambda text: [int(n) for n in text.split(",")])}
    while arguments:
        argument = arguments.pop(0)
        if argument in flags and arguments:
            key, kind = flags[argument]
            options[key] = kind(arguments.pop(0))
        elif argument in ("--window", "--measured"):
            options[argument[2:]] = True
        elif argument in BY_NAME:
            names.append(argument)
        else:
            sys.exit(__doc__.strip())
    options["build"] = os.path.abspath(options["build"])
    options["time_bound"] = options["time_bound"] or options["timeout"] / 2
    options["window_timeout"] = options["window_timeout"] or options["timeout"]
    return options, names


def main():
    options, names = parse(sys.argv[1:])
    if options["measured"]:
        plan = [(name, options["n"] or [n]) for name, n in MEASURED_SHAPES.items()
                if not names or name in names]
    else:
        plan = [(name, options["n"]) for name in names or [d.name for d in DIMENSIONS]]
    print(f"# Load of documents by dimension (offscreen timeout {options['timeout']:g} s"
          + (f", window timeout {options['window_timeout']:g} s" if options["window"] else "")
          + ")")
    with tempfile.TemporaryDirectory(prefix="rtfprism-dimensions-") as folder:
        for name, sizes in plan:
            measure(name, sizes, options, folder)


if __name__ == "__main__":
    main()
