"""Nothing outside the chosen file: a document whose fields and objects name
other files, shared folders and web addresses, loaded by `rtfstrip --view` and
by a click in the real window under strace. No other file of the user's may be
opened and no connection made; what the program itself opens (its libraries,
fonts, Qt's files) is listed below, so that anything else stands out.

Usage: test_outside.py RTFPRISM RTFSTRIP [unittest options]
"""

import os
import re
import socket
import subprocess
import sys
import unittest

from answering import choose_file
from xsession import RICHEDIT1, STEP_TIMEOUT, Session, wait_for

RTFPRISM = None
RTFSTRIP = None

# Every name a document points at begins so, whatever folder it is in.
DECOY = "outside-"
UNC_SERVER = "uncserver"
VISIBLE = "Visible text"


def rtf_path(path):
    """A path as a field instruction holds it: backslashes doubled, then escaped."""
    return path.replace("\\", "\\\\").replace("\\", "\\\\")


def hostile_document(elsewhere, port):
    web = f"http://127.0.0.1:{port}/{DECOY}"
    unc = f"\\\\{UNC_SERVER}\\share\\{DECOY}"

    def field(instruction, result):
        return "{\\field{\\*\\fldinst " + instruction + "}{\\fldrslt " + result + "}}\\par\n"

    def ole1(format_id, class_name, topic, native):
        # An OLE 1 object as \objdata holds it: version, format, class, topic, item, data.
        def counted(text):
            data = text.encode("cp1252") + b"\0"
            return len(data).to_bytes(4, "little") + data
        blob = (b"\x01\x05\x00\x00" + format_id.to_bytes(4, "little") + counted(class_name) +
                counted(topic) + counted("") + len(native).to_bytes(4, "little") + native)
        return blob.hex()

    package = (b"\x02\x00" + f"{DECOY}package.txt\0{elsewhere}/{DECOY}package.txt\0".encode() +
               b"\x00\x00\x03\x00" + f"{elsewhere}/{DECOY}package.txt\0".encode())
    text = ("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n"
            "{\\*\\template " + f"{elsewhere}/{DECOY}template.dot" + "}\n"
            + VISIBLE + "\\par\n"
            + field(f'INCLUDEPICTURE "{rtf_path(elsewhere)}/{DECOY}picture.png" \\\\d', "local picture")
            + field(f'INCLUDEPICTURE "{web}picture.png"', "web picture")
            + field(f'INCLUDEPICTURE "{rtf_path(unc)}picture.png"', "shared picture")
            + field(f'INCLUDETEXT "{rtf_path(elsewhere)}/{DECOY}text.rtf"', "local text")
            + field(f'INCLUDETEXT "{DECOY}relative.rtf"', "relative text")
            + field(f'INCLUDETEXT "{rtf_path(unc)}text.rtf"', "shared text")
            + field(f'LINK Word.Document.12 "{rtf_path(elsewhere)}/{DECOY}linked.docx" "" \\\\a',
                    "local link")
            + field(f'HYPERLINK "file:///{elsewhere}/{DECOY}hyperlink.txt"', "file link")
            + field(f'HYPERLINK "{web}page"', "web link")
            + field(f'HYPERLINK "{rtf_path(unc)}page.txt"', "shared link")
            + "{\\object\\objemb{\\*\\objclass Package}\\objw100\\objh100{\\*\\objdata "
            + ole1(2, "Package", "", package) + "}{\\result embedded}}\\par\n"
            + "{\\object\\objlink\\objautlink{\\*\\objclass Word.Document.12}{\\*\\objdata "
            + ole1(1, "Word.Document.12", f"{elsewhere}/{DECOY}object.docx", b"") + "}"
            + "{\\result linked object}}\\par\n"
            + "{\\object\\objlink{\\*\\objclass Word.Document.12}{\\*\\objdata "
            + ole1(1, "Word.Document.12", unc + "object.docx", b"") + "}{\\result shared object}}\n"
            + "}")
    return text.encode("cp1252")


def lay_out(scratch, port):
    """The document, and beside and away from it every file it names, so that
    an open of one would succeed. Returns the document's path."""
    elsewhere = os.path.join(scratch, "elsewhere")
    documents = os.path.join(scratch, "documents")
    os.makedirs(elsewhere)
    os.makedirs(documents)
    for name in ["template.dot", "picture.png", "text.rtf", "linked.docx", "hyperlink.txt",
                 "package.txt", "object.docx"]:
        with open(os.path.join(elsewhere, DECOY + name), "wb") as f:
            f.write(b"{\\rtf1 not to be read}")
    # Beside the document, where the dialog lists them: one that a field names,
    # one whose name tells no type (a dialog that reads files to tell one opens it).
    for name in ["relative.rtf", "notes"]:
        with open(os.path.join(documents, DECOY + name), "wb") as f:
            f.write(b"{\\rtf1 not to be read}")
    document = os.path.join(documents, "fields.rtf")
    with open(document, "wb") as f:
        f.write(hostile_document(elsewhere, port))
    return document


