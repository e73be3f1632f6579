"""Files of one long line opened in the real program as a person opens them.

Each is chosen in the dialog and confirmed with Enter; the window must answer
again, with no error box, within a bound far above what a load takes, so that
a view that stalls on a long line fails here instead of hanging.

Usage: test_long_lines.py PROGRAM [unittest options]
"""

import os
import sys
import unittest

from answering import hold_clipboard, open_through_dialog
from xsession import MEMO2, Session

PROGRAM = None

# Far above a load of any of these files, even in the sanitizer build.
ANSWER_TIMEOUT = 60.0


def fixtures():
    """(name, bytes, what Memo2 shows or None) for each long-line file."""
    digits = b"0123456789abcdef" * (12_000_000 // 16)
    return [
        ("picture of 2 MB of hex digits on one line",
         b"{\\rtf1\\ansi Before.\\par{\\pict\\pngblip\\picw100\\pich100 " + b"3f" * 1_000_000
         + b"}\\par After.}", "Before.\n \nAfter."),
        ("1,000,000 opening braces", b"{\\rtf1 " + b"{" * 1_000_000, None),
        ("control word of 10,000,000 letters",
         b"{\\rtf1 \\" + b"a" * 10_000_000 + b" text}", "text"),
        ("100,000 table words",
         b"{\\rtf1 \\trowd\\cellx1000" + b"\\intbl a\\cell " * 100_000 + b"\\row}", None),
        ("200,000 balanced nested groups",
         b"{\\rtf1 " + b"{" * 200_000 + b"x" + b"}" * 200_000 + b"}", "x"),
        ("12 MB of hex digits as the text", b"{\\rtf1 " + digits + b"}", None),
    ]


class LongLines(unittest.TestCase):
    def test_each_file_answers(self):
        with Session() as x:
            env = x.empty_home()
            app, window = x.start_main_window(PROGRAM, env)
            hold_clipboard(x, window)
            for name, data, memo2 in fixtures():
                with self.subTest(name):
                    path = os.path.join(x.scratch, "long-line.rtf")
                    with open(path, "wb") as f:
                        f.write(data)
                    open_through_dialog(x, app, window, path, ANSWER_TIMEOUT)
                    self.assertEqual(x.windows(app.pid, "Rtfprism"), [], "no error box")
                    if memo2 is not None:
                        self.assertEqual(x.copy_text(window, *MEMO2), memo2)
                    # The next answer is timed from a clipboard the program owns again.
                    hold_clipboard(x, window)
            x.close_with_alt_f4(window)
            self.assertEqual(app.wait_exit(), 0, app.log())


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()
