# Always on top reaches the window manager (_NET_WM_STATE_ABOVE): for a Jotling
# stored on top as its window is made, and through the icon menu's
# Properties > On Top on a shown window, both ways.
import harness
import note_places as P


def on_top_item(d, w):
    """Chooses Properties > On Top from the note's icon menu by keyboard."""
    d.click(w, P.px(20) + P.px(175) // 2, P.px(10) + P.px(175) // 2)
    harness.wait_for(d._popup, "the icon menu")
    # To NoteStack, Print, Title, Properties; in it Password, Alarm, Toolbar, Scrolled, On Top.
    d.key("Down", "Down", "Down", "Down", "Right", "Down", "Down", "Down", "Down", "Return")
    harness.wait_for(lambda: not d._popup(), "the icon menu closed")


def case(d):
    d.start(notes=[harness.note(OnTopOn=harness.TRUE, TitleBarTitle="above"),
                   harness.note(TitleBarTitle="plain", FrmLeft=6000.0)])
    notes = harness.wait_for(lambda: len(d.note_windows()) == 2 and d.note_windows(),
                             "both note windows")
    above = harness.wait_for(lambda: [w for w in notes if "ABOVE" in d.wm_state(w)],
                             "the stored note kept above the others")
    assert len(above) == 1, [d.wm_state(w) for w in notes]
    plain = [w for w in notes if w not in above][0]
    on_top_item(d, plain)
    harness.wait_for(lambda: "ABOVE" in d.wm_state(plain), "the note put on top by its menu")
    on_top_item(d, plain)
    harness.wait_for(lambda: "ABOVE" not in d.wm_state(plain), "the note no longer on top")
    on_top_item(d, plain)
    harness.wait_for(lambda: "ABOVE" in d.wm_state(plain), "the note on top again")
    d.stop()
    assert all(n["OnTopOn"] == harness.TRUE for n in d.saved_notes()), d.saved_notes()


harness.main(case)