# What the program opens of its own, as (pattern, why). Patterns are regular
# expressions over a path, {HOME} and the XDG folders stand for the run's own.
OWN_FILES = [
    (r"/(usr/)?lib(64|x32)?(/.*)?|/usr", "its libraries, Qt's plug-ins, the C library's locales"),
    (r"/etc/ld\.so\.(cache|preload)", "the dynamic linker"),
    (r"/proc/(self|\d+)(/.*)?|/sys/devices/system/cpu/.*", "the sanitizers and Qt's thread count"),
    (r"/dev/null(/.*)?|/dev/(urandom|tty)",
     "Qt's settings, kept below a file where none can be made; random numbers"),
    (r"/etc/(passwd|nsswitch\.conf|group)|/var/run/nscd/socket|/run/nscd/socket",
     "the user's name, for Qt's runtime folder"),
    (r"/usr/share/locale/.*|/etc/localtime|/usr/share/zoneinfo/.*", "the C library's locale"),
    (r"/etc/fonts(/.*)?|/usr(/local)?/share/fonts(/.*)?|/usr/share/fontconfig(/.*)?"
     r"|/var/cache/fontconfig(/.*)?",
     "fontconfig's configuration, fonts and caches"),
    (r"{HOME}/\.fonts(\.conf(\.d)?)?(/.*)?|{HOME}/\.fontconfig(/.*)?|{XDG_CACHE_HOME}/fontconfig(/.*)?"
     r"|{XDG_CONFIG_HOME}/fontconfig(/.*)?|{XDG_DATA_HOME}/fonts(/.*)?",
     "fontconfig's user folders"),
    (r"/usr/share/qt6/.*|/etc/xdg/QtProject/.*|{XDG_CONFIG_HOME}/QtProject/.*",
     "Qt's translations and its logging rules"),
    (r"/usr(/local)?/share/(X11|icons|pixmaps|mime|themes)(/.*)?|{XDG_CONFIG_HOME}/XCompose"
     r"|{XDG_DATA_HOME}/(icons|mime)(/.*)?|{HOME}/\.(icons|XCompose|Xauthority|Xdefaults)(/.*|-.*)?"
     r"|/usr(/local)?/share/?|{XDG_DATA_HOME}|/etc/xdg/?",
     "X's keyboard and input-method tables, icon themes, the MIME database"),
    (r"/tmp/\.X11-unix/X\d+|/tmp/\.ICE-unix/.*", "the X server"),
    (r"{XDG_RUNTIME_DIR}(/flatpak-info)?", "Qt's runtime folder, looked at and left alone"),
    (r"{BUS}", "the session bus"),
]


def own_patterns(env, program):
    bus = env.get("DBUS_SESSION_BUS_ADDRESS", "").partition("=")[2].partition(",")[0]
    names = dict(env, BUS=bus or "(none)")
    patterns = []
    for pattern, _ in OWN_FILES:
        for variable, value in names.items():
            pattern = pattern.replace("{" + variable + "}", re.escape(value))
        patterns.append(pattern)
    # The program's folder and those above it, which Qt walks to find
    # itself, its qt.conf and plug-ins beside it; the working folder.
    folder = os.path.dirname(program)
    patterns.append(re.escape(folder) + r"/(qt6?\.conf|platforms|platformthemes|"
                    + re.escape(os.path.basename(program)) + r"|[a-z]+)")
    while True:
        patterns.append(re.escape(folder))
        if folder == "/":
            break
        folder = os.path.dirname(folder)
    return [re.compile(p) for p in patterns]


CALL = re.compile(r"^(\d+)\s+(?:<\.\.\. )?([a-z0-9_]+)(?:\(| resumed>)(.*)$")


def traced(trace):
    """(call, first path, whole line) for each call in strace's output."""
    calls = []
    with open(trace, encoding="utf-8", errors="replace") as f:
        for line in f:
            match = CALL.match(line)
            if not match or "resumed>" in line:
                continue
            paths = re.findall(r'"((?:[^"\\]|\\.)*)"', match.group(3))
            calls.append((match.group(2), paths[0] if paths else None, line.strip()))
    return calls


LOOKS = {"newfstatat", "statx", "lstat", "stat", "access", "faccessat", "faccessat2", "readlink",
         "readlinkat", "statfs", "getcwd", "inotify_add_watch"}
NETWORK_DATA = {"recvmsg", "recvfrom", "recvmmsg", "sendmmsg", "getsockopt", "setsockopt",
                "getsockname", "getpeername", "shutdown", "listen", "accept", "accept4"}


