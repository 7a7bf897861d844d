# Note windows ask to stay off the taskbar and the pager: one loaded at
# start-up, one made by New (the spare window, made before it is shown) and
# those brought back from the note stack. The menu window and the note stack
# keep their buttons. Under icewm, which lists every window that does not ask,
# its taskbar shows only those two (it used to show a "Razozodi" per note).
import harness
import note_places as P

SKIP = {"SKIP_TASKBAR", "SKIP_PAGER"}


def off_taskbar(d, windows, what):
    harness.wait_for(lambda: all(SKIP <= d.wm_state(w) for w in windows),
                     what + " off the taskbar and the pager")


def buttons(d, count, what):
    if d.wm == "icewm":
        harness.wait_for(lambda: d.taskbar_buttons() == count,
                         "%d taskbar buttons %s (%s)" % (count, what, d.taskbar_buttons()))


def case(d):
    d.start(notes=[harness.note(Data="loaded"), harness.note(Data="stacked", NoteStackOn=harness.TRUE)])
    menu = d.window("Menu - Razozodi")
    (loaded,) = harness.wait_for(d.note_windows, "the loaded note's window")
    off_taskbar(d, [loaded], "the loaded note")
    # Out of the way of the new notes and the note stack.
    d.x("xdotool", "windowmove", str(menu), "880", "640")
    harness.wait_for(lambda: d.info(menu)["x"] >= 880, "the menu window moved aside")
    for _ in range(2):
        known = d.note_windows()
        d.click(menu, *harness.MENU_BUTTONS["New"])
        new = harness.wait_for(lambda: [w for w in d.note_windows() if w not in known],
                               "a new note window")
        off_taskbar(d, new, "the new note")
        P.settled(d, new[0], "the new note placed")  # and the button's command done
    d.click(menu, *harness.MENU_BUTTONS["NoteStack"])
    stack = d.window("NoteStack - Razozodi")
    d.x("xdotool", "windowmove", str(stack), "300", "500")
    for w in (menu, stack):
        assert "SKIP_TASKBAR" not in d.wm_state(w), (d.title(w), d.wm_state(w))
    buttons(d, 2, "for the menu window and the note stack")
    before = set(d.clients())
    d.click(menu, *harness.MENU_BUTTONS["AllToNoteStack"])
    harness.wait_for(lambda: not d.note_windows(), "every note in the stack")
    # The command has ended when its progress window has gone; its guard
    # refuses the next move until then.
    harness.wait_for(lambda: all(w in before for w in d.clients() if d.mapped(w)),
                     "the progress window gone")
    harness.stays(lambda: not d.note_windows(), "every note in the stack", 0.5)
    d.click(menu, *harness.MENU_BUTTONS["AllToDesktop"])
    back = harness.wait_for(lambda: len(d.note_windows()) == 4 and d.note_windows(),
                            "every note on the desktop")
    off_taskbar(d, back, "the notes back from the stack")
    buttons(d, 2, "after the notes came back")


harness.main(case)
