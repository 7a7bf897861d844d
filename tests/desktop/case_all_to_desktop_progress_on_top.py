# While "All to Desktop" runs, every Jotling it brings out maps as a new
# window; the progress window stays above them (on-top ones too) until the end.
# Every change of the window manager's stacking order is recorded, so a fast
# run cannot slip between two looks. A Jotling just mapped can be above the
# progress window for the moment before the program raises it again: a few
# at once, never the pile that built up when it was not raised.
import subprocess

import harness

COUNT = 90
MOMENTARY = 3


def stacking_lines(spy):
    for line in spy.stdout:
        if "#" in line:
            yield [int(w, 16) for w in line.split("#", 1)[1].replace(" ", "").split(",") if w]


def case(d):
    notes = [harness.note(Data="note %d" % i, NoteStackOn=harness.TRUE,
                          OnTopOn=harness.TRUE if i % 10 == 0 else 0,
                          FrmLeft=1500.0 + 90 * i, FrmTop=1500.0 + 60 * i)
             for i in range(COUNT)]
    d.start(notes=notes)
    menu = d.window("Menu - Razozodi")
    spy = subprocess.Popen(["stdbuf", "-oL", "xprop", "-root", "-spy", "_NET_CLIENT_LIST_STACKING"],
                           env=d.env, stdout=subprocess.PIPE, text=True)
    try:
        harness.wait_for(lambda: d._root_prop("_NET_CLIENT_LIST_STACKING"), "the spy started")
        d.click(menu, *harness.MENU_BUTTONS["AllToDesktop"])
        harness.wait_for(lambda: len(d.note_windows()) == COUNT, "all Jotlings on the desktop", 60)
    finally:
        spy.terminate()
    states = list(stacking_lines(spy))
    spy.wait()
    jotlings = set(d.note_windows())
    # The progress window is the one that came and went during the run.
    final = set(d.clients())
    seen = {}
    for order in states:
        for w in order:
            if w not in final:
                seen[w] = seen.get(w, 0) + 1
    assert seen, "the progress window never showed in %d stacking changes" % len(states)
    status = max(seen, key=seen.get)
    above = [len(jotlings.intersection(order[order.index(status) + 1:]))
             for order in states if status in order]
    assert max(above) <= MOMENTARY, (
        "up to %d Jotlings above the progress window (%d changes watched)" % (max(above), len(above)))
    assert above[-1] <= MOMENTARY, "%d Jotlings above it when the run ended" % above[-1]


harness.main(case)
