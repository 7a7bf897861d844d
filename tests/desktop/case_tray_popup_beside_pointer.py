# The tray icon's popup menu opens beside the pointer, not under it: a second
# right click on the icon chooses nothing (with the tray at the top of the
# screen the menu used to open under the pointer, and the second click chose
# "About Razozodi").
import harness


def case(d):
    d.start()
    menu = d.window("Menu - Razozodi")
    d.x("xdotool", "windowminimize", str(menu))
    d.gone(menu)
    x, y = d.tray_icon()
    d.click(None, x, y, button=3)
    popup = harness.wait_for(d._popup, "the tray's popup menu")
    p = harness.wait_for(lambda: d.info(popup) if d.mapped(popup) else None, "the popup shown")
    inside = p["x"] <= x < p["x"] + p["w"] and p["y"] <= y < p["y"] + p["h"]
    assert not inside, "the pointer (%d, %d) lies on the menu %s" % (x, y, p)
    d.click(None, x, y, button=3)
    harness.stays(lambda: not [w for w in d.find("About Razozodi") if d.mapped(w)],
                  "no About window after a second right click", 1.0)
    d.assert_alive()


harness.main(case)
