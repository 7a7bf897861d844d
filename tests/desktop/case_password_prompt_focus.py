# After the password prompt of a read-only Jotling the Jotling's window has the
# keyboard again: what is typed next goes into its text (it used to go to the
# menu window).
import harness


def case(d):
    d.start(notes=[harness.note(Data="locked text", PwdOn=harness.TRUE,
                                PwdReadonlyOn=harness.TRUE, Pwd="secret")])
    (jot,) = harness.wait_for(d.note_windows, "the Jotling's window")
    d.click(jot, *harness.note_text(d.info(jot)["w"]))
    prompt = d.window("Enter Password")
    d.type("secret")
    d.key("Return")
    d.gone(prompt)
    harness.wait_for(lambda: d.focus() == jot, "the keyboard focus on the Jotling")
    d.type(" and more")
    d.stop()
    got = [n["Data"] for n in d.saved_notes()]
    assert got == ["locked text and more"], got


harness.main(case)
