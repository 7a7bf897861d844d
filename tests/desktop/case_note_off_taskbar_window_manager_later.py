# A note window shown before any window manager runs is kept off the taskbar
# and the pager by the window manager that starts later.
import harness


def case(d):
    d.start(notes=[harness.note(Data="early")])
    (note,) = harness.wait_for(d.note_windows, "the note's window")
    d.start_window_manager()
    harness.wait_for(lambda: note in d.note_windows(), d.wm + " managing the note")
    menu = d.window("Menu - Razozodi")
    harness.wait_for(lambda: {"SKIP_TASKBAR", "SKIP_PAGER"} <= d.wm_state(note),
                     "the note off the taskbar and the pager")
    assert "SKIP_TASKBAR" not in d.wm_state(menu), d.wm_state(menu)
    if d.wm == "icewm":
        harness.wait_for(lambda: d.taskbar_buttons() == 1, "one taskbar button, the menu's")
        harness.stays(lambda: d.taskbar_buttons() == 1, "one taskbar button, the menu's", 0.5)


harness.main(case, window_manager=False)
