# The program asks once whether a window manager runs and asks again when one
# starts: a new Jotling made before the window manager runs is placed by the
# program, one made after it is left to the window manager to place.
import harness
import note_places as P


def location_given(d, w):
    hints = d.x("xprop", "-id", str(w), "WM_NORMAL_HINTS")
    return "specified location" in hints


def new_note(d, menu, known):
    d.click(menu, *harness.MENU_BUTTONS["New"])
    shown = harness.wait_for(lambda: [n for n in d.note_windows() if n not in known],
                             "a new note window")
    return shown[0]


def case(d):
    d.start()
    menu = d.window("Menu - Razozodi")
    d.x("xdotool", "windowmove", str(menu), "700", "500")  # new notes cascade from the corner
    harness.wait_for(lambda: d.info(menu)["x"] == 700, "the menu window moved aside")
    first = new_note(d, menu, [])
    assert location_given(d, first), "without a window manager the program places a new note"

    d.start_window_manager()
    harness.wait_for(lambda: first in d.note_windows(), d.wm + " managing the first note")
    # A click while the window manager still frames the menu window is lost.
    harness.wait_for(lambda: menu in d.clients() and any(d.frame_extents(menu)),
                     d.wm + " framing the menu window")
    P.settled(d, menu, "the menu window framed")
    second = new_note(d, menu, [first])
    assert not location_given(d, second), d.x("xprop", "-id", str(second), "WM_NORMAL_HINTS")


harness.main(case, window_manager=False)
