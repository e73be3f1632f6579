"""A private X display for driving the real program from outside.

Each session starts its own Xvfb (which picks a free display number itself, so
parallel test runs never meet) and openbox as the window manager, which draws
frames and moves the focus as a desktop does, and stops all of it on the way
out, whatever happened. Every wait is bounded: a test that finds its window
missing fails with what it last saw instead of hanging a CI run.
"""

import ctypes
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time

SCREEN = (1280, 1024)

# Points of the main window's client area: the middle of Button1, and a point
# inside each view away from its scroll bars.
BUTTON1 = (8 + 75 // 2, 16 + 25 // 2)
RICHEDIT1 = (200, 280)
MEMO1 = (560, 290)
MEMO2 = (870, 290)

# The folders that a run must leave as empty as it found them.
WRITABLE_FOLDERS = ["HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                    "XDG_STATE_HOME", "XDG_RUNTIME_DIR"]

# The variable that tags every process a program under test starts.
RUN_MARKER = "RTFPRISM_E2E_RUN"

# Generous bounds for a sanitizer build on a loaded two-core machine.
START_TIMEOUT = 30.0
STEP_TIMEOUT = 10.0
POLL_INTERVAL = 0.05


class Failure(Exception):
    """A check that did not hold; the message says what was expected and seen."""


def _die_with_parent():
    # A harness killed outright (a CTest timeout) must not leave its X server
    # or the program behind: the kernel ends each child when the harness goes.
    libc = ctypes.CDLL(None, use_errno=True)
    PR_SET_PDEATHSIG = 1
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def _raise_on_termination(signum, _frame):
    raise SystemExit(128 + signum)


signal.signal(signal.SIGTERM, _raise_on_termination)
signal.signal(signal.SIGHUP, _raise_on_termination)


def wait_for(what, probe, timeout=STEP_TIMEOUT):
    """Polls probe() until it returns something truthy, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(POLL_INTERVAL)


def wait_equal(what, read, expected, timeout=STEP_TIMEOUT):
    """Polls read() until it gives expected; fails with the last value it gave."""
    seen = []

    def probe():
        seen[:] = [read()]
        return seen[0] == expected
    try:
        wait_for(what, probe, timeout)
    except Failure:
        raise Failure(f"{what}: expected {expected!r}, last saw {seen[0]!r}") from None


def written(env):
    """What a run left in its writable folders, as {variable: [relative paths]}."""
    found = {}
    for variable in WRITABLE_FOLDERS:
        folder = env[variable]
        for root, dirs, files in os.walk(folder):
            for name in dirs + files:
                found.setdefault(variable, []).append(
                    os.path.relpath(os.path.join(root, name), folder))
    return found


class Program:
    """The program under test, started with a clean environment on the session's display."""

    def __init__(self, session, path, env, wrapper=()):
        self.session = session
        self.path = path
        self.log_path = os.path.join(session.scratch, f"{os.path.basename(path)}.log")
        self._log = open(self.log_path, "wb")
        self._wrapped = bool(wrapper)
        self._pid = None
        self.process = subprocess.Popen(
            [*wrapper, path], env=env, cwd=session.scratch, stdin=subprocess.DEVNULL,
            stdout=self._log, stderr=subprocess.STDOUT, preexec_fn=_die_with_parent)

    @property
    def pid(self):
        """The program's pid; under a wrapper (strace), the wrapper's child."""
        if not self._wrapped:
            return self.process.pid
        if self._pid is None:
            # The wrapper itself once it has become the program (prlimit), or its
            # child that runs it (strace starts others to try the kernel first).
            children = f"/proc/{self.process.pid}/task/{self.process.pid}/children"
            def child():
                try:
                    with open(children) as f:
                        pids = [str(self.process.pid)] + f.read().split()
                    for pid in pids:
                        with open(f"/proc/{pid}/cmdline", "rb") as f:
                            if f.read().split(b"\0")[0] == os.fsencode(self.path):
                                return int(pid)
                except OSError:
                    pass
                return None
            self._pid = wait_for("the wrapped program to start", child, START_TIMEOUT)
        return self._pid

    def log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def alive(self):
        return self.process.poll() is None

    def window(self, title, timeout=STEP_TIMEOUT):
        """The id of this program's visible window whose title is exactly title."""
        def probe():
            if not self.alive():
                raise Failure(f"the program ended (code {self.process.returncode}) while "
                              f"waiting for its window {title!r}; its output:\n{self.log()}")
            ids = self.session.windows(self.pid, title)
            return ids[0] if ids else None
        try:
            return wait_for(f"a window titled {title!r}", probe, timeout)
        except Failure as failure:
            shown = [self.session.title(window) for window in self.session.windows(self.pid)]
            popups = len(self.session.popups(self.pid))
            raise Failure(f"{failure}; the program shows {shown} and {popups} popup(s)") from None

    def wait_gone(self, window, what, timeout=STEP_TIMEOUT):
        wait_for(f"{what} to close", lambda: not self.session.is_viewable(window), timeout)

    def wait_exit(self, timeout=STEP_TIMEOUT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {timeout:g} s") from None

    def stop(self):
        if self.alive():
            self.process.kill()
            self.process.wait()
        self._log.close()


class Session:
    """Xvfb, openbox and the helpers that look at and drive windows on them."""

    def __init__(self):
        self.scratch = tempfile.mkdtemp(prefix="rtfprism-e2e-")
        self._children = []
        self._programs = []
        try:
            self._start_server()
            self._start_window_manager()
            self._start_session_bus()
        except BaseException:
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    # Starting and stopping.

    def _spawn(self, args, env, log_name, pass_fds=()):
        with open(os.path.join(self.scratch, log_name), "wb") as log:
            child = subprocess.Popen(args, env=env, cwd=self.scratch, stdin=subprocess.DEVNULL,
                                     stdout=log, stderr=subprocess.STDOUT,
                                     preexec_fn=_die_with_parent, pass_fds=pass_fds)
        self._children.append(child)
        return child

    def _read_line(self, read_end, what, child):
        """The first line that child writes to read_end, within START_TIMEOUT."""
        line = b""
        deadline = time.monotonic() + START_TIMEOUT
        while not line.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                raise Failure(f"{what} did not report in time")
            chunk = os.read(read_end, 256)
            if not chunk:
                raise Failure(f"{what} ended (code {child.poll()}) before reporting")
            line += chunk
        return line.decode().strip()

    def _spawn_reporting(self, args, env, log_name, what):
        """Starts a child that reports a line on the pipe named {fd} in its arguments, and
        returns that line."""
        read_end, write_end = os.pipe()
        try:
            child = self._spawn([argument.replace("{fd}", str(write_end)) for argument in args],
                                env, log_name, (write_end,))
            os.close(write_end)
            write_end = -1
            return self._read_line(read_end, what, child)
        finally:
            os.close(read_end)
            if write_end >= 0:
                os.close(write_end)

    def _start_server(self):
        number = self._spawn_reporting(
            ["Xvfb", "-displayfd", "{fd}", "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
             "-dpi", "96", "-nolisten", "tcp", "-noreset"],
            {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}, "xvfb.log", "Xvfb's display")
        self.display = ":" + number
        self.tool_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DISPLAY": self.display,
                         "HOME": self._folder("tools-home")}

    def _start_session_bus(self):
        # A session bus of the run's own, as a desktop has one: what the caller's
        # machine has (a bus, none, or dbus-launch to start one) never changes a
        # run. The bus keeps its files in folders of its own, beside the program's.
        env = dict(self.tool_env, XDG_RUNTIME_DIR=self._folder("bus-runtime"))
        os.chmod(env["XDG_RUNTIME_DIR"], 0o700)
        self.bus_address = self._spawn_reporting(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--nosyslog",
             "--address=unix:path=" + os.path.join(self.scratch, "bus-runtime", "bus"),
             "--print-address={fd}"], env, "dbus-daemon.log", "the session bus")

    def _start_window_manager(self):
        # openbox has a home of its own: whatever it keeps must never be
        # mistaken for something the program wrote.
        home = self._folder("wm-home")
        env = dict(self.tool_env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"))
        self._spawn(["openbox", "--sm-disable"], env, "openbox.log")

        def managing():
            check = self.xprop("-root", "_NET_SUPPORTING_WM_CHECK")
            match = re.search(r"window id # (0x[0-9a-f]+)", check)
            return match and "Openbox" in self.xprop("-id", match.group(1), "_NET_WM_NAME")
        wait_for("openbox to manage the screen", managing, START_TIMEOUT)

    def _folder(self, name):
        path = os.path.join(self.scratch, name)
        os.makedirs(path, exist_ok=True)
        return path

    def close(self):
        for program in self._programs:
            program.stop()
        # Whatever a program left running ends with the session that found it
        # (again while a forking one still makes new ones).
        for _ in range(20):
            survivors = self._marked(self.scratch)
            if not survivors:
                break
            for survivor in survivors:
                try:
                    os.kill(int(survivor.split()[0]), signal.SIGKILL)
                except OSError:
                    pass
            time.sleep(POLL_INTERVAL)
        for child in reversed(self._children):
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(2)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()
        shutil.rmtree(self.scratch, ignore_errors=True)

    # The program.

    def bus_clients(self):
        """Pids of the processes connected to the session's own bus."""
        def call(method, *args):
            return self.run("dbus-send", "--bus=" + self.bus_address, "--print-reply",
                            "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus." + method, *args, check=False)
        names = re.findall(r'string "(:[^"]+)"', call("ListNames"))
        pids = set()
        for name in names:
            match = re.search(r"uint32 (\d+)", call("GetConnectionUnixProcessID", "string:" + name))
            if match:
                pids.add(int(match.group(1)))
        return pids

    def empty_home(self, session_bus=True):
        """An empty home folder and empty XDG folders for the program.

        The XDG folders lie beside the home, not in it, so that a write which
        ignores them and goes to the home's default place shows as well.
        Returns the environment, which is the whole of what the program gets,
        so that nothing of the caller's desktop leaks into a run: the session's
        own bus, or with session_bus false none at all, as on a machine
        without a desktop. A marker in it finds whatever the program started
        (see survivors())."""
        home = self._folder("home")
        env = {"PATH": "/usr/bin:/bin", "DISPLAY": self.display, "HOME": home, "LANG": "C.UTF-8",
               RUN_MARKER: self.scratch}
        # The suite's leak check, and its suppressions of what the platform
        # libraries leak, reach the sanitizer build.
        for variable in ["ASAN_OPTIONS", "LSAN_OPTIONS"]:
            if variable in os.environ:
                env[variable] = os.environ[variable]
        if session_bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        for variable, folder in [("XDG_CONFIG_HOME", ".config"), ("XDG_DATA_HOME", ".local/share"),
                                 ("XDG_CACHE_HOME", ".cache"), ("XDG_STATE_HOME", ".local/state"),
                                 ("XDG_RUNTIME_DIR", "runtime")]:
            path = os.path.join(self.scratch, "home-" + folder.replace("/", "-").lstrip("."))
            os.makedirs(path, mode=0o700)
            env[variable] = path
        return env

    def survivors(self, env):
        """The processes still running with env's marker: what a program that has
        ended left behind, as 'pid command line' strings."""
        return self._marked(env[RUN_MARKER])

    def _marked(self, value):
        marker = f"{RUN_MARKER}={value}".encode()
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/environ", "rb") as f:
                    if marker not in f.read().split(b"\0"):
                        continue
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    command = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
            except OSError:
                continue  # gone meanwhile, or not ours to read
            found.append(f"{pid} {command}")
        return found

    def start(self, path, env, wrapper=()):
        """The program started with env, under wrapper's command if one is given."""
        program = Program(self, path, env, wrapper)
        self._programs.append(program)
        return program

    def start_main_window(self, path, env, wrapper=()):
        """The program started as start does, once its main window has the focus:
        the program and that window."""
        program = self.start(path, env, wrapper)
        window = program.window("Form1", START_TIMEOUT)
        self.wait_active(window, "the main window")
        return program, window

    def named_copy(self, program_path, name):
        """The program under another file name (a hard link where it can be one)."""
        copy = os.path.join(self._folder("bin"), name)
        try:
            os.link(program_path, copy)
        except OSError:
            shutil.copy2(program_path, copy)
        return copy

    # Looking at windows.

    def run(self, *args, timeout=STEP_TIMEOUT, check=True):
        try:
            done = subprocess.run(args, env=self.tool_env, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"{args[0]} did not answer within {timeout:g} s") from None
        if check and done.returncode != 0:
            raise Failure(f"{' '.join(args)} failed: {done.stderr.decode(errors='replace')}")
        return done.stdout.decode("utf-8", "replace")

    def xprop(self, *args):
        return self.run("xprop", *args, check=False)

    def windows(self, pid, title=None):
        """Ids of pid's viewable managed windows, those titled exactly title if given.

        Popups (a completer's list, a menu) are left out: Qt titles them with
        the application's name, the same title as the error box's."""
        pattern = "" if title is None else "^" + re.escape(title) + "$"
        return [window for window in self._viewable(pid, pattern) if not self._is_popup(window)]

    def title(self, window):
        return self.run("xdotool", "getwindowname", str(window), check=False).strip()

    def popups(self, pid):
        """Ids of pid's viewable popups, which the window manager leaves alone."""
        return [window for window in self._viewable(pid, "") if self._is_popup(window)]

    def _viewable(self, pid, pattern):
        out = self.run("xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                       "--name", pattern, check=False)
        return [int(line) for line in out.split()]

    def _is_popup(self, window):
        info = self.run("xwininfo", "-id", str(window), check=False)
        return "Override Redirect State: yes" in info

    def is_viewable(self, window):
        info = self.run("xwininfo", "-id", str(window), check=False)
        return "IsViewable" in info

    @staticmethod
    def _target(window):
        return ["-root"] if window == "root" else ["-id", str(window)]

    def property_strings(self, window, name):
        """The strings of a text property (WM_CLASS has two), [] when it is absent."""
        out = self.xprop(*self._target(window), name)
        if "=" not in out:
            return []
        return re.findall(r'"((?:[^"\\]|\\.)*)"', out.split("=", 1)[1])

    def property_numbers(self, window, name):
        out = self.xprop(*self._target(window), name)
        if "=" not in out:
            return []
        return [int(n) for n in re.findall(r"-?\d+", out.split("=", 1)[1])]

    def property_atoms(self, window, name):
        out = self.xprop(*self._target(window), name)
        if "=" not in out:
            return []
        return [atom.strip() for atom in out.split("=", 1)[1].split(",")]

    def icon_sizes(self, window):
        """(width, height) of each image in the window's icon, [] without one."""
        out = self.xprop("-id", str(window), "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON")
        numbers = [int(n) for n in re.findall(r"\d+", out.split("=", 1)[1])] if "=" in out else []
        sizes = []
        while len(numbers) >= 2:
            width, height = numbers[:2]
            sizes.append((width, height))
            numbers = numbers[2 + width * height:]
        return sizes

    def outer_geometry(self, window):
        """(left, top, width, height) of the window with the frame the manager drew."""
        info = self.run("xwininfo", "-id", str(window))
        field = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))
        left, top = field("Absolute upper-left X"), field("Absolute upper-left Y")
        width, height = field("Width"), field("Height")
        extents = self.property_numbers(window, "_NET_FRAME_EXTENTS") or [0, 0, 0, 0]
        frame_left, frame_right, frame_top, frame_bottom = extents
        return (left - frame_left, top - frame_top,
                width + frame_left + frame_right, height + frame_top + frame_bottom)

    def client_origin(self, window):
        """(x, y) on the screen of the top-left corner of window's client area."""
        info = self.run("xwininfo", "-id", str(window))
        field = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))
        return field("Absolute upper-left X"), field("Absolute upper-left Y")

    def active_window(self):
        out = self.run("xdotool", "getactivewindow", check=False).strip()
        return int(out) if out.isdigit() else None

    # Driving windows.

    def activate(self, window):
        """Gives window the input focus through the manager, as a click on it would."""
        self.run("xdotool", "windowactivate", str(window), check=False)
        wait_for("the window to become active", lambda: self.active_window() == window)

    def wait_active(self, window, what):
        wait_for(f"{what} to become active", lambda: self.active_window() == window)

    def close_with_alt_f4(self, window):
        """Closes window with the window manager's Alt+F4, which asks the program
        to close as the close box does (WM_DELETE_WINDOW).

        Alt goes down in a step of its own: sent as one chord, openbox misses
        the binding about one time in seven."""
        self.activate(window)
        self.run("xdotool", "keydown", "alt")
        try:
            self.run("xdotool", "key", "F4")
        finally:
            self.run("xdotool", "keyup", "alt")

    def click(self, window, x, y):
        """A left click at (x, y) of window's client area."""
        self.run("xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "1")

    def key(self, *keys):
        self.run("xdotool", "key", "--clearmodifiers", *keys)

    def type_text(self, text):
        self.run("xdotool", "type", "--delay", "5", text, timeout=STEP_TIMEOUT + len(text) * 0.05)

    def copy_text(self, window=None, x=0, y=0):
        """What a person gets by clicking at (x, y) of window, selecting all and copying.

        With no window, it copies from wherever the keyboard focus already is.
        A stand-in owner holds the clipboard first, so the text read afterwards
        is known to come from this copy and not from an earlier one."""
        sentinel = subprocess.Popen(
            ["xclip", "-quiet", "-in", "-selection", "clipboard"], env=self.tool_env,
            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=_die_with_parent)
        try:
            sentinel.stdin.write(b"rtfprism-e2e-sentinel")
            sentinel.stdin.close()
            wait_for("the clipboard to take the sentinel",
                     lambda: self._clipboard() == "rtfprism-e2e-sentinel")
            if window is not None:
                self.click(window, x, y)
            self.key("ctrl+a")
            self.key("ctrl+c")
            # The stand-in ends once the program has taken the clipboard over;
            # with nothing to copy it never does, and the copy is empty.
            try:
                wait_for("the program to take the clipboard", lambda: sentinel.poll() is not None)
            except Failure:
                return ""
        finally:
            if sentinel.poll() is None:
                sentinel.kill()
            sentinel.wait()
        return self._clipboard()

    def _clipboard(self):
        return self.run("xclip", "-out", "-selection", "clipboard", "-target", "UTF8_STRING",
                        check=False, timeout=5)

    def screenshot(self, path):
        self.run("import", "-window", "root", path, timeout=30)
