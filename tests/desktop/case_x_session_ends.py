# The session ends under the program: the window manager, the tray and then
# the X server go while a Jotling's text is being edited. What was typed is in
# the data file when the program has ended (it used to end without a save,
# losing everything since the last one).
import signal

import harness


def case(d):
    d.start(notes=[harness.note(Data="milk", TitleBarTitle="Shopping")])
    d.window("Menu - Razozodi")
    (jot,) = harness.wait_for(d.note_windows, "the Jotling's window")
    d.click(jot, 60, 60)  # into the text: edit mode
    d.key("ctrl+End")
    d.type(" and bread")
    xvfb, window_manager, tray = d.procs[:3]
    d.xlib.close()  # our own connection would end this script with the server
    for p in (window_manager, tray, xvfb):
        p.send_signal(signal.SIGTERM)
        p.wait(10)
    rc = d.wait_exit()
    assert rc >= 0, harness.describe_exit(rc)
    (saved,) = d.saved_notes()
    assert saved["Data"] == "milk and bread", saved["Data"]
    assert saved["TitleBarTitle"] == "Shopping"


harness.main(case)