def strange(trace, allowed, document, dialog):
    """What in trace is neither the document nor the program's own, nor, with
    dialog, the file dialog's look at the folders on the way to the document
    (it lists each as the name is typed: their entries' names and kinds, no
    file's contents). Returns the lines that stand out."""
    listed = set()
    if dialog:
        folder = os.path.dirname(document)
        while True:
            listed.add(folder)
            if folder == "/":
                break
            folder = os.path.dirname(folder)
    found = []
    for call, path, line in traced(trace):
        if call in NETWORK_DATA or (call in ("sendto", "sendmsg") and "AF_INET" not in line):
            continue
        if call in ("socket", "socketpair"):
            if "AF_UNIX" not in line and "AF_LOCAL" not in line:
                found.append(line)
            continue
        if call in ("connect", "bind", "sendto", "sendmsg"):
            named = re.search(r'sun_path=@?"((?:[^"\\]|\\.)*)"', line)
            if not named:
                found.append(line)
                continue
            path = named.group(1)
        if call == "execve" and path not in (RTFPRISM, RTFSTRIP):
            found.append(line)
            continue
        if not path or not path.startswith("/"):
            # A name relative to a folder opened before (and checked then) or
            # to the working folder: only the document may be so named.
            if path and "/" in path and os.path.basename(path) != os.path.basename(document):
                found.append(line)
            continue
        # The dialog also looks for a typed absolute name below its folder.
        candidates = {os.path.normpath(path.replace("//", "/"))}
        if "//" in path.lstrip("/"):
            candidates.add(os.path.normpath("/" + path.rpartition("//")[2]))
        if any((name in listed or os.path.dirname(name) in listed) and
               (call in LOOKS or (call == "openat" and "O_DIRECTORY" in line and name in listed))
               for name in candidates):
            continue
        if DECOY not in path and UNC_SERVER not in path and (
                document in candidates or
                any(pattern.fullmatch(name) for pattern in allowed for name in candidates)):
            continue
        found.append(line)
    return found


class Listener:
    """A web server's port on this machine that counts the connections it gets."""

    def __init__(self):
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.socket.bind(("127.0.0.1", 0))
        self.socket.listen(8)
        self.socket.setblocking(False)
        self.port = self.socket.getsockname()[1]

    def connections(self):
        count = 0
        try:
            while True:
                connection, _ = self.socket.accept()
                connection.close()
                count += 1
        except BlockingIOError:
            return count

    def close(self):
        self.socket.close()


def traced_env(env):
    # The leak checker stops the process's threads by tracing them, which it
    # cannot do to a process that strace already traces; the rest of the
    # suite checks for leaks.
    return dict(env, ASAN_OPTIONS="detect_leaks=0")


def strace(trace):
    return ["strace", "-f", "-qq", "-s", "512", "-e", "trace=%file,%network,execve", "-o", trace]


def strace_works():
    try:
        return subprocess.run(["strace", "-o", "/dev/null", "true"], capture_output=True,
                              timeout=STEP_TIMEOUT).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


@unittest.skipUnless(strace_works(), "strace cannot trace processes on this machine")
class NothingOutsideTheFile(unittest.TestCase):
    def setUp(self):
        self.listener = Listener()
        self.addCleanup(self.listener.close)

    def test_rtfstrip_view_reads_only_the_file(self):
        with Session() as x:
            env = x.empty_home()
            document = lay_out(x.scratch, self.listener.port)
            trace = os.path.join(x.scratch, "rtfstrip.trace")
            done = subprocess.run([*strace(trace), RTFSTRIP, "--view", "--utf8", document],
                                  env=traced_env(env), cwd=x.scratch, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=60)
            self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
            self.assertIn(VISIBLE, done.stdout.decode())
            self.assertEqual(strange(trace, own_patterns(env, RTFSTRIP), document, False), [])
            self.assertEqual(self.listener.connections(), 0)

    def test_a_click_in_the_window_reads_only_the_file(self):
        with Session() as x:
            env = x.empty_home()
            document = lay_out(x.scratch, self.listener.port)
            trace = os.path.join(x.scratch, "rtfprism.trace")
            app, window = x.start_main_window(RTFPRISM, traced_env(env), wrapper=strace(trace))

            choose_file(x, app, window, document)
            wait_for("the document in RichEdit1",
                     lambda: VISIBLE in x.copy_text(window, *RICHEDIT1))

            x.close_with_alt_f4(window)
            self.assertEqual(app.wait_exit(), 0, app.log())
            self.assertEqual(strange(trace, own_patterns(env, RTFPRISM), document, True), [])
            self.assertEqual(self.listener.connections(), 0)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip())
    RTFPRISM = os.path.abspath(sys.argv.pop(1))
    RTFSTRIP = os.path.abspath(sys.argv.pop(1))
    unittest.main()
