# The windows that have no taskbar button stay off the taskbar and the pager
# under every window manager: a Jotling's password prompt, its password and
# alarm settings, and the About window (icewm gave each its own button, as it
# does to every window that does not ask).
import harness
import note_places as P

SKIP = {"SKIP_TASKBAR", "SKIP_PAGER"}


def toolbar_button(d, note, index):
    """The note toolbar's index'th button (password, alarm, settings, ...)."""
    h = d.info(note)["h"]
    return P.px(36 + index * 216 + 108), h - P.px(260) + P.px(12 + 102)


def off_taskbar(d, wid, buttons):
    harness.wait_for(lambda: SKIP <= d.wm_state(wid), "'%s' off the taskbar" % d.title(wid))
    if d.wm == "icewm":
        harness.wait_for(lambda: d.taskbar_buttons() == buttons,
                         "%d taskbar buttons with '%s' open (%s)" % (
                             buttons, d.title(wid), d.taskbar_buttons()))


def case(d):
    d.start(notes=[harness.note(Data="locked", PwdOn=harness.TRUE, PwdReadonlyOn=harness.TRUE,
                                Pwd="secret", FrmWidth=3600.0)])
    menu = d.window("Menu - Razozodi")
    d.x("xdotool", "windowmove", str(menu), "800", "600")
    note = P.the_note(d)
    P.settled(d, note, "the note placed")
    d.click(note, *harness.note_text(d.info(note)["w"]))
    prompt = d.window("Enter Password")
    off_taskbar(d, prompt, 1)
    harness.wait_for(lambda: d.focus() == prompt, "the keyboard focus on the prompt")
    d.key("Escape")
    refusal = d.window("Editing failed")
    harness.wait_for(lambda: d.focus() == refusal, "the keyboard focus on the message box")
    d.key("Return")
    d.gone(refusal)
    for index, title in ((0, "Password Settings"), (1, "This note's alarm settings")):
        d.click(note, *toolbar_button(d, note, index))
        # A read-only Jotling asks for its password first.
        prompt = d.window("Enter Password")
        harness.wait_for(lambda: d.focus() == prompt, "the keyboard focus on the prompt")
        d.type("secret")
        d.key("Return")
        dialog = d.window(title)
        off_taskbar(d, dialog, 1)
        d.close_request(dialog)  # as its close box does
        d.gone(dialog)
    d.x("xdotool", "windowminimize", str(menu))
    d.gone(menu)
    d.tray_menu("About Razozodi")
    about = d.window("About Razozodi")
    off_taskbar(d, about, 0)


harness.main(case)
