# A note dragged by its title or sized by an edge keeps up with the pointer to
# the end: the window manager takes the drag over from the place the window
# has reached (it used to fall behind by the one step of the pointer made just
# before the window manager took over: 88 px on a drag of 700 px in 8 steps).
import harness
import note_places as P


def title(info):
    return P.TITLE


CASES = [
    # what is dragged, where, the pointer's way, steps, what changes by that way
    ("title", title, (700, 500), 8, ("x", "y")),
    ("title, fine steps", title, (-600, -450), 60, ("x", "y")),
    ("right edge", P.right_edge, (240, 0), 6, ("w",)),
    ("bottom edge", P.bottom_edge, (0, 200), 5, ("h",)),
]


def case(d):
    d.start(notes=[harness.note(FrmLeft=1500.0, FrmTop=1500.0)])
    w = P.the_note(d)
    behind = []
    for what, place, way, steps, changes in CASES:
        before = P.settled(d, w, "the note still before: " + what)
        at = place(before)
        start = (before["x"] + at[0], before["y"] + at[1])
        P.drag_on_screen(d, start, (start[0] + way[0], start[1] + way[1]), steps)
        after = P.settled(d, w, "the note dragged: " + what,
                          lambda i: any(i[k] != before[k] for k in changes))
        moved = {"x": way[0], "y": way[1], "w": way[0], "h": way[1]}
        for k in ("x", "y", "w", "h"):
            expected = before[k] + (moved[k] if k in changes else 0)
            if after[k] != expected:
                behind.append((what, k, expected, after[k]))
    assert not behind, behind
    d.stop()


harness.main(case)
