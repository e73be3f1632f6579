"""The real program's main window under an X server and a window manager.

Usage: test_window.py PROGRAM [unittest options]
"""

import os
import sys
import unittest

from xsession import MEMO1, MEMO2, START_TIMEOUT, Session, wait_equal, written

PROGRAM = None


class MainWindow(unittest.TestCase):
    def test_title_follows_the_executable_name_and_closing_ends_cleanly(self):
        for name, title in [("rtfprism", "Rtfprism"), ("My.Viewer", "My")]:
            with self.subTest(executable=name), Session() as x:
                env = x.empty_home()
                app = x.start(x.named_copy(PROGRAM, name), env)
                window = app.window("Form1", START_TIMEOUT)

                self.assertEqual(x.property_strings(window, "_NET_WM_NAME"), ["Form1"])
                self.assertEqual(x.property_strings(window, "_NET_WM_ICON_NAME"), [title])
                self.assertEqual(x.property_strings(window, "WM_CLASS")[1:], [title])
                self.assertIn((32, 32), x.icon_sizes(window))

                x.close_with_alt_f4(window)
                self.assertEqual(app.wait_exit(), 0, app.log())
                self.assertEqual(written(env), {})

    def test_opens_at_its_place_and_size_with_focus_in_the_rich_view(self):
        with Session() as x:
            env = x.empty_home()
            app, window = x.start_main_window(PROGRAM, env)

            # The program may size itself once it knows the frame's extents.
            wait_equal("left, top, width and height with the frame",
                       lambda: x.outer_geometry(window), (44, 52, 1090, 561))
            # A sizeable frame with minimise and maximise boxes, as the manager reads the hints.
            self.assertLessEqual({"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MINIMIZE",
                                  "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                                  "_NET_WM_ACTION_CLOSE"},
                                 set(x.property_atoms(window, "_NET_WM_ALLOWED_ACTIONS")))

            self.assertEqual(x.copy_text(), "RichEdit1", "the focus starts in RichEdit1")
            self.assertEqual(x.copy_text(window, *MEMO1), "Memo1")
            self.assertEqual(x.copy_text(window, *MEMO2), "Memo1")

            x.close_with_alt_f4(window)
            self.assertEqual(app.wait_exit(), 0, app.log())
            self.assertEqual(written(env), {})


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
