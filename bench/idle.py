#!/usr/bin/python3
"""Wake-ups of an idle program with 20 Jotlings and no alarm, per minute.

Counted as the voluntary context switches of all the program's threads over
--seconds (from /proc/<pid>/task/*/status): a thread switches out voluntarily
each time it goes back to sleep, once per wake-up. The runs go on side by side,
each on its own Xvfb, after start-up has ended (data file saved) and 3 s more.
xpad with 20 pads is measured the same way beside them.
  bench/idle.py --program build/razozodi [--runs 5] [--seconds 60]
"""
import argparse
import os
import shutil
import time

import xbench


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", action="append", required=True)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--seconds", type=float, default=60)
    ap.add_argument("--notes", type=int, default=20)
    ap.add_argument("--no-xpad", action="store_true")
    args = ap.parse_args()

    started = []  # (name, display, run)
    names = []
    for p in args.program:
        name, _, path = p.rpartition("=")
        names.append(name or "razozodi")
        for _ in range(args.runs):
            disp = xbench.Display()
            run = xbench.RazozodiRun(path, disp.name, [xbench.jotling(i) for i in range(args.notes)])
            files = xbench.FileWatch(os.path.dirname(run.dat), "razozodi.dat")
            run.start()
            started.append((names[-1], disp, run, files))
    if not args.no_xpad and shutil.which("xpad"):
        names.append("xpad")
        for _ in range(args.runs):
            disp = xbench.Display()
            run = xbench.XpadRun(disp.name, args.notes)
            run.start()
            started.append(("xpad", disp, run, None))
    try:
        for name, _disp, run, files in started:
            if files:
                xbench.wait_until(
                    [files],
                    lambda: any(xbench.records_in(run.dat) == args.notes for _ in files.events), 30)
        time.sleep(3)
        first = [xbench.context_switches(run.proc.pid) for _n, _d, run, _f in started]
        time.sleep(args.seconds)
        last = [xbench.context_switches(run.proc.pid) for _n, _d, run, _f in started]
        per_minute = {}
        detail = {}
        for (name, _d, _r, _f), (_a, ta), (_b, tb) in zip(started, first, last):
            # Threads that ended meanwhile are left out; new ones count from 0.
            deltas = {tid: n - ta.get(tid, 0) for tid, n in tb.items()}
            per_minute.setdefault(name, []).append(sum(deltas.values()) * 60.0 / args.seconds)
            by_name = {}
            for tid, d in deltas.items():
                thread = tid.split(" ", 1)[1]
                by_name[thread] = by_name.get(thread, 0) + d
            for thread, d in by_name.items():
                if d:
                    detail.setdefault(name, {}).setdefault(thread, []).append(
                        d * 60.0 / args.seconds)
        print("idle wake-ups per minute, %d notes (voluntary context switches, all threads)"
              % args.notes)
        for name in names:
            v = per_minute.get(name, [])
            threads = ", ".join("%s %.0f" % (t, xbench.median(n))
                                for t, n in sorted(detail.get(name, {}).items()))
            print("%-12s median %6.1f  runs %s  (by thread: %s)" % (
                name, xbench.median(v), " ".join("%.0f" % x for x in v), threads or "none"))
    finally:
        for _n, disp, run, files in started:
            run.stop()
            if files:
                files.close()
            disp.close()


if __name__ == "__main__":
    main()
