# A window kept off the taskbar stays off it when it is hidden and shown again
# (openbox and icewm drop a window's state when it is withdrawn). The platform
# layer's bare window (RZ_WINDOW_PROBE) stands in for the program's: no
# window of the program is shown again after being hidden.
import os

import harness

SHOWS, APART_MS = 6, 100


def case(d):
    probe = os.environ.get("RZ_WINDOW_PROBE")
    assert probe and os.path.exists(probe), "RZ_WINDOW_PROBE names no window probe: %s" % probe
    log = os.path.join(d.root, "probe.log")
    d._spawn([probe, str(SHOWS), str(APART_MS)], "probe.log", env=dict(d.env, QT_QPA_PLATFORM="xcb"))
    harness.wait_for(lambda: "done" in open(log).read(), "the probe's shows")
    (w,) = harness.wait_for(lambda: [w for w in d.find("probe") if d.mapped(w)],
                            "the probe's window shown")

    def off():
        return {"SKIP_TASKBAR", "SKIP_PAGER"} <= d.wm_state(w) and d.taskbar_buttons() in (None, 0)
    harness.wait_for(off, "the window off the taskbar after %d shows" % (SHOWS + 1))
    harness.stays(off, "the window off the taskbar", 0.5)


harness.main(case)
