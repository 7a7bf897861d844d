# A note moved by its title under the window manager keeps its new place: the
# release goes to the window manager, so the place must come from the window's
# move events (FrmLeft/FrmTop used to keep the place from before the drag).
import harness
import note_places as P


def case(d):
    d.start(notes=[harness.note(FrmLeft=1500.0, FrmTop=1500.0)])
    w = P.the_note(d)
    before = P.settled(d, w, "the note placed")
    d.drag(w, P.TITLE, (P.TITLE[0] + 200, P.TITLE[1] + 150))
    moved = P.settled(d, w, "the note moved", lambda i: i["x"] > before["x"] + 100)
    assert moved["y"] > before["y"] + 70, (before, moved)
    d.stop()
    n = d.saved_notes()[0]
    assert (n["FrmLeft"], n["FrmTop"]) == (moved["x"] * harness.TWIPS_PER_PX,
                                           moved["y"] * harness.TWIPS_PER_PX), (n, moved)


harness.main(case)
