# Escape in the OK/Cancel box "Note Deletion" is Cancel: the box goes and the
# Jotling stays (Escape used to do nothing).
import harness


def case(d):
    d.start(notes=[harness.note(Data="keep me", TitleBarTitle="Keep")])
    (jot,) = harness.wait_for(d.note_windows, "the Jotling's window")
    d.click(jot, *harness.note_minus(d.info(jot)["w"]))
    box = d.window("Note Deletion")
    harness.wait_for(lambda: d.focus() == box, "the keyboard focus on the box")
    d.key("Escape")
    d.gone(box)
    harness.stays(lambda: d.mapped(jot), "the Jotling shown", 0.5)
    d.stop()
    assert [n["Data"] for n in d.saved_notes()] == ["keep me"]


harness.main(case)
