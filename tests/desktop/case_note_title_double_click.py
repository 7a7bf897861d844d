# A double click on a note's title rolls it up to its title bar and back down
# under openbox (each press used to hand the window manager a move, which took
# the second click).
import harness
import note_places as P


def case(d):
    d.start(notes=[harness.note(FrmHeight=2400.0)])
    w = P.the_note(d)
    before = P.settled(d, w, "the note placed")
    d.click(w, *P.TITLE, repeat=2)
    P.settled(d, w, "the note rolled up", lambda i: i["h"] == P.ROLLED_H)
    # A roll-up by the user is written at once.
    harness.wait_for(lambda: d.saved_notes() and d.saved_notes()[0]["FrmScrolledOn"] == harness.TRUE,
                     "the rolled-up note written")
    assert d.saved_notes()[0]["FrmHeightBefore"] == before["h"] * harness.TWIPS_PER_PX
    d.click(w, *P.TITLE, repeat=2)
    P.settled(d, w, "the note rolled down", lambda i: i["h"] == before["h"])
    harness.wait_for(lambda: d.saved_notes()[0]["FrmScrolledOn"] == 0, "the unrolled note written")


harness.main(case)
