# A quick click on the resize grip of the menu window or the note stack (the
# pointer moving a few pixels between press and release) leaves no
# window-manager resize running (the window used to grow with the pointer
# until the next click); a drag on the grip still sizes the window.
import harness


def grip_click_then_drag(d, wid, grip):
    before = d.info(wid)
    at = grip(before)
    d.quick_click(wid, *at)
    for step in range(1, 5):
        d.move(before["x"] + at[0] + 15 * step, before["y"] + at[1] + 12 * step)
    harness.stays(lambda: (d.info(wid)["w"], d.info(wid)["h"]) == (before["w"], before["h"]),
                  "the window's size after a click on its grip", 0.6)
    d.click(None, before["x"] + at[0] + 60, before["y"] + at[1] + 48)  # ends a stray resize
    d.drag(wid, at, (at[0] + 50, at[1] + 40))
    harness.wait_for(lambda: d.info(wid)["w"] > before["w"] + 25
                     and d.info(wid)["h"] > before["h"] + 20, "the window sized by its grip")


def case(d):
    d.start()
    menu = d.window("Menu - Razozodi")
    d.click(menu, *harness.MENU_BUTTONS["NoteStack"])
    stack = d.window("NoteStack - Razozodi")
    # The menu's grip lies 5 and 6 pixels inside its corner, the stack's 5 and 5.
    grip_click_then_drag(d, menu, lambda i: (i["w"] - 5, i["h"] - 6))
    d.x("xdotool", "windowmove", str(menu), "900", "700")
    d.x("xdotool", "windowactivate", str(stack))
    harness.wait_for(lambda: d.active() == stack, "the note stack in front")
    grip_click_then_drag(d, stack, lambda i: (i["w"] - 5, i["h"] - 5))


if __name__ == "__main__":
    harness.main(case)
