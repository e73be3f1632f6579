"""Whether the program's window answers, and a file opened through its dialog.

The program answers another client's request for the clipboard that it owns
from its event loop only: while a click is still loading a file, the request
waits. So once the program holds the clipboard, the time from a key press to
the answer to such a request is the time a person waits for the window.
"""

import subprocess
import time

from xsession import BUTTON1, MEMO1, STEP_TIMEOUT, Failure


def hold_clipboard(x, window):
    """Makes the program the clipboard's owner by copying Memo1's text: the bytes of
    the file last opened, which are never empty here."""
    x.copy_text(window, *MEMO1)


def answers(x, timeout):
    """Waits until the program, owner of the clipboard, answers a request for it.

    Fails when it has not answered within timeout seconds."""
    try:
        subprocess.run(["xclip", "-out", "-selection", "clipboard", "-target", "TARGETS"],
                       env=x.tool_env, stdin=subprocess.DEVNULL, capture_output=True,
                       timeout=timeout, check=True)
    except subprocess.TimeoutExpired:
        raise Failure(f"the window did not answer within {timeout:g} s") from None
    except subprocess.CalledProcessError as error:
        raise Failure(f"the clipboard's owner did not answer: {error.stderr!r}") from None


def choose_file(x, app, window, path, timeout=STEP_TIMEOUT):
    """Clicks Button1, types path into the dialog, confirms it with Enter and
    waits until the dialog is gone, as a person opens a file.

    Returns the time.monotonic() of the Enter."""
    x.click(window, *BUTTON1)
    dialog = app.window("Ouvrir")
    x.wait_active(dialog, "the file dialog")
    x.type_text(path)
    pressed = time.monotonic()
    x.key("Return")
    app.wait_gone(dialog, "the file dialog", timeout)
    return pressed


def open_through_dialog(x, app, window, path, timeout):
    """Opens path through the dialog and waits for the window to answer again.

    Returns the seconds from Enter to the answer."""
    # Asked while the dialog is still up, the dialog's own loop would answer: so the
    # question waits until the dialog is gone.
    pressed = choose_file(x, app, window, path, timeout)
    answers(x, max(1.0, pressed + timeout - time.monotonic()))
    return time.monotonic() - pressed
