# A double click on a note's title (the pointer moving a pixel or two within
# each click, as a hand's does) rolls it up to its title bar and back down
# under the window manager (each press used to hand the window manager a
# move, which took the second click). The note stays where it is: Qt could take a place of
# (0,0) from the window manager framing the window, which a click then stored
# and the roll-up's resize made real.
import harness
import note_places as P


def case(d):
    d.start(notes=[harness.note(FrmHeight=2400.0, FrmLeft=3000.0, FrmTop=2250.0)])
    w = P.the_note(d)
    before = P.settled(d, w, "the note placed")
    assert (before["x"], before["y"]) == (200, 150), before
    place = lambda i: (i["x"], i["y"]) == (before["x"], before["y"])
    d.quick_click(w, *P.TITLE, repeat=2, jitter=(2, 1))
    up = P.settled(d, w, "the note rolled up", lambda i: i["h"] == P.ROLLED_H)
    assert place(up), (before, up)
    # A roll-up by the user is written at once.
    harness.wait_for(lambda: d.saved_notes() and d.saved_notes()[0]["FrmScrolledOn"] == harness.TRUE,
                     "the rolled-up note written")
    n = d.saved_notes()[0]
    assert n["FrmHeightBefore"] == before["h"] * harness.TWIPS_PER_PX
    assert (n["FrmLeft"], n["FrmTop"]) == (3000.0, 2250.0), n
    d.quick_click(w, *P.TITLE, repeat=2, jitter=(2, 1))
    down = P.settled(d, w, "the note rolled down", lambda i: i["h"] == before["h"])
    assert place(down), (before, down)
    harness.wait_for(lambda: d.saved_notes()[0]["FrmScrolledOn"] == 0, "the unrolled note written")
    n = d.saved_notes()[0]
    assert (n["FrmLeft"], n["FrmTop"]) == (3000.0, 2250.0), n


harness.main(case)
