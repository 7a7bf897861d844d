# When one modal window opens right after another closes (a refusal after the
# password prompt, the prompt again after an empty title, the dialog the prompt
# lets through), the keyboard goes back to the Jotling that started the chain
# once the last one closes. The focus used to end on the menu window, so what
# was typed next was lost.
import harness
import note_places as P

PASSWORD = "secret"


def icon_menu(d, jot, *keys):
    """Chooses an item of the Jotling's icon menu by keyboard."""
    d.click(jot, P.px(20) + P.px(175) // 2, P.px(10) + P.px(175) // 2)
    harness.wait_for(d._popup, "the icon menu")
    d.key(*keys)
    harness.wait_for(lambda: not d._popup(), "the icon menu closed")


def answer_prompt(d, typed):
    prompt = d.window("Enter Password")
    d.type(typed)
    d.key("Return")
    d.gone(prompt)


def focus_back(d, jot, after):
    harness.wait_for(lambda: d.focus() == jot, "the keyboard focus back on the Jotling " + after)
    # The window manager may still hand the focus on once the window has gone.
    harness.stays(lambda: d.focus() == jot, "the keyboard focus on the Jotling " + after, 0.5)


def refused_edit(d, jot):
    d.click(jot, *harness.note_text(d.info(jot)["w"]))
    answer_prompt(d, "wrong")
    box = d.window("Editing failed")
    d.key("Return")
    d.gone(box)
    focus_back(d, jot, "after \"Editing failed.\"")


def empty_title(d, jot):
    icon_menu(d, jot, "Down", "Down", "Down", "Return")  # Title
    answer_prompt(d, PASSWORD)
    harness.wait_for(lambda: d.focus() == jot, "the keyboard focus in the title box")
    d.key("BackSpace", "Return")
    box = d.window("Error")
    d.key("Return")
    d.gone(box)
    answer_prompt(d, PASSWORD)
    focus_back(d, jot, "after the second password prompt")
    d.type("Groceries")
    d.key("Return")


def cancelled_dialog(title, keys, cancel):
    def run(d, jot):
        icon_menu(d, jot, *keys)
        answer_prompt(d, PASSWORD)
        dialog = d.window(title)
        d.click(dialog, *cancel)
        d.gone(dialog)
        focus_back(d, jot, "after Cancel in '%s'" % title)
    return run


CHAINS = [
    refused_edit,
    # To NoteStack, Print, Title, Properties, Actions; Actions > Settings.
    cancelled_dialog("Settings for 'Old' - Razozodi", ["Down"] * 5 + ["Right", "Return"],
                     (harness.px(380 + 2880 + 607), harness.px(3950 + 70 + 187))),
    # Properties > Password, Alarm.
    cancelled_dialog("This note's alarm settings", ["Down"] * 4 + ["Right", "Down", "Return"],
                     (harness.px(3120 + 607), harness.px(3120 + 187))),
    empty_title,
]


def case(d):
    d.start(notes=[harness.note(Data="locked text", TitleBarTitle="Old", PwdOn=harness.TRUE,
                                PwdReadonlyOn=harness.TRUE, Pwd=PASSWORD)])
    (jot,) = harness.wait_for(d.note_windows, "the Jotling's window")
    for chain in CHAINS:
        chain(d, jot)
    d.stop()
    got = [(n["Data"], n["TitleBarTitle"]) for n in d.saved_notes()]
    assert got == [("locked text", "Groceries")], got


harness.main(case)
