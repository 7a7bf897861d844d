# While "All to Desktop" runs, every Jotling it brings out maps as a new
# window; the progress window stays above them (on-top ones too) until the end.
# A Jotling just mapped can be seen above it for the moment before the program
# raises it again, never in two looks in a row.
import harness

COUNT = 90


def case(d):
    notes = [harness.note(Data="note %d" % i, NoteStackOn=harness.TRUE,
                          OnTopOn=harness.TRUE if i % 10 == 0 else 0,
                          FrmLeft=1500.0 + 90 * i, FrmTop=1500.0 + 60 * i)
             for i in range(COUNT)]
    d.start(notes=notes)
    menu = d.window("Menu - Razozodi")
    d.click(menu, *harness.MENU_BUTTONS["AllToDesktop"])
    status = d.window("Transferring ... - Razozodi", timeout=20)
    looks = 0
    covered = []
    last_above = set()
    while True:
        stacking = d._root_prop("_NET_CLIENT_LIST_STACKING") or ""
        order = [int(w, 16) for w in stacking.replace(" ", "").split(",") if w]
        if status not in order or not d.mapped(status):
            break
        above = order[order.index(status) + 1:]
        notes_above = {w for w in above if d.title(w) == "Razozodi"}
        if notes_above & last_above:
            covered.append(len(notes_above & last_above))
        last_above = notes_above
        looks += 1
    assert looks >= 2, "the run ended before it could be watched (%d looks)" % looks
    assert not covered, "Jotlings stayed above the progress window in %d of %d looks (up to %d)" % (
        len(covered), looks, max(covered))
    harness.wait_for(lambda: len(d.note_windows()) == COUNT, "all Jotlings on the desktop", 30)


harness.main(case)
