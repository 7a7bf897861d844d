# The window manager keeps a note at its minimum size, 800 x 250 design twips,
# however far an edge is dragged (a note could be shrunk to 11 x 17 pixels).
import harness
import note_places as P


def case(d):
    d.start(notes=[harness.note()])
    w = P.the_note(d)
    hints = d.x("xprop", "-id", str(w), "WM_NORMAL_HINTS")
    assert "minimum size: %d by %d" % (P.MIN_W, P.MIN_H) in hints, hints
    before = P.settled(d, w, "the note placed")
    # Far past the left and top of the note, in screen coordinates.
    ex, ey = P.right_edge(before)
    d.drag(None, (before["x"] + ex, before["y"] + ey), (1, before["y"] + ey), steps=12)
    narrow = P.settled(d, w, "the note narrower", lambda i: i["w"] < before["w"])
    ex, ey = P.bottom_edge(narrow)
    d.drag(None, (narrow["x"] + ex, narrow["y"] + ey), (narrow["x"] + ex, 1), steps=12)
    small = P.settled(d, w, "the note lower", lambda i: i["h"] < before["h"])
    assert (small["w"], small["h"]) == (P.MIN_W, P.MIN_H), small
    d.stop()
    n = d.saved_notes()[0]
    assert (n["FrmWidth"], n["FrmHeight"]) == (P.MIN_W * harness.TWIPS_PER_PX,
                                               P.MIN_H * harness.TWIPS_PER_PX), n


harness.main(case)
