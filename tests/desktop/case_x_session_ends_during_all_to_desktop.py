# The X server dies while "All to Desktop" is moving Jotlings out of the note
# stack: the program cannot return to the move, and still leaves every
# Jotling in the data file exactly once, moved or not.
import signal

import harness

COUNT = 100


def case(d):
    notes = [harness.note(Data="note %d" % i, NoteStackOn=harness.TRUE) for i in range(COUNT)]
    d.start(notes=notes)
    menu = d.window("Menu - Razozodi")
    d.click(menu, *harness.MENU_BUTTONS["AllToDesktop"])
    harness.wait_for(d.note_windows, "the first Jotling on the desktop", interval=0.01)
    xvfb = d.procs[0]
    d.xlib.close()  # our own connection would end this script with the server
    xvfb.send_signal(signal.SIGKILL)  # at once: the move takes a few seconds only
    xvfb.wait(10)
    rc = d.wait_exit()
    assert rc >= 0, harness.describe_exit(rc)
    saved = d.saved_notes()
    texts = sorted(n["Data"] for n in saved)
    assert texts == sorted("note %d" % i for i in range(COUNT)), (
        "%d records stored" % len(saved))
    # Those moved before the end are stored where they went.
    on_desktop = [n for n in saved if n["NoteStackOn"] != harness.TRUE]
    assert on_desktop, "none of the moved Jotlings stored as moved"


harness.main(case)
