#!/usr/bin/python3
"""Start-up of the built program under Xvfb, against xpad.

For 10, 50 and 100 stored Jotlings on the desktop and 100 in the note stack
(with --big also 100 on the desktop of 100,000 characters each, in lines of
about 60) it starts the program in a fresh folder and notes, from the moment
it is started:
  shown   every desktop Jotling's window mapped (X MapNotify of its utility window)
  saved   the quiet save at the end of start-up done: the data file replaced
          with every stored record in it (inotify on Data/)
  rss     resident memory a second after the save
xpad, with 100 pads in its own config folder under a temporary HOME, gives the
time until all its pads are mapped and its memory a second later.

Runs alternate between the programs; each figure is the median of --runs runs.
Without a window manager by default; --wm openbox runs everything under
openbox as well (a window then counts as shown once openbox manages it).
--only desktop:100 (repeatable) keeps only those scenarios.
  bench/startup.py --program build/razozodi [--program before=/tmp/old/razozodi] [--runs 5]
                   [--big] [--wm openbox] [--only stack:100]
The closing lines give the ratios, each within one run of this script:
  big / short        100 big notes to the save / 100 short notes to the save
  short / xpad       100 short notes to the save / xpad showing its 100 pads
"""
import argparse
import os
import shutil
import sys
import time

import xbench

SCENARIOS = [("desktop", 10), ("desktop", 50), ("desktop", 100), ("stack", 100)]
BIG = ("big", 100)  # desktop Jotlings of 100,000 characters


def run_razozodi(program, kind, count, wm=False):
    disp = xbench.Display(wm)
    notes = [xbench.jotling(i, stacked=(kind == "stack"), big=(kind == "big"))
             for i in range(count)]
    run = xbench.RazozodiRun(program, disp.name, notes)
    maps = xbench.MapWatch(disp.name, wm)
    files = xbench.FileWatch(os.path.dirname(run.dat), "razozodi.dat")
    try:
        t0 = time.monotonic()
        proc = run.start()
        state = {"shown": None, "saved": None, "seen": 0, "notes": 0}
        want_shown = 0 if kind == "stack" else count

        def done():
            for t, w, override in maps.mapped[state["seen"]:]:
                state["seen"] += 1
                if not override and maps.is_utility(w):
                    state["notes"] += 1
                    if state["notes"] == want_shown:
                        state["shown"] = t - t0
            while files.events and state["saved"] is None:
                t = files.events.pop(0)
                if xbench.records_in(run.dat) == count:
                    state["saved"] = t - t0
            shown_ok = want_shown == 0 or state["shown"] is not None
            return shown_ok and state["saved"] is not None or proc.poll() is not None

        if not xbench.wait_until([maps, files], done, 60):
            raise RuntimeError("start-up did not end within 60 s")
        time.sleep(1.0)
        return state["shown"], state["saved"], xbench.rss_kb(proc.pid)
    finally:
        run.stop()
        maps.close()
        files.close()
        disp.close()


def run_xpad(count, wm=False):
    disp = xbench.Display(wm)
    run = xbench.XpadRun(disp.name, count)
    maps = xbench.MapWatch(disp.name, wm)
    try:
        t0 = time.monotonic()
        proc = run.start()
        state = {"shown": None}

        def done():
            pads = [t for t, _w, override in maps.mapped if not override]
            if len(pads) >= count:
                state["shown"] = pads[count - 1] - t0
            return state["shown"] is not None or proc.poll() is not None

        if not xbench.wait_until([maps], done, 60):
            raise RuntimeError("xpad did not show its pads within 60 s")
        time.sleep(1.0)
        return state["shown"], xbench.rss_kb(proc.pid)
    finally:
        run.stop()
        maps.close()
        disp.close()


def ms(v):
    return "%8.0f" % (v * 1000) if v is not None else "       -"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", action="append", required=True,
                    help="path, or name=path, of a built razozodi")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--no-xpad", action="store_true")
    ap.add_argument("--big", action="store_true", help="also 100 notes of 100,000 characters")
    ap.add_argument("--wm", choices=["openbox"], help="also run everything under openbox")
    ap.add_argument("--only", action="append", default=[],
                    help="where:notes, e.g. desktop:100 or big:100 (repeatable)")
    args = ap.parse_args()
    programs = []
    for p in args.program:
        name, _, path = p.rpartition("=")
        programs.append((name or "razozodi", path))
    xpad = not args.no_xpad and shutil.which("xpad")
    scenarios = SCENARIOS + ([BIG] if args.big else [])
    if args.only:
        wanted = {(w.split(":")[0], int(w.split(":")[1])) for w in args.only}
        scenarios = [s for s in scenarios if s in wanted]
    managers = [False] + ([True] if args.wm else [])

    results = {}  # (name, kind, count, wm) -> list of (shown, saved, rss)
    for _ in range(args.runs):
        for wm in managers:
            for kind, count in scenarios:
                for name, path in programs:
                    results.setdefault((name, kind, count, wm), []).append(
                        run_razozodi(path, kind, count, wm))
            if xpad:
                results.setdefault(("xpad", "desktop", 100, wm), []).append(run_xpad(100, wm))

    print("start-up, medians of %d runs (ms from start; RSS in MB)" % args.runs)
    print("%-12s %-8s %-7s %5s %8s %8s %8s" % ("program", "where", "wm", "notes", "shown", "saved",
                                               "rss"))
    for (name, kind, count, wm), rs in results.items():
        where = "openbox" if wm else "none"
        if name == "xpad":
            shown = xbench.median([r[0] for r in rs])
            rss = xbench.median([r[1] for r in rs])
            print("%-12s %-8s %-7s %5d %s %s %8.1f" % (name, kind, where, count, ms(shown),
                                                       ms(None), rss / 1024))
            continue
        shown = [r[0] for r in rs if r[0] is not None]
        saved = [r[1] for r in rs if r[1] is not None]
        rss = xbench.median([r[2] for r in rs])
        print("%-12s %-8s %-7s %5d %s %s %8.1f" % (
            name, kind, where, count, ms(xbench.median(shown) if shown else None),
            ms(xbench.median(saved) if saved else None), rss / 1024))

    def saved(name, kind, wm):
        rs = results.get((name, kind, 100, wm))
        return xbench.median([r[1] for r in rs if r[1] is not None]) if rs else None

    for wm in managers:
        where = "under openbox" if wm else "without a window manager"
        x = results.get(("xpad", "desktop", 100, wm))
        xshown = xbench.median([r[0] for r in x]) if x else None
        for name, _ in programs:
            short, big = saved(name, "desktop", wm), saved(name, "big", wm)
            if short and big:
                print("%s, %s: 100 big / 100 short notes to the save = %.2f x (goal 4 x)"
                      % (name, where, big / short))
            if short and xshown:
                rs = results[(name, "desktop", 100, wm)]
                xrss = xbench.median([r[1] for r in x])
                print("%s, %s: 100 notes saved / xpad 100 shown = %.2f x (goal 0.25 x), "
                      "RSS / xpad = %.2f x" % (name, where, short / xshown,
                                               xbench.median([r[2] for r in rs]) / xrss))
    sys.stdout.flush()


if __name__ == "__main__":
    main()
