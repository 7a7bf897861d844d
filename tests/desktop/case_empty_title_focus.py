# After "You cannot have a zero-length title." the title box of the new Jotling
# has the keyboard again, straight from the box, so the title typed next is the
# one stored (the focus used to go to the menu window; left to the window
# manager, it can pass another window first, which ends the title's edit).
import harness


def case(d):
    d.start(options={"Prompt For New Title": "True"})
    menu = d.window("Menu - Razozodi")
    d.click(menu, *harness.MENU_BUTTONS["New"])
    (jot,) = harness.wait_for(d.note_windows, "the new Jotling's window")
    harness.wait_for(lambda: d.focus() == jot, "the keyboard focus on the new Jotling")
    d.key("BackSpace", "Return")
    box = d.window("Error")
    harness.wait_for(lambda: d.focus() == box, "the keyboard focus on the message box")
    with d.watch_active() as seen:
        d.key("Return")
        d.gone(box)
        landed = d.settled_focus(away_from=(box,), what="the focus to land after the box")
    assert landed == jot, "the focus landed on %s (%s), not the Jotling" % (landed, d.title(landed))
    assert not d.focus_passes(seen, (box, jot)), d.focus_passes(seen, (box, jot))
    d.type("Groceries")
    d.key("Return")
    d.stop()
    got = [n["TitleBarTitle"] for n in d.saved_notes()]
    assert got == ["Groceries"], got


harness.main(case)
