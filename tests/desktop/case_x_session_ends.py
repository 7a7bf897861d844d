# The session ends under the program: the window manager, the tray and then
# the X server go while a Jotling's text is being edited. What was typed is in
# the data file when the program has ended (it used to end without a save,
# losing everything since the last one).
import harness


def case(d):
    d.start(notes=[harness.note(Data="milk", TitleBarTitle="Shopping")])
    d.window("Menu - Razozodi")
    (jot,) = harness.wait_for(d.note_windows, "the Jotling's window")
    d.click(jot, 60, 60)  # into the text: edit mode
    d.key("ctrl+End")
    d.type(" and bread")
    d.end_session()
    rc = d.wait_exit()
    assert rc >= 0, harness.describe_exit(rc)
    (saved,) = d.saved_notes()
    assert saved["Data"] == "milk and bread", saved["Data"]
    assert saved["TitleBarTitle"] == "Shopping"


harness.main(case)
