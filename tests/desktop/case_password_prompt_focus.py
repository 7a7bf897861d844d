# After the password prompt of a read-only Jotling the Jotling's window has the
# keyboard again, straight from the prompt: what is typed next goes into its
# text (it used to go to the menu window; left to the window manager, the
# focus can pass another window first).
import harness


def case(d):
    d.start(notes=[harness.note(Data="locked text", PwdOn=harness.TRUE,
                                PwdReadonlyOn=harness.TRUE, Pwd="secret")])
    (jot,) = harness.wait_for(d.note_windows, "the Jotling's window")
    d.click(jot, *harness.note_text(d.info(jot)["w"]))
    prompt = d.window("Enter Password")
    harness.wait_for(lambda: d.focus() == prompt, "the keyboard focus on the prompt")
    with d.watch_active() as seen:
        d.type("secret")
        d.key("Return")
        d.gone(prompt)
        landed = d.settled_focus(away_from=(prompt,), what="the focus to land after the prompt")
    assert landed == jot, "the focus landed on %s (%s), not the Jotling" % (landed, d.title(landed))
    assert not d.focus_passes(seen, (prompt, jot)), d.focus_passes(seen, (prompt, jot))
    d.type(" and more")
    d.stop()
    got = [n["Data"] for n in d.saved_notes()]
    assert got == ["locked text and more"], got


harness.main(case)
