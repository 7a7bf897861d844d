# Minimising the note stack by its title bar button hides it until the menu
# window shows it again (it used to come straight back).
import harness


def case(d):
    d.start(notes=[harness.note(Data="in the stack", NoteStackOn=harness.TRUE)])
    menu = d.window("Menu - Razozodi")
    d.click(menu, *harness.MENU_BUTTONS["NoteStack"])
    stack = d.window("NoteStack - Razozodi")
    d.click(None, *d.frame_point(stack, "iconify"))
    d.gone(stack)
    harness.stays(lambda: not d.mapped(stack), "the note stack hidden", 1.0)
    d.assert_alive()
    d.click(menu, *harness.MENU_BUTTONS["NoteStack"])
    stack = d.window("NoteStack - Razozodi")
    harness.wait_for(lambda: "HIDDEN" not in d.wm_state(stack), "the stack in its normal state")
    harness.stays(lambda: d.mapped(stack), "the note stack shown", 0.5)


harness.main(case)
