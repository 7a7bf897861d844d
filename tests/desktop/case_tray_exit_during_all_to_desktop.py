# "Exit Program" from the tray while "All to Desktop" is still moving Jotlings
# out of the note stack: the move stops, the final save runs once and the
# program ends normally, every Jotling stored exactly once (it used to end
# with SIGSEGV inside the move, without the final save).
import time

import harness

COUNT = 100


def choose(d, place, item):
    """The tray popup's item, chosen at once: the icon's place is known."""
    d.click(None, *place, button=3)
    menu = harness.wait_for(d._popup, "the tray's popup menu", timeout=5, interval=0.01)
    info = d.info(menu)
    row = info["h"] / len(harness.TRAY_ITEMS)
    cx, cy = info["w"] // 2, int(row * harness.TRAY_ITEMS.index(item) + row / 2)
    d.move(cx, cy - 3, menu)
    time.sleep(0.05)
    d.move(cx, cy, menu)
    time.sleep(0.05)
    d.x("xdotool", "click", "1")


def case(d):
    notes = [harness.note(Data="note %d" % i, NoteStackOn=harness.TRUE) for i in range(COUNT)]
    d.start(notes=notes)
    menu = d.window("Menu - Razozodi")
    d.x("xdotool", "windowminimize", str(menu))
    d.gone(menu)
    place = d.tray_icon()
    choose(d, place, "All to Desktop")
    harness.wait_for(lambda: d.find("Transferring ... - Razozodi"), "the progress window",
                     interval=0.01)
    choose(d, place, "Exit Program")
    rc = d.wait_exit(30)
    assert rc == 0, harness.describe_exit(rc)
    saved = d.saved_notes()
    texts = sorted(n["Data"] for n in saved)
    assert texts == sorted("note %d" % i for i in range(COUNT)), (
        "%d records stored: %s" % (len(saved), texts[:5]))
    on_desktop = [n for n in saved if n["NoteStackOn"] != harness.TRUE]
    # The exit came while the run was under way: some moved, some stayed.
    assert 0 < len(on_desktop) < COUNT, "%d of %d moved" % (len(on_desktop), COUNT)


harness.main(case)
