# Minimising the note stack by its title bar button hides it (withdrawn, not
# just iconified by the window manager) until the menu window shows it again
# (it used to come straight back).
import harness


def case(d):
    d.start(notes=[harness.note(Data="in the stack", NoteStackOn=harness.TRUE)])
    menu = d.window("Menu - Razozodi")
    d.click(menu, *harness.MENU_BUTTONS["NoteStack"])
    stack = d.window("NoteStack - Razozodi")
    d.click(None, *d.frame_point(stack, "iconify"))
    d.gone(stack)
    harness.wait_for(lambda: d.window_state(stack) == "Withdrawn",
                     "the note stack hidden, not iconified (%s)" % d.window_state(stack))
    harness.stays(lambda: not d.mapped(stack) and d.window_state(stack) == "Withdrawn",
                  "the note stack hidden", 1.0)
    d.assert_alive()
    d.click(menu, *harness.MENU_BUTTONS["NoteStack"])
    stack = d.window("NoteStack - Razozodi")
    harness.wait_for(lambda: "HIDDEN" not in d.wm_state(stack) and d.window_state(stack) == "Normal",
                     "the stack in its normal state")
    harness.stays(lambda: d.mapped(stack), "the note stack shown", 0.5)


harness.main(case)
