# "Exit Program" from the tray icon's popup saves what was typed and ends the
# program normally (it used to end with SIGSEGV after the save).
import harness


def case(d):
    d.start(notes=[harness.note(Data="milk", TitleBarTitle="Shopping")])
    menu = d.window("Menu - Razozodi")
    (jot,) = harness.wait_for(d.note_windows, "the Jotling's window")
    d.click(jot, 60, 60)  # into the text: edit mode
    d.key("ctrl+End")
    d.type(" and bread")
    d.x("xdotool", "windowminimize", str(menu))
    d.gone(menu)
    d.tray_menu("Exit Program")
    rc = d.wait_exit()
    assert rc == 0, harness.describe_exit(rc)
    (saved,) = d.saved_notes()
    assert saved["Data"] == "milk and bread", saved["Data"]
    assert saved["TitleBarTitle"] == "Shopping"


harness.main(case)
