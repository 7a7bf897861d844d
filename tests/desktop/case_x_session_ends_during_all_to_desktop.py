# The X server dies while "All to Desktop" is moving Jotlings out of the note
# stack: the program cannot return to the move, and still leaves every
# Jotling in the data file exactly once, moved or not.
import harness

COUNT = 100


def case(d):
    notes = [harness.note(Data="note %d" % i, NoteStackOn=harness.TRUE) for i in range(COUNT)]
    d.start(notes=notes)
    menu = d.window("Menu - Razozodi")
    d.click(menu, *harness.MENU_BUTTONS["AllToDesktop"])
    harness.wait_for(d.note_windows, "the first Jotling on the desktop", interval=0.01)
    d.end_session(at_once=True)  # the move takes a second or two only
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
