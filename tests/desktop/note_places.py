"""Where to take hold of a note window, and waits for what the window manager
does with it. A note window's controls are laid out in design twips times the
display scale of 1.25, at 15 twips a pixel (harness.TWIPS_PER_PX)."""
import time

import harness

SCALE = 1.25


def px(design_twips):
    return int(round(design_twips * SCALE / harness.TWIPS_PER_PX))


# The title label starts 245 design twips from the left, 25 from the top, 156 high.
TITLE = (px(245) + 20, px(25) + px(156) // 2)
# The smallest note: 800 design twips wide, 250 high (240 rolled up).
MIN_W, MIN_H, ROLLED_H = px(800), px(250), px(240)


def right_edge(info):
    """A point of the right edge handle that no frame covers (the text area
    ends 50 design twips short of the edge)."""
    return info["w"] - 2, info["h"] // 2


def bottom_edge(info):
    """A point of the bottom edge handle below the toolbar."""
    return info["w"] // 2, info["h"] - 2


def the_note(d):
    """Waits for the one shown note window."""
    return harness.wait_for(lambda: (d.note_windows() or [None])[0], "the note window")


def settled(d, wid, what, changed=lambda i: True, timeout=5):
    """Waits until the window's geometry passes `changed` and then holds still
    for a few polls (the window manager may still be moving it); returns it."""
    last = [None, 0]

    def still():
        i = d.info(wid)
        key = (i.get("x"), i.get("y"), i.get("w"), i.get("h"))
        if not changed(i):
            last[0], last[1] = None, 0
            return None
        last[1] = last[1] + 1 if key == last[0] else 0
        last[0] = key
        return i if last[1] >= 3 else None
    return harness.wait_for(still, what, timeout, interval=0.05)


def drag_on_screen(d, start, end, steps, button=1):
    """Drags with the button from start to end, screen points (the window
    moves under the pointer, so its own coordinates would too)."""
    d.move(*start)
    time.sleep(0.05)
    d.press(button)
    time.sleep(0.05)
    for i in range(1, steps + 1):
        d.move(start[0] + (end[0] - start[0]) * i // steps,
               start[1] + (end[1] - start[1]) * i // steps)
        time.sleep(0.03)
    d.release(button)
