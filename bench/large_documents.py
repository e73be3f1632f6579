#!/usr/bin/env python3
"""Large documents opened in the real window and converted by the word processors beside it:
reports of 10 and 40 photographs and one of about 1 GiB of them (photo_document.py), and
word-processor documents of 20 and 200 MB (wordprocessor_document.py). Each is opened by the
click in the real window (window_click.py: from the Enter to the window's answer, and the peak
resident size), and converted to PDF by LibreOffice (soffice --headless --convert-to pdf) and
AbiWord (abiword --to=pdf), timed, their peak from /usr/bin/time -v. Prints one Markdown table.

Usage: bench/large_documents.py [--build DIR] [--folder DIR] [--timeout S] [--only NAME,...]
                                [--no-peers]

DIR defaults to build/release; the documents are made in a temporary folder unless --folder
names one (where they are kept, and made again only when missing). --timeout (default 300
seconds) bounds each run; a peer that runs out of it on one document is not run on those of its kind
(photos, document) as large or larger after it. --only takes the documents of those names (document-20MB, photos-10,
photos-40, document-200MB, photos-1GiB). Run by hand, never by the suite: it takes the better part of an
hour and several gigabytes of memory, and runs one document at a time.
"""

import argparse
import os
import resource
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from window_click import Window  # noqa: E402

MB = 1 << 20
# Smallest first. About 4.25 MB of hex digits a photograph: 250 of them stay within the
# panes' 1 GiB.
DOCUMENTS = [
    ("document-20MB", ["wordprocessor_document.py", "20"]),
    ("photos-10", ["photo_document.py", "10"]),
    ("photos-40", ["photo_document.py", "40"]),
    ("document-200MB", ["wordprocessor_document.py", "200"]),
    ("photos-1GiB", ["photo_document.py", "250"]),
]
# A peer's address space is held to this, so that a document it cannot take in ends it
# rather than the machine.
PEER_ADDRESS_SPACE = 16 << 30


def make(folder, name, command):
    path = os.path.join(folder, name + ".rtf")
    if not os.path.exists(path):
        print(f"making {name}", file=sys.stderr, flush=True)
        subprocess.run([sys.executable, os.path.join(HERE, command[0])] + command[1:]
                       + [path + ".part"], check=True)
        os.replace(path + ".part", path)
    return path


def held_address_space():
    resource.setrlimit(resource.RLIMIT_AS, (PEER_ADDRESS_SPACE, PEER_ADDRESS_SPACE))


def timed(command, timeout, cwd):
    """(seconds, peak MB, outcome) of a command run under /usr/bin/time -v."""
    report = os.path.join(cwd, "time.txt")
    start = time.monotonic()
    process = subprocess.Popen(["/usr/bin/time", "-v", "-o", report] + command, cwd=cwd,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True, preexec_fn=held_address_space)
    try:
        status = process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)  # the peer's own group, which it started
        process.wait()
        return None, None, f"over {timeout:.0f} s"
    seconds = time.monotonic() - start
    peak = None
    with open(report) as f:
        for line in f:
            if "Maximum resident set size" in line:
                peak = int(line.split(":")[1]) / 1024
    pdfs = [name for name in os.listdir(cwd) if name.endswith(".pdf")]
    outcome = "converted" if status == 0 and pdfs else f"failed (status {status})"
    for name in pdfs:
        os.remove(os.path.join(cwd, name))
    return seconds, peak, outcome


class Peers:
    """LibreOffice and AbiWord, each with a folder of its own for its output, and LibreOffice
    with a profile of its own made once beforehand, so that no other instance takes the job
    and no run pays for making the profile."""

    def __init__(self, folder, timeout):
        self.folder, self.timeout = folder, timeout
        self.profile = "file://" + os.path.join(folder, "soffice-profile")
        # A peer's name and a kind of document: the document it ran out of time on, its size.
        self.stopped = {}
        warm = os.path.join(folder, "warm.rtf")
        with open(warm, "w") as f:
            f.write("{\\rtf1 warm}")
        self.run("LibreOffice", warm)

    def commands(self, path):
        return {
            "LibreOffice": ["soffice", f"-env:UserInstallation={self.profile}", "--headless",
                            "--convert-to", "pdf", path],
            "AbiWord": ["abiword", "--to=pdf", path],
        }

    def run(self, peer, path, name=""):
        size = os.path.getsize(path)
        kind = (peer, name.split("-")[0])
        if kind in self.stopped and size >= self.stopped[kind][1]:
            return None, None, f"not run (over {self.timeout:.0f} s on {self.stopped[kind][0]})"
        out = os.path.join(self.folder, peer)
        os.makedirs(out, exist_ok=True)
        command = self.commands(path)[peer]
        if peer == "AbiWord":
            command = command + ["-o", os.path.join(out, "out.pdf")]
        result = timed(command, self.timeout, out)
        if result[0] is None and name:
            self.stopped[kind] = (name, size)
        return result


def cell(seconds, peak, outcome, size):
    if seconds is None:
        return outcome
    text = f"{seconds:.2f} s, {peak:,.0f} MB ({peak * MB / size:.1f}x)" if peak else \
        f"{seconds:.2f} s"
    return text if outcome in ("shown", "converted") else f"{text}, {outcome}"


def main():
    parser = argparse.ArgumentParser(usage=__doc__.strip().splitlines()[-2].strip())
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--folder")
    parser.add_argument("--timeout", type=float, default=300)
    parser.add_argument("--only")
    parser.add_argument("--no-peers", action="store_true")
    arguments = parser.parse_args()
    program = os.path.join(os.path.abspath(arguments.build), "ui", "rtfprism")
    chosen = DOCUMENTS
    if arguments.only:
        names = arguments.only.split(",")
        chosen = [document for document in DOCUMENTS if document[0] in names]

    with tempfile.TemporaryDirectory(prefix="rtfprism-large-") as scratch:
        folder = arguments.folder or scratch
        os.makedirs(folder, exist_ok=True)
        peers = None if arguments.no_peers else Peers(scratch, arguments.timeout)
        rows = []
        for name, command in chosen:
            path = make(folder, name, command)
            size = os.path.getsize(path)
            window = Window(program, arguments.timeout)
            try:
                row = [cell(*window.run(path), size)]
            finally:
                window.close()
            if peers:
                row += [cell(*peers.run(peer, path, name), size)
                        for peer in ("LibreOffice", "AbiWord")]
            print(f"{name}: {' | '.join(row)}", file=sys.stderr, flush=True)
            rows.append((name, size, row))
    heads = ["rtfprism, the click"] + ([] if arguments.no_peers else
                                       ["LibreOffice to PDF", "AbiWord to PDF"])
    print("| document | size | " + " | ".join(heads) + " |")
    print("|---|---:|" + "---|" * len(heads))
    for name, size, row in rows:
        print(f"| {name} | {size / MB:,.0f} MB | " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
