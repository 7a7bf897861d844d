# After "You cannot have a zero-length title." the title box of the new Jotling
# has the keyboard again, so the title typed next is the one stored (the focus
# used to go to the menu window).
import harness


def case(d):
    d.start(options={"Prompt For New Title": "True"})
    menu = d.window("Menu - Razozodi")
    d.click(menu, *harness.MENU_BUTTONS["New"])
    (jot,) = harness.wait_for(d.note_windows, "the new Jotling's window")
    harness.wait_for(lambda: d.focus() == jot, "the keyboard focus on the new Jotling")
    d.key("BackSpace", "Return")
    box = d.window("Error")
    d.key("Return")
    d.gone(box)
    harness.wait_for(lambda: d.focus() == jot, "the keyboard focus back on the Jotling")
    d.type("Groceries")
    d.key("Return")
    d.stop()
    got = [n["TitleBarTitle"] for n in d.saved_notes()]
    assert got == ["Groceries"], got


harness.main(case)
