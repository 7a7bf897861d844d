# Escape in the password prompt of a read-only Jotling is Cancel: the prompt
# goes, editing is refused, and the text stays as it was.
import harness


def case(d):
    d.start(notes=[harness.note(Data="locked text", PwdOn=harness.TRUE,
                                PwdReadonlyOn=harness.TRUE, Pwd="secret")])
    (jot,) = harness.wait_for(d.note_windows, "the Jotling's window")
    d.click(jot, *harness.note_text(d.info(jot)["w"]))
    prompt = d.window("Enter Password")
    harness.wait_for(lambda: d.focus() == prompt, "the keyboard focus on the prompt")
    d.type("secr")
    d.key("Escape")
    d.gone(prompt)
    refusal = d.window("Editing failed")
    harness.wait_for(lambda: d.focus() == refusal, "the keyboard focus on the message box")
    d.key("Return")
    d.gone(refusal)
    d.type("typed")
    d.stop()
    assert [n["Data"] for n in d.saved_notes()] == ["locked text"]


harness.main(case)
