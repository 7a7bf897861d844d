# Every move and size the window manager gives a note is stored, however it
# started: a drag with Alt held, a move by keys, a pager's request. They used
# to be stored only after a drag by the note's own title, and a move after a
# sizing by an edge handle was never stored.
import time

import harness
import note_places as P

T = harness.TWIPS_PER_PX


def with_alt(d, button, start, way):
    d.x("xdotool", "keydown", "alt")
    try:
        P.drag_on_screen(d, start, (start[0] + way[0], start[1] + way[1]), 6, button)
    finally:
        d.x("xdotool", "keyup", "alt")


def alt_drag(d, w, i):
    with_alt(d, 1, (i["x"] + i["w"] // 2, i["y"] + i["h"] // 2), (60, 100))


def alt_right_drag(d, w, i):
    # The window manager sizes from the corner nearest the pointer.
    with_alt(d, 3, (i["x"] + i["w"] * 3 // 4, i["y"] + i["h"] * 3 // 4), (70, 50))


def keyboard_move(d, w, i):
    d.xlib.client_message(w, "_NET_WM_MOVERESIZE", i["x"], i["y"], 10, 0, 1)  # by keys
    time.sleep(0.2)
    d.key("Right", "Right", "Right", "Down", "Down")
    d.key("Return")


def pager_move(d, w, i):
    # _NET_MOVERESIZE_WINDOW with x and y, asked by a pager.
    d.xlib.client_message(w, "_NET_MOVERESIZE_WINDOW", (2 << 12) | (1 << 8) | (1 << 9),
                          i["x"] - 80, i["y"] - 60)


def edge_then_alt_drag(d, w, i):
    edge = P.right_edge(i)
    start = (i["x"] + edge[0], i["y"] + edge[1])
    P.drag_on_screen(d, start, (start[0] + 40, start[1]), 4)
    wider = P.settled(d, w, "the note wider", lambda n: n["w"] == i["w"] + 40)
    alt_drag(d, w, wider)


CASES = [
    # what, how, what changes
    ("Alt+drag", alt_drag, ("x", "y")),
    ("Alt+right drag", alt_right_drag, ("w", "h")),
    ("move by keys", keyboard_move, ("x", "y")),
    ("a pager's move", pager_move, ("x", "y")),
    ("edge handle, then Alt+drag", edge_then_alt_drag, ("x", "y", "w")),
]


def stored(d):
    n = d.saved_notes()[0]
    return {"x": n["FrmLeft"] / T, "y": n["FrmTop"] / T, "w": n["FrmWidth"] / T,
            "h": n["FrmHeight"] / T}


def case(d):
    # Left of and below where the menu window goes, and clear of it.
    d.start(notes=[harness.note(FrmLeft=40 * T, FrmTop=600 * T)])
    w = P.the_note(d)
    menu = d.window("Menu - Razozodi")
    lost = []
    for what, how, changes in CASES:
        before = P.settled(d, w, "the note still before: " + what)
        how(d, w, before)
        after = P.settled(d, w, "the note changed by: " + what,
                          lambda i: all(i[k] != before[k] for k in changes))
        d.click(menu, *harness.MENU_BUTTONS["Save"])
        try:
            kept = harness.wait_for(
                lambda: (lambda s: s if all(s[k] == after[k] for k in changes) else None)(
                    stored(d)), "the note saved after: " + what, timeout=3)
        except harness.Failure:
            kept = stored(d)
            lost.append((what, {k: (after[k], kept[k]) for k in changes}))
    assert not lost, lost
    d.stop()


harness.main(case)
