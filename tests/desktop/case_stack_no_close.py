# The note stack has no Close: it asks the window manager for no close
# function, and a close request (openbox keeps its close button and Alt+F4
# whatever the hints say; a pager's _NET_CLOSE_WINDOW) neither closes nor
# hides it; icewm offers no close at all. Only the Hide button and minimising hide it.
import harness

MWM_FUNC_ALL, MWM_FUNC_CLOSE, MWM_FUNC_MINIMIZE = 0x1, 0x20, 0x8


def motif_functions(d, wid):
    out = d.x("xprop", "-id", str(wid), "_MOTIF_WM_HINTS", check=False)
    if "=" not in out:
        return None
    flags, functions = (int(v, 16) for v in out.split("=", 1)[1].split(",")[:2])
    return functions if flags & 0x1 else None


def case(d):
    d.start(notes=[harness.note(Data="in the stack", NoteStackOn=harness.TRUE)])
    menu = d.window("Menu - Razozodi")
    d.click(menu, *harness.MENU_BUTTONS["NoteStack"])
    stack = d.window("NoteStack - Razozodi")
    functions = motif_functions(d, stack)
    assert functions is not None, "no window-manager functions given"
    assert not functions & (MWM_FUNC_ALL | MWM_FUNC_CLOSE), "close offered: %#x" % functions
    assert functions & MWM_FUNC_MINIMIZE, "minimising stays: %#x" % functions

    def still_there(what):
        harness.stays(lambda: d.mapped(stack) and "HIDDEN" not in d.wm_state(stack),
                      "the note stack shown after " + what, 0.7)
        d.assert_alive(what)

    if d.wm == "icewm":
        # icewm keeps to the hints: no close button, no close action.
        assert "CLOSE" not in d.allowed_actions(stack), d.allowed_actions(stack)
    else:
        d.click(None, *d.frame_point(stack, "close"))
        still_there("its frame's close button")
    d.x("xdotool", "windowactivate", "--sync", str(stack))
    d.key("alt+F4")
    still_there("Alt+F4")
    d.close_request(stack)
    still_there("_NET_CLOSE_WINDOW")
    # Minimising still hides it.
    d.click(None, *d.frame_point(stack, "iconify"))
    d.gone(stack)


harness.main(case)
