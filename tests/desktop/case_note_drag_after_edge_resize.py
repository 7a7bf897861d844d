# After sizing a note by its right edge through the window manager, a drag on
# the title moves the note and keeps its size (the move Qt hands back when the
# window manager's resize ends used to start another resize, which the title
# drag then continued).
import harness
import note_places as P


def case(d):
    d.start(notes=[harness.note()])
    w = P.the_note(d)
    before = P.settled(d, w, "the note placed")
    edge = P.right_edge(before)
    d.drag(w, edge, (edge[0] + 60, edge[1]))
    sized = P.settled(d, w, "the note wider", lambda i: i["w"] > before["w"] + 30)
    d.drag(w, P.TITLE, (P.TITLE[0] + 100, P.TITLE[1] + 100))
    moved = P.settled(d, w, "the note moved", lambda i: i["x"] > sized["x"] + 50)
    assert (moved["w"], moved["h"]) == (sized["w"], sized["h"]), (sized, moved)
    d.stop()
    n = d.saved_notes()[0]
    assert n["FrmWidth"] == sized["w"] * harness.TWIPS_PER_PX, (n, sized)
    assert n["FrmLeft"] == moved["x"] * harness.TWIPS_PER_PX, (n, moved)


harness.main(case)
