# Minimising the menu window puts it in the tray; "Show Menu" from the icon's
# popup brings it back (it used to end the program with SIGSEGV).
import harness


def case(d):
    d.start()
    menu = d.window("Menu - Razozodi")
    d.x("xdotool", "windowminimize", str(menu))
    d.gone(menu)
    d.tray_icon()
    d.tray_menu("Show Menu")
    menu = d.window("Menu - Razozodi")
    harness.stays(lambda: d.alive() and d.mapped(menu), "the menu window shown", 0.5)
    assert "HIDDEN" not in d.wm_state(menu), d.wm_state(menu)
    harness.wait_for(lambda: d.tray_place() is None, "the tray icon removed")


harness.main(case)
