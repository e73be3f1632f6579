"""Takes a PNG of the whole screen with the program's window on it.

Usage: screenshot.py PROGRAM OUTPUT.png [FILE]
With FILE, the shot shows it loaded through Button1 and the dialog, as a
person would open it.
"""

import os
import sys
import time

from answering import choose_file
from xsession import Session
# The program paints on its own time after its window appears; nothing
# outside it tells when it is done, so the shot waits a moment.
SETTLE_SECONDS = 1.0


def main(program, output, document=None):
    with Session() as x:
        env = x.empty_home()
        app, window = x.start_main_window(program, env)
        if document:
            choose_file(x, app, window, os.path.abspath(document))
        time.sleep(SETTLE_SECONDS)
        x.screenshot(output)
    print(output)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__.strip())
    main(*sys.argv[1:])
