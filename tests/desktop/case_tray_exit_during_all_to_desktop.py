# "Exit Program" from the tray while "All to Desktop" is still moving Jotlings
# out of the note stack: the move stops, the final save runs once and the
# program ends normally, every Jotling stored exactly once (it used to end
# with SIGSEGV inside the move, without the final save).
import time

import harness

COUNT = 100
PROGRESS = "Transferring ... - Razozodi"


def moving(d):
    return any(d.mapped(w) for w in d.find(PROGRESS))


def open_popup(d, place):
    d.click(None, *place, button=3)
    return harness.wait_for(d._popup, "the tray's popup menu", timeout=10, interval=0.01)


def item_place(d, menu, item):
    """The item's centre on the screen."""
    info = d.info(menu)
    row = info["h"] / len(harness.TRAY_ITEMS)
    return info["x"] + info["w"] // 2, info["y"] + int(row * harness.TRAY_ITEMS.index(item) + row / 2)


def choose(d, menu, item):
    x, y = item_place(d, menu, item)
    d.move(x, y - 3)
    time.sleep(0.08)
    d.move(x, y)
    time.sleep(0.08)
    d.x("xdotool", "click", "1")


def exit_while_moving(d, place):
    """Chooses Exit from the tray while the move runs; False when the move
    ended first. A popup opened during the move can close again when a new
    Jotling takes the focus: it is opened again then."""
    for attempt in range(5):
        if not moving(d):
            return False
        menu = d._popup() if attempt == 0 else None
        menu = menu or open_popup(d, place)
        if not moving(d):
            d.key("Escape")
            return False
        choose(d, menu, "Exit Program")
        try:
            d.wait_exit(5)
            return True
        except harness.Failure:
            pass
    return False


def case(d):
    notes = [harness.note(Data="note %d" % i, NoteStackOn=harness.TRUE) for i in range(COUNT)]
    for _attempt in range(3):
        d.start(notes=notes)
        menu = d.window("Menu - Razozodi")
        d.x("xdotool", "windowminimize", str(menu))
        d.gone(menu)
        place = d.tray_icon()
        # The click that starts the move and the one that opens the popup again
        # go in one go: the popup opens at the move's first look at messages.
        x, y = item_place(d, open_popup(d, place), "All to Desktop")
        d.move(x, y - 3)
        time.sleep(0.08)
        d.x("xdotool", "mousemove", str(x), str(y), "sleep", "0.08", "click", "1",
            "mousemove", str(place[0]), str(place[1]), "click", "3")
        harness.wait_for(lambda: moving(d) or len(d.note_windows()) == COUNT, "the move")
        if exit_while_moving(d, place):
            break
        d.stop()  # too quick for this desktop: again
    else:
        raise harness.Failure("the move always ended before the exit was chosen")
    rc = d.prog.returncode
    assert rc == 0, harness.describe_exit(rc)
    saved = d.saved_notes()
    texts = sorted(n["Data"] for n in saved)
    assert texts == sorted("note %d" % i for i in range(COUNT)), (
        "%d records stored: %s" % (len(saved), texts[:5]))
    on_desktop = [n for n in saved if n["NoteStackOn"] != harness.TRUE]
    # The exit came while the run was under way: it stopped there.
    assert len(on_desktop) < COUNT, "%d of %d moved" % (len(on_desktop), COUNT)


harness.main(case)
