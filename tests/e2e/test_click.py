"""A click on Button1 of the real program, driven as a person would with xdotool.

Usage: test_click.py PROGRAM [unittest options]
"""

import os
import sys
import unittest

from xsession import (BUTTON1, MEMO1, MEMO2, RICHEDIT1, Failure, Session, wait_for,
                      written)

PROGRAM = None

# Windows-1252 throughout: an escaped and a raw 8-bit letter, a nested group
# that the reader shows and the converter would drop, lone LF line ends.
DOCUMENT = (b"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n"
            b"\\f0 Caf\\'e9 {\\b gras}\\par\n"
            b"Ligne deux : d\xe9j\xe0\\par\n"
            b"}")
DOCUMENT_SOURCE = DOCUMENT.decode("cp1252")
DOCUMENT_TEXT = "Café gras\nLigne deux : déjà"

# How long a typed name may take to bring up the file-name box's completion
# list; a dialog that shows none goes on without it.
COMPLETION_WAIT = 2.0


class Click(unittest.TestCase):
    def test_open_a_file_cancel_then_open_a_missing_one(self):
        with Session() as x:
            env = x.empty_home()
            document = os.path.join(x.scratch, "document.rtf")
            with open(document, "wb") as f:
                f.write(DOCUMENT)
            missing = os.path.join(x.scratch, "missing.rtf")

            app, window = x.start_main_window(PROGRAM, env)

            # An existing file, confirmed with Enter while the completion list
            # for the typed name is up, as it is when a person types.
            dialog = self.open_dialog(x, app, window)
            self.assert_centred(x, dialog)
            self.assertIn("_NET_WM_ACTION_RESIZE", x.property_atoms(dialog, "_NET_WM_ALLOWED_ACTIONS"))
            x.type_text(document)
            self.wait_for_completion_list(x, app)
            self.close_dialog(x, app, dialog, "Return")

            # The very next click opens the dialog again, its name box holding
            # the path just confirmed; cancelling it changes nothing.
            dialog = self.open_dialog(x, app, window)
            self.assertIn(x.copy_text(), [document, os.path.basename(document)])
            self.close_dialog(x, app, dialog, "Escape")

            self.assertEqual(x.copy_text(window, *RICHEDIT1).strip(), DOCUMENT_TEXT)
            self.assertEqual(x.copy_text(window, *MEMO1), DOCUMENT_SOURCE)
            self.assertEqual(x.copy_text(window, *MEMO2), DOCUMENT_TEXT)
            self.assertEqual(x.windows(app.pid, "Rtfprism"), [], "no error box")

            # A missing file: an error box over the window, titled with the
            # application's title; once it is closed the window goes on.
            dialog = self.open_dialog(x, app, window)
            x.key("ctrl+a")
            x.type_text(missing)
            self.close_dialog(x, app, dialog, "Return")
            error_box = app.window("Rtfprism")
            self.assertIn("_NET_WM_WINDOW_TYPE_DIALOG", x.property_atoms(error_box, "_NET_WM_WINDOW_TYPE"))
            self.assertIn("_NET_WM_STATE_MODAL", x.property_atoms(error_box, "_NET_WM_STATE"))
            x.wait_active(error_box, "the error box")
            # The main window takes no input while the box is up. (Letters
            # only: a space would press the box's OK button.)
            x.click(window, *MEMO1)
            x.type_text("typed")
            x.activate(error_box)
            x.key("Return")
            app.wait_gone(error_box, "the error box")
            self.assertEqual(x.copy_text(window, *MEMO1), DOCUMENT_SOURCE, "Memo1 unchanged")

            x.close_with_alt_f4(window)
            self.assertEqual(app.wait_exit(), 0, app.log())
            self.assertEqual(written(env), {})

    def open_dialog(self, x, app, window):
        x.click(window, *BUTTON1)
        dialog = app.window("Ouvrir")
        x.wait_active(dialog, "the file dialog")
        return dialog

    def close_dialog(self, x, app, dialog, key):
        """Closes the dialog with key, and waits for its completion list to go too.

        The list holds the pointer while it is up: a list that outlived the
        dialog would take the next click on the main window for itself."""
        x.key(key)
        app.wait_gone(dialog, "the file dialog")
        wait_for("the completion list to close with the dialog", lambda: not x.popups(app.pid))

    def wait_for_completion_list(self, x, app):
        try:
            wait_for("the completion list", lambda: x.popups(app.pid), COMPLETION_WAIT)
        except Failure:
            pass

    def assert_centred(self, x, dialog):
        """Its frame centred across the work area, a third of the free height above it."""
        _, _, work_width, work_height = x.property_numbers("root", "_NET_WORKAREA")[:4]

        def placed():
            left, top, width, height = x.outer_geometry(dialog)
            return (abs(left + width / 2 - work_width / 2) <= 1
                    and abs(top - (work_height - height) / 3) <= 1)
        try:
            wait_for("the dialog to be placed", placed)
        except Failure:
            self.fail(f"dialog at {x.outer_geometry(dialog)} on a {work_width}x{work_height} work area")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
