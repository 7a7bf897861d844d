# A quick click on a note's title, the pointer moving a few pixels between
# press and release as a hand's does, leaves no window-manager move running:
# the note stays where it is while the pointer moves on (it used to follow the
# pointer until the next click).
import harness
import note_places as P


def case(d):
    d.start(notes=[harness.note()])
    w = P.the_note(d)
    before = P.settled(d, w, "the note placed")
    d.quick_click(w, *P.TITLE)
    for step in range(1, 6):
        d.move(before["x"] + 60 * step, before["y"] + 40 * step)
    harness.stays(lambda: (d.info(w)["x"], d.info(w)["y"]) == (before["x"], before["y"]),
                  "the note where it was", 0.6)


harness.main(case)
