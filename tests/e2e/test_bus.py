"""The real program on a machine without a session bus.

Usage: test_bus.py PROGRAM [unittest options]

Where no bus is announced, libdbus would start one itself through dbus-launch
(Debian's dbus-x11), which writes into the home folder and goes on running
after the program. Here the program starts, opens its dialog and ends, and
must have written nothing and left no process behind, whether or not
dbus-launch is installed.
"""

import os
import sys
import unittest

from xsession import BUTTON1, START_TIMEOUT, Session, wait_for, written

PROGRAM = None


class NoSessionBus(unittest.TestCase):
    def test_writes_nothing_and_leaves_no_process_behind(self):
        cases = [
            ("no bus announced, none in the runtime folder", None),
            ("an address where no bus listens", "unix:path={scratch}/no-bus"),
            ("an empty address", ""),
        ]
        for name, address in cases:
            with self.subTest(name), Session() as x:
                env = x.empty_home(session_bus=False)
                if address is not None:
                    env["DBUS_SESSION_BUS_ADDRESS"] = address.format(scratch=x.scratch)
                app, window = x.start_main_window(PROGRAM, env)

                # The file dialog too: Qt may look for the desktop's services there.
                x.click(window, *BUTTON1)
                dialog = app.window("Ouvrir")
                x.wait_active(dialog, "the file dialog")
                x.key("Escape")
                app.wait_gone(dialog, "the file dialog")

                x.close_with_alt_f4(window)
                self.assertEqual(app.wait_exit(), 0, app.log())
                self.assertEqual({"written": written(env), "still running": x.survivors(env)},
                                 {"written": {}, "still running": []})


    def test_reaches_the_bus_that_the_desktop_announces(self):
        # In the environment, or as the socket "bus" of the runtime folder.
        for name in ["environment", "runtime folder"]:
            with self.subTest(name), Session() as x:
                env = x.empty_home(session_bus=name == "environment")
                if name == "runtime folder":
                    env["XDG_RUNTIME_DIR"] = os.path.dirname(x.bus_address.split("=", 1)[1])
                before = written(env)
                app = x.start(PROGRAM, env)
                window = app.window("Form1", START_TIMEOUT)
                wait_for("the program on the bus", lambda: app.pid in x.bus_clients())

                x.close_with_alt_f4(window)
                self.assertEqual(app.wait_exit(), 0, app.log())
                self.assertEqual(written(env), before)
                self.assertEqual(x.survivors(env), [])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
