# A press on the note stack's title bar ends the running edit of its text, as
# the shared window procedure asks (X11 delivers no mouse event for the press).
import harness


def case(d):
    d.start(notes=[harness.note(Data="stacked", NoteStackOn=harness.TRUE)])
    menu = d.window("Menu - Razozodi")
    d.click(menu, *harness.MENU_BUTTONS["NoteStack"])
    stack = d.window("NoteStack - Razozodi")
    harness.wait_for(lambda: d.focus() == stack, "the keyboard focus on the note stack")
    d.click(stack, 100, 100)  # into the text: edit mode
    d.key("ctrl+End")
    d.type(" text")
    d.click(None, *d.frame_point(stack, "caption"))
    # Typed after the edit has ended, this reaches no text box.
    d.type("X")
    d.stop()
    got = [n["Data"] for n in d.saved_notes()]
    assert got == ["stacked text"], got


harness.main(case)
