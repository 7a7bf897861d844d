# What the screen shows of the program's windows: a loaded note and a new one
# (made from the spare note window, whose X window exists before it is shown)
# in their back colours, and the tray's popup menu, not black.
import harness
import note_places as P

PALE_YELLOW = (0xFF, 0xFF, 0x80)  # BackColor 0x80FFFF: blue, green, red
YELLOW = (0xFF, 0xFF, 0x00)        # the new-note template's 0x00FFFF


def text_area(d, w):
    """A band of the note's text area, clear of its title bar, toolbar and border."""
    i = d.info(w)
    return (i["x"] + 10, i["y"] + 30, i["w"] - 20, i["h"] - 60)


def case(d):
    d.start(notes=[harness.note(Data="", BackColor=0x80FFFF, FrmLeft=3000.0, FrmTop=3000.0,
                                FrmWidth=3600.0, FrmHeight=3000.0)])
    menu = d.window("Menu - Razozodi")
    (loaded,) = harness.wait_for(d.note_windows, "the loaded note's window")
    d.x("xdotool", "windowmove", str(menu), "800", "600")
    harness.wait_for(lambda: d.info(menu)["x"] >= 800, "the menu window moved aside")
    d.click(menu, *harness.MENU_BUTTONS["New"])
    new = harness.wait_for(lambda: [w for w in d.note_windows() if w != loaded], "a new note")[0]
    P.settled(d, new, "the new note placed")
    P.settled(d, loaded, "the loaded note placed")
    for w, colour, what in ((loaded, PALE_YELLOW, "the loaded note"), (new, YELLOW, "the new note")):
        harness.wait_for(lambda: d.picture().share(text_area(d, w), colour) > 0.9,
                         what + " painted in its back colour")
    d.x("xdotool", "windowminimize", str(menu))
    d.gone(menu)
    x, y = d.tray_icon()
    d.click(None, x, y, button=3)
    popup = harness.wait_for(d._popup, "the tray's popup menu")
    i = d.info(popup)
    area = (i["x"] + 2, i["y"] + 2, i["w"] - 4, i["h"] - 4)
    harness.wait_for(lambda: d.picture().share(area, (0, 0, 0)) < 0.5, "the popup menu painted")
    d.key("Escape")


harness.main(case)
