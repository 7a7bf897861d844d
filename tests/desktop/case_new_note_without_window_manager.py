# Without a window manager a new desktop Jotling made by the menu window's New
# button does not sit in the screen's corner (nothing placed it there): the
# program cascades new ones from the top left, each fully on the screen.
import harness
import note_places as P


def case(d):
    d.start()
    menu = d.window("Menu - Razozodi")
    d.x("xdotool", "windowmove", str(menu), "700", "500")
    harness.wait_for(lambda: d.info(menu)["x"] == 700, "the menu window moved aside")
    places = []
    for _ in range(2):
        d.click(menu, *harness.MENU_BUTTONS["New"])
        shown = harness.wait_for(lambda: len(d.note_windows()) == len(places) + 1 and d.note_windows(),
                                 "a new note window")
        w = [n for n in shown if n not in [p[0] for p in places]][0]
        i = P.settled(d, w, "the new note shown")
        assert (i["x"], i["y"]) != (0, 0), i
        assert i["x"] + i["w"] <= harness.SCREEN[0] and i["y"] + i["h"] <= harness.SCREEN[1], i
        places.append((w, (i["x"], i["y"])))
    assert places[0][1] != places[1][1], places


harness.main(case, window_manager=False,
             not_under={"icewm": "no window manager runs: the same case as under openbox"})
