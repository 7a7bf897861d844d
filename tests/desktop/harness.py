"""Desktop cases: the built program under Xvfb, openbox and a tray (trayer),
driven as a person would (xdotool pointer and keys, windows found by title).

Adding a case
-------------
Write tests/desktop/case_<name>.py; CMake turns every case_*.py into the CTest
test desktop.<name> (label "desktop"), run in parallel with the others:

    import harness

    def case(d):
        d.start(notes=[harness.note(Data="hello")])   # program in its own folder
        menu = d.window("Menu - Razozodi")             # waits until it is shown
        d.click(menu, *harness.MENU_BUTTONS["Save"])
        harness.wait_for(lambda: d.saved_notes(), "the note saved")
        assert d.saved_notes()[0]["Data"] == "hello"

    harness.main(case)

Each case gets its own X display (-displayfd, so runs never clash), window
manager, tray, temporary folder (the program's current folder, with Data/ in
it) and runtime folder. Wait with wait_for / d.window / d.gone, never with
fixed sleeps. Anything the case started is killed at the end; on a failure the
program's output, the window list and a screenshot path are printed and the
folder is kept.

A case that needs a display without a window manager ends with
harness.main(case, window_manager=False); windows are then found among the
top-level windows. d.start_window_manager() starts the case's one later.

Window managers
---------------
Every case runs twice: desktop.<name> under openbox with trayer as the tray,
and desktop.icewm.<name> under icewm, which has a taskbar and a tray of its
own (--wm icewm). d.wm names the one a case runs under. A case that cannot
hold under one of them says why, and is then reported as skipped there:

    harness.main(case, not_under={"icewm": "why it cannot hold there"})

Run one case by hand: python3 tests/desktop/case_x.py --program build/razozodi
[--wm icewm]
"""
import argparse
import ctypes
import glob
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
# Where scripts/install-deps.sh unpacks a PulseAudio server for the sound cases
# on a machine whose own sound server must be left alone.
PRIVATE_PULSE = os.path.normpath(os.path.join(HERE, "..", "..", ".cache", "test-tools", "pulseaudio"))
SCREEN = (1280, 1024)
# The designed windows (menu, note stack, dialogs) are scaled by the program's
# display scale of 1.25 at 96 dots per inch: 12 design twips a pixel. A
# Jotling's stored size and place are plain twips: 15 a pixel.
DESIGN_TWIPS_PER_PX = 12.0
TWIPS_PER_PX = 15.0


def px(design_twips):
    return int(round(design_twips / DESIGN_TWIPS_PER_PX))


# Centres of the menu window's picture buttons, in its client pixels.
MENU_BUTTONS = {name: (px(left + 240), px(top + 240)) for name, left, top in [
    ("New", 1000, 100), ("NoteStack", 2950, 100), ("Options", 1000, 825),
    ("Save", 2950, 825), ("AllToDesktop", 1000, 1550), ("AllToNoteStack", 2950, 1550),
    ("Exit", 1000, 2275), ("Help", 2950, 2275)]}

# Places in a desktop Jotling's window of width w (pixels from its top left):
# the text, and the title bar's "-" (delete) and X (to the note stack) buttons.
def note_text(w):
    return (w // 2, 60)


def note_minus(w):
    return (w - 30, 8)


def note_x(w):
    return (w - 11, 8)


# The tray popup's items, top to bottom.
TRAY_ITEMS = ["About Razozodi", "Show Menu", "Exit Program", "Help", "All to NoteStack",
              "All to Desktop", "Save", "View Options", "View Notestack", "New Jotling",
              "Cancel"]


WINDOW_MANAGERS = ("openbox", "icewm")
# The exit status CTest counts as a skipped case (SKIP_RETURN_CODE).
SKIPPED = 77

# icewm with its taskbar at the bottom and its tray in it, nothing else that
# wakes up or starts programs, and title buttons in a known order: from the
# right close, maximise, minimise (prefoverride wins over the theme's).
ICEWM_PREFERENCES = """\
TaskBarShowClock=0
TaskBarShowAPMStatus=0
TaskBarShowCPUStatus=0
TaskBarShowMEMStatus=0
TaskBarShowNetStatus=0
TaskBarShowMailboxStatus=0
TaskBarEnableSystemTray=1
TaskBarAtTop=0
ShowPopupsAbovePointer=0
DesktopBackgroundColor="rgb:40/40/40"
"""
ICEWM_PREFOVERRIDE = """\
Theme="default/default.theme"
TitleButtonsLeft="s"
TitleButtonsRight="xmi"
"""


class Failure(AssertionError):
    pass


def wait_for(predicate, what, timeout=10.0, interval=0.05):
    """Polls predicate until it gives a true value (returned) or raises Failure
    naming what was awaited once timeout seconds have passed."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out waiting for: " + what)
        time.sleep(interval)


def stays(predicate, what, duration=1.0, interval=0.05):
    """Checks that predicate stays true for duration seconds."""
    end = time.monotonic() + duration
    while time.monotonic() < end:
        if not predicate():
            raise Failure("no longer true: " + what)
        time.sleep(interval)


# --- the data file: the layout of tests/data/datafile/make_fixtures.py ---

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data",
                                "datafile"))
import make_fixtures  # noqa: E402  the record layout the core tests use

TRUE = -1


def note(**fields):
    """A Jotling record as the new-note template makes it, with fields replaced.
    Booleans are -1 / 0, sizes twips; a Pwd of up to 16 characters is a
    password in clear, which the program accepts."""
    n = dict(ToolBarOn=TRUE, ForeColor=0, BackColor=0x80FFFF, FontSize=8.25,
             FrmHeight=2400.0, FrmWidth=3000.0, FrmLeft=1500.0, FrmTop=1500.0,
             DateCreated="19.12.2026", FontName="Liberation Sans")
    n.update(fields)
    return n


def encode_datafile(notes):
    """The file holding these Jotlings in directory order (the order they load);
    the records lie the other way round, the first entry's record last."""
    count = len(notes)
    return make_fixtures.data_file(
        [(count - i, make_fixtures.record(n)) for i, n in enumerate(notes)])


def decode_datafile(data):
    """The records of a data file, in directory order, each a dict with its
    directory number under "number"."""
    if not data:
        return []
    _total, count = struct.unpack_from("<ii", data, 0)
    notes = []
    for i in range(count):
        number, pos, length = struct.unpack_from("<iii", data, 8 + 12 * i)
        rec = data[pos - 1:pos - 1 + length]
        n = {"number": number}
        at = 0
        m = make_fixtures
        for names, fmt, size in ((m.BOOLS, "<h", 2), (m.INTS, "<h", 2), (m.LONGS, "<i", 4),
                                 (m.SINGLES, "<f", 4)):
            for f in names:
                (n[f],) = struct.unpack_from(fmt, rec, at)
                at += size
        for f in m.TEXTS:
            (c,) = struct.unpack_from("<i", rec, at)
            n[f] = rec[at + 4:at + 4 + c].decode("utf-16-le")
            at += 4 + c
        notes.append(n)
    return notes


def options_text(options):
    """Lines of the options file; networking off unless a case asks for it."""
    opts = {"Listening Port": "0"}
    opts.update(options or {})
    return "".join("%s = %s\r\n" % kv for kv in opts.items()).encode("latin-1")


# --- X ---

class _Xlib:
    """The few Xlib calls the command-line tools do not offer."""

    def __init__(self, display):
        self.lib = ctypes.CDLL("libX11.so.6")
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.lib.XInternAtom.restype = ctypes.c_ulong
        self.lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.XGetSelectionOwner.restype = ctypes.c_ulong
        self.lib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.lib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.c_long, ctypes.c_void_p]
        self.lib.XFlush.argtypes = [ctypes.c_void_p]
        self.dpy = self.lib.XOpenDisplay(display.encode())
        if not self.dpy:
            raise Failure("cannot open display " + display)

    def selection_owner(self, name):
        atom = self.lib.XInternAtom(self.dpy, name.encode(), 0)
        return self.lib.XGetSelectionOwner(self.dpy, atom)

    def client_message(self, wid, name, *data):
        """Sends a client message to the root window, as a pager does."""
        class Message(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                        ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("l", ctypes.c_long * 5),
                        ("pad", ctypes.c_long * 24)]
        ev = Message()
        ev.type = 33  # ClientMessage
        ev.send_event = 1
        ev.window = wid
        ev.message_type = self.lib.XInternAtom(self.dpy, name.encode(), 0)
        ev.format = 32
        for i, v in enumerate(data):
            ev.l[i] = v
        mask = (1 << 19) | (1 << 20)  # SubstructureNotify | SubstructureRedirect
        self.lib.XSendEvent(self.dpy, self.lib.XDefaultRootWindow(self.dpy), 0, mask,
                            ctypes.byref(ev))
        self.lib.XFlush(self.dpy)

    def pixel(self, x, y):
        """The colour at a point of the screen, as 0xRRGGBB."""
        lib = self.lib
        lib.XGetImage.restype = ctypes.c_void_p
        lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.XGetPixel.restype = ctypes.c_ulong
        lib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        lib.XDestroyImage.argtypes = [ctypes.c_void_p]
        all_planes, z_pixmap = 0xFFFFFFFF, 2
        image = lib.XGetImage(self.dpy, lib.XDefaultRootWindow(self.dpy), x, y, 1, 1,
                              all_planes, z_pixmap)
        if not image:
            raise Failure("cannot read the screen at %d,%d" % (x, y))
        value = lib.XGetPixel(image, 0, 0)
        lib.XDestroyImage(image)
        return value & 0xFFFFFF

    def close(self):
        if self.dpy:
            self.lib.XCloseDisplay(self.dpy)
            self.dpy = None


def _pulse_server():
    """The PulseAudio server to run and what its environment needs: the
    installed one, else the private copy."""
    if shutil.which("pulseaudio"):
        return ["pulseaudio"], {}
    exe = os.path.join(PRIVATE_PULSE, "usr", "bin", "pulseaudio")
    modules = glob.glob(os.path.join(PRIVATE_PULSE, "usr", "lib", "pulse-*", "modules"))
    if not os.access(exe, os.X_OK) or not modules:
        raise Failure("no PulseAudio server: scripts/install-deps.sh test provides one")
    libs = glob.glob(os.path.join(PRIVATE_PULSE, "usr", "lib", "*", "pulseaudio"))
    # No daemon.conf of the system's: the copy's defaults hold.
    return [exe, "-p", modules[0]], {"LD_LIBRARY_PATH": ":".join(libs), "PULSE_CONFIG": "/dev/null"}


class Desktop:
    """One X display with a window manager (openbox or icewm; none when a case
    runs without one) and a tray (trayer; icewm's own under icewm), and the
    program run on it."""

    def __init__(self, program, wm="openbox"):
        self.program = os.path.abspath(program)
        self.wm = wm
        self.root = tempfile.mkdtemp(prefix="rz-desktop-")
        self.cwd = os.path.join(self.root, "run")
        self.runtime = os.path.join(self.root, "runtime")
        self.home = os.path.join(self.root, "home")
        for d in (self.cwd, self.runtime, self.home):
            os.makedirs(d, mode=0o700)
        self.procs = []
        self.prog = None
        self.prog_log = os.path.join(self.root, "program.log")
        self.display = None
        self.xlib = None
        self.window_manager = True

    # -- processes --
    def _spawn(self, argv, log, env=None, cwd=None, **kw):
        out = open(os.path.join(self.root, log), "ab")
        p = subprocess.Popen(argv, stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                             env=env or self.env, cwd=cwd or self.root, start_new_session=True,
                             **kw)
        out.close()
        self.procs.append(p)
        return p

    def up(self, window_manager=True):
        r, w = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % SCREEN,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(w,), stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.root, "xvfb.log"), "wb"), start_new_session=True)
        self.procs.append(xvfb)
        os.close(w)
        number = b""
        with os.fdopen(r, "rb") as f:
            while not number.endswith(b"\n"):
                c = f.read(1)
                if not c:
                    raise Failure("Xvfb did not start (see %s/xvfb.log)" % self.root)
                number += c
        self.display = ":" + number.decode().strip()
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "DISPLAY": self.display, "HOME": self.home, "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "LANG": "C.UTF-8", "NO_AT_BRIDGE": "1",
        }
        # a sanitized build (make sanitize) keeps its sanitizer settings
        self.env.update({k: v for k, v in os.environ.items()
                         if k in ("ASAN_OPTIONS", "UBSAN_OPTIONS")})
        self.xlib = _Xlib(self.display)
        self.window_manager = False
        if window_manager:
            self.start_window_manager()
        if not (window_manager and self.wm == "icewm"):
            self._spawn(["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                         "--width", "200", "--height", "32", "--SetDockType", "true"],
                        "trayer.log")
        wait_for(lambda: self.xlib.selection_owner("_NET_SYSTEM_TRAY_S0"), "the tray")
        return self

    def start_window_manager(self):
        """Starts the case's window manager and waits until it manages windows
        (under icewm also until its tray is there)."""
        if self.wm == "icewm":
            config = os.path.join(self.root, "icewm")
            os.makedirs(config, exist_ok=True)
            for name, text in (("preferences", ICEWM_PREFERENCES),
                               ("prefoverride", ICEWM_PREFOVERRIDE)):
                with open(os.path.join(config, name), "w") as f:
                    f.write(text)
            self._spawn(["icewm"], "icewm.log", env=dict(self.env, ICEWM_PRIVCFG=config))
        else:
            self._spawn(["openbox", "--sm-disable"], "openbox.log")
        self.window_manager = True
        wait_for(lambda: self._root_prop("_NET_SUPPORTING_WM_CHECK"), self.wm)
        if self.wm == "icewm":
            wait_for(lambda: self.xlib.selection_owner("_NET_SYSTEM_TRAY_S0"), "icewm's tray")

    def audio_server(self, rate):
        """Starts a PulseAudio server of the case's own with a null sink named
        "null": its own socket, home and runtime folder, no session bus, so a
        sound server the user runs is never touched. Returns the environment
        for its clients."""
        pulse_dir = os.path.join(self.root, "pulse")
        os.makedirs(pulse_dir)
        socket = os.path.join(pulse_dir, "native")
        clients = dict(self.env, PULSE_SERVER="unix:" + socket, HOME=pulse_dir)
        argv, server_env = _pulse_server()
        server_env.update(DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(pulse_dir, "no-bus"))
        self._spawn(argv + ["-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                            "--use-pid-file=no",
                            "-L", "module-null-sink sink_name=null rate=%d" % rate,
                            "-L", "module-native-protocol-unix socket=%s auth-anonymous=1" % socket],
                    "pulseaudio.log", env=dict(clients, **server_env))
        wait_for(lambda: os.path.exists(socket), "the audio server")
        return clients

    def start(self, notes=None, options=None, data=None, wait_menu=True, extra_env=None):
        """Starts the program in its own folder: Data/ holds these Jotlings (or
        the raw bytes of data) and options. Waits for the menu window."""
        data_dir = os.path.join(self.cwd, "Data")
        os.makedirs(data_dir, exist_ok=True)
        with open(os.path.join(data_dir, "razozodi.set"), "wb") as f:
            f.write(options_text(options))
        with open(self.data_path, "wb") as f:
            f.write(data if data is not None else encode_datafile(notes or []))
        env = dict(self.env, QT_QPA_PLATFORM="xcb")
        env.update(extra_env or {})
        self.prog = self._spawn([self.program], "program.log", env=env, cwd=self.cwd)
        if wait_menu:
            self.window("Menu - Razozodi", timeout=20)
        return self.prog

    @property
    def data_path(self):
        return os.path.join(self.cwd, "Data", "razozodi.dat")

    def saved_notes(self):
        with open(self.data_path, "rb") as f:
            return decode_datafile(f.read())

    def alive(self):
        return self.prog is not None and self.prog.poll() is None

    def assert_alive(self, what=""):
        if not self.alive():
            raise Failure("the program ended (%s) %s" % (describe_exit(self.prog.returncode), what))

    def wait_exit(self, timeout=10):
        wait_for(lambda: not self.alive(), "the program to end", timeout)
        return self.prog.returncode

    def stop(self, timeout=10):
        """Ends the program as the session would (SIGTERM: it saves first)."""
        if self.alive():
            self.prog.send_signal(signal.SIGTERM)
            return self.wait_exit(timeout)
        return self.prog.returncode if self.prog else None

    def end_session(self, at_once=False):
        """Ends the session under the program: the window manager and the tray
        go, then the X server (at_once: the server alone, killed). This script's
        own X connection closes first, or Xlib would end it with the server."""
        self.xlib.close()
        xvfb = self.procs[0]
        helpers = [p for p in self.procs[1:] if p is not self.prog]
        for p in [xvfb] if at_once else list(reversed(helpers)) + [xvfb]:
            p.send_signal(signal.SIGKILL if at_once else signal.SIGTERM)
            p.wait(10)

    def down(self):
        if self.xlib:
            self.xlib.close()
        for p in reversed(self.procs):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        for p in self.procs:
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                pass

    # -- X tools --
    def x(self, *argv, check=True):
        r = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=20)
        if check and r.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(argv), r.stderr.strip()))
        return r.stdout

    def _root_prop(self, name):
        out = self.x("xprop", "-root", name, check=False)
        return "#" in out and out.split("#", 1)[1].strip()

    def clients(self):
        """The windows the window manager manages, as X ids (without one: the
        top-level windows)."""
        if not self.window_manager:
            out = self.x("xwininfo", "-root", "-children", check=False)
            return [int(line.split()[0], 16) for line in out.splitlines()
                    if line.strip().startswith("0x")]
        out = self._root_prop("_NET_CLIENT_LIST") or ""
        return [int(w, 16) for w in out.replace(" ", "").split(",") if w]

    def title(self, wid):
        out = self.x("xprop", "-id", str(wid), "_NET_WM_NAME", check=False)
        if '"' not in out:
            out = self.x("xprop", "-id", str(wid), "WM_NAME", check=False)
        if '"' not in out:
            return None
        return out.split('"', 1)[1].rsplit('"', 1)[0]

    def find(self, title):
        """Managed windows with exactly this title."""
        return [w for w in self.clients() if self.title(w) == title]

    def note_windows(self):
        """Shown desktop Jotlings (their windows carry the program's name)."""
        return [w for w in self.find("Razozodi") if self.mapped(w)]

    def window(self, title, timeout=10):
        """Waits for a shown window with this title and returns its id."""
        def shown():
            self.assert_alive("while waiting for '%s'" % title)
            for w in self.find(title):
                if self.info(w)["mapped"]:
                    return w
            return None
        return wait_for(shown, "window '%s'" % title, timeout)

    def info(self, wid):
        """Map state and geometry of a window (x, y: the client's place on screen)."""
        out = self.x("xwininfo", "-id", str(wid), check=False)
        if not out:
            return {"exists": False, "mapped": False}
        v = {}
        for line in out.splitlines():
            line = line.strip()
            for key, name in (("Absolute upper-left X:", "x"), ("Absolute upper-left Y:", "y"),
                              ("Width:", "w"), ("Height:", "h")):
                if line.startswith(key):
                    v[name] = int(line.split(":")[1])
            if line.startswith("Map State:"):
                v["mapped"] = line.endswith("IsViewable")
        if "mapped" not in v:  # the window went while xwininfo looked at it
            return {"exists": False, "mapped": False}
        v["exists"] = True
        return v

    def mapped(self, wid):
        return self.info(wid)["mapped"]

    def gone(self, wid, timeout=5):
        """Waits until the window is no longer shown."""
        wait_for(lambda: not self.mapped(wid), "window %#x to disappear" % wid, timeout)

    def frame_extents(self, wid):
        """Left, right, top and bottom of the frame openbox draws round the window."""
        out = self.x("xprop", "-id", str(wid), "_NET_FRAME_EXTENTS", check=False)
        if "=" not in out:
            return (0, 0, 0, 0)
        return tuple(int(n) for n in out.split("=", 1)[1].split(","))

    def frame_point(self, wid, part):
        """A screen point on the window's title bar under the window manager's
        theme (openbox's default one; icewm's default with the buttons set in
        ICEWM_PREFOVERRIDE): "caption" (middle of the title), "icon" (the
        window menu), "iconify", "maximize" or "close"."""
        i = self.info(wid)
        right = i["x"] + i["w"]
        if self.wm == "icewm":
            # A title bar 19 high right above the window; from the right the
            # buttons close (28 wide), maximise and minimise (20 each), each
            # only when the window allows what it does.
            y = i["y"] - 10
            offsets = {"icon": 11}
            allowed = self.allowed_actions(wid)
            edge = 0
            for name, action, width in (("close", "CLOSE", 28), ("maximize", "MAXIMIZE_HORZ", 20),
                                        ("iconify", "MINIMIZE", 20)):
                if action in allowed:
                    offsets[name] = -(edge + width // 2)
                    edge += width
            if part not in offsets and part != "caption":
                raise Failure("icewm shows no %s button on window %#x" % (part, wid))
        else:
            y = i["y"] - self.frame_extents(wid)[2] // 2
            offsets = {"icon": 9, "iconify": -42, "maximize": -26, "close": -10}
        if part == "caption":
            return i["x"] + i["w"] // 2, y
        off = offsets[part]
        return (i["x"] + off if off > 0 else right + off), y

    def wm_state(self, wid):
        """The _NET_WM_STATE atoms of a window, without the prefix."""
        out = self.x("xprop", "-id", str(wid), "_NET_WM_STATE", check=False)
        if "=" not in out:
            return set()
        return {a.strip().replace("_NET_WM_STATE_", "") for a in out.split("=", 1)[1].split(",")
                if a.strip()}

    def allowed_actions(self, wid):
        """The _NET_WM_ALLOWED_ACTIONS the window manager gives a window, without the prefix."""
        out = self.x("xprop", "-id", str(wid), "_NET_WM_ALLOWED_ACTIONS", check=False)
        if "=" not in out:
            return set()
        return {a.strip().replace("_NET_WM_ACTION_", "") for a in out.split("=", 1)[1].split(",")
                if a.strip()}

    def close_request(self, wid):
        """Asks the window manager to close the window (_NET_CLOSE_WINDOW, source: a pager)."""
        self.xlib.client_message(wid, "_NET_CLOSE_WINDOW", 0, 2)

    def focus(self):
        """The window that has the keyboard focus."""
        out = self.x("xdotool", "getwindowfocus", check=False).strip()
        return int(out) if out else None

    def focus_passes(self, seen, allowed):
        """The windows other than allowed (and none) that were active in turn,
        with their titles: where a focus that should go straight back went."""
        return ["%#x '%s'" % (w, self.title(w)) for w in seen.windows if w and w not in allowed]

    def settled_focus(self, away_from=(), what="the keyboard focus to settle", timeout=10):
        """Waits until the focus has left the windows away_from and holds still
        (the window manager and the program may each move it once a window
        closes) and returns where it landed. A case checks that place, so a
        hand-back that never comes fails at once rather than after a wait in
        which the window manager might give the focus there."""
        last = [None, 0]

        def still():
            f = self.focus()
            if f in away_from:
                last[0], last[1] = None, 0
                return None
            last[1] = last[1] + 1 if f == last[0] else 0
            last[0] = f
            return f if last[1] >= 6 else None
        return wait_for(still, what, timeout)

    def watch_active(self):
        """Records every window the window manager makes the active one from
        now on (_NET_ACTIVE_WINDOW, also one that has it only for a moment):
        with d.watch_active() as seen: ...; seen.windows lists them in order."""
        return ActiveWatch(self)

    def window_state(self, wid):
        """The window's ICCCM state (WM_STATE) as the window manager set it:
        "Normal", "Iconic" or "Withdrawn" (also when it has none: not managed)."""
        out = self.x("xprop", "-id", str(wid), "WM_STATE", check=False)
        for line in out.splitlines():
            if "window state:" in line:
                return line.split(":", 1)[1].strip()
        return "Withdrawn"

    def active(self):
        out = self._root_prop("_NET_ACTIVE_WINDOW")
        return int(out, 16) if out else None

    def taskbar_buttons(self):
        """The number of buttons on icewm's taskbar (its task pane's shown
        windows); None under another window manager."""
        if self.wm != "icewm" or not self.window_manager:
            return None
        out = self.x("xwininfo", "-root", "-tree", check=False)
        pane_indent = None
        count = 0
        for line in out.splitlines():
            if not line.strip().startswith("0x"):
                continue
            indent = len(line) - len(line.lstrip())
            if '"TaskPane"' in line:
                pane_indent = indent
            elif pane_indent is not None and indent <= pane_indent:
                break
            elif pane_indent is not None and self.mapped(int(line.split()[0], 16)):
                # direct children only: the buttons' own windows lie deeper
                child_indent = child_indent if count else indent
                count += indent == child_indent
        return count

    def tray_place(self):
        """The screen centre of our icon in the tray, or None without one: the
        program's window that a tray has taken in (into trayer's panel or
        icewm's taskbar), which is no top-level window and no managed one."""
        out = self.x("xwininfo", "-root", "-tree", check=False)
        lines = [l for l in out.splitlines() if l.strip().startswith("0x")]
        if not lines:
            return None
        top = min(len(l) - len(l.lstrip()) for l in lines)
        managed = set(self.clients())
        for line in lines:
            if '("razozodi"' not in line or len(line) - len(line.lstrip()) <= top:
                continue
            wid = int(line.split()[0], 16)
            if wid in managed:
                continue
            geo = line.split(")")[-1].split()
            w, h = (int(n) for n in geo[0].split("+")[0].split("x"))
            ax, ay = (int(n) for n in geo[1].lstrip("+").split("+"))
            if self.mapped(wid):
                return ax + w // 2, ay + h // 2
        return None

    def tray_icon(self):
        """Waits for our icon to settle in the tray and returns its screen centre
        (the tray moves an icon into place after it appears)."""
        last = [None]

        def settled():
            place = self.tray_place()
            same = place is not None and place == last[0]
            last[0] = place
            return place if same else None
        return wait_for(settled, "the program's icon in the tray", interval=0.15)

    # -- input --
    def move(self, x, y, wid=None):
        if wid is None:
            self.x("xdotool", "mousemove", str(x), str(y))
        else:
            self.x("xdotool", "mousemove", "--window", str(wid), str(x), str(y))

    def click(self, wid, x, y, button=1, repeat=1):
        """Clicks at (x, y) in the window (None: on the screen)."""
        self.move(x, y, wid)
        time.sleep(0.05)
        self.x("xdotool", "click", "--repeat", str(repeat), "--delay", "80", str(button))

    def quick_click(self, wid, x, y, button=1, repeat=1, jitter=(3, 2)):
        """Clicks at (x, y) in the window as a hand does: the pointer moves a
        few pixels, less than the drag distance (10), between press and
        release."""
        for n in range(repeat):
            self.move(x, y, wid)
            time.sleep(0.05)
            self.press(button)
            time.sleep(0.02)
            self.move(x + jitter[0], y + jitter[1], wid)
            time.sleep(0.02)
            self.release(button)
            if n + 1 < repeat:
                time.sleep(0.08)

    def press(self, button=1):
        self.x("xdotool", "mousedown", str(button))

    def release(self, button=1):
        self.x("xdotool", "mouseup", str(button))

    def drag(self, wid, start, end, steps=8, button=1):
        """Drags with the button held from start to end (window coordinates)."""
        self.move(*start, wid)
        time.sleep(0.05)
        self.press(button)
        time.sleep(0.05)
        for i in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * i // steps,
                      start[1] + (end[1] - start[1]) * i // steps, wid)
            time.sleep(0.03)
        self.release(button)

    def key(self, *keys, wid=None):
        """Presses keys (xdotool names: Escape, Return, ctrl+a ...) on the focus."""
        argv = ["xdotool", "key", "--delay", "30"]
        if wid is not None:
            argv += ["--window", str(wid)]
        self.x(*argv, *keys)

    def type(self, text):
        self.x("xdotool", "type", "--delay", "20", text)

    def tray_menu(self, item):
        """Right-clicks the tray icon and chooses an item of its popup menu."""
        x, y = self.tray_icon()
        self.click(None, x, y, button=3)
        try:
            menu = wait_for(self._popup, "the tray's popup menu", timeout=2)
        except Failure:
            # An icon that has just been docked can miss its first click.
            self.click(None, x, y, button=3)
            menu = wait_for(self._popup, "the tray's popup menu")
        info = self.info(menu)
        row = info["h"] / len(TRAY_ITEMS)
        index = TRAY_ITEMS.index(item)
        cx, cy = info["w"] // 2, int(row * index + row / 2)
        # A menu item needs the pointer to move over it before the click.
        self.move(cx, cy - 3, menu)
        time.sleep(0.08)
        self.move(cx, cy, menu)
        time.sleep(0.08)
        self.x("xdotool", "click", "1")

    def _popup(self):
        """A shown override-redirect window of the program (a popup menu)."""
        out = self.x("xwininfo", "-root", "-children", check=False)
        for line in out.splitlines():
            if '("razozodi"' in line:
                wid = int(line.split()[0], 16)
                if wid not in self.clients() and self.mapped(wid):
                    return wid
        return None

    def picture(self):
        """The screen as a user sees it, for checking pixels: ImageMagick's
        import composes every window (xwd -root shows popups and windows whose
        X window was made before they were shown as black)."""
        r = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=self.env,
                           capture_output=True, timeout=20)
        if r.returncode != 0 or len(r.stdout) != SCREEN[0] * SCREEN[1] * 3:
            raise Failure("import -window root failed: %s" % r.stderr.decode(errors="replace"))
        return Picture(r.stdout)

    def screenshot(self, name="screen.png"):
        path = os.path.join(self.root, name)
        if shutil.which("import"):
            self.x("import", "-window", "root", path, check=False)
            return path
        return None

    def report(self):
        lines = ["--- folder %s (display %s)" % (self.root, self.display)]
        if self.prog is not None:
            lines.append("program: %s" % (describe_exit(self.prog.returncode)
                                          if self.prog.poll() is not None else "running"))
        try:
            for w in self.clients():
                i = self.info(w)
                lines.append("window %#x '%s' mapped=%s %sx%s+%s+%s state=%s" % (
                    w, self.title(w), i.get("mapped"), i.get("w"), i.get("h"), i.get("x"),
                    i.get("y"), ",".join(sorted(self.wm_state(w)))))
            lines.append("focus %s" % self.focus())
            shot = self.screenshot()
            if shot:
                lines.append("screenshot %s" % shot)
        except Exception as e:  # the display may be gone
            lines.append("(no window list: %s)" % e)
        try:
            with open(self.prog_log, errors="replace") as f:
                lines.append("--- program output\n" + f.read()[-4000:])
        except OSError:
            pass
        return "\n".join(lines)


class Picture:
    """The screen's pixels: at(x, y) gives (red, green, blue)."""

    def __init__(self, rgb):
        self.rgb = rgb

    def at(self, x, y):
        i = (y * SCREEN[0] + x) * 3
        return tuple(self.rgb[i:i + 3])

    def share(self, rect, colour):
        """The share of the pixels of rect (x, y, w, h) that have this colour."""
        x0, y0, w, h = rect
        hits = sum(self.at(x, y) == tuple(colour) for y in range(y0, y0 + h)
                   for x in range(x0, x0 + w))
        return hits / float(w * h)


class ActiveWatch:
    """Every change of the root window's _NET_ACTIVE_WINDOW while it runs."""

    def __init__(self, desktop):
        self.d = desktop
        self.windows = []

    def __enter__(self):
        self.spy = subprocess.Popen(["stdbuf", "-oL", "xprop", "-root", "-spy", "_NET_ACTIVE_WINDOW"],
                                    env=self.d.env, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.first = threading.Event()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        # xprop prints the value it starts with: from then on it sees every change.
        if not self.first.wait(5):
            raise Failure("xprop -spy did not start")
        return self

    def _read(self):
        for line in self.spy.stdout:
            if "#" in line:
                value = line.split("#", 1)[1].split(",")[0].strip()
                self.windows.append(int(value, 16) if value.startswith("0x") else 0)
                self.first.set()
            elif "_NET_ACTIVE_WINDOW" in line:
                self.first.set()

    def __exit__(self, *exc):
        time.sleep(0.1)  # changes the window manager made a moment ago
        self.spy.terminate()
        self.spy.wait(5)
        self.reader.join(5)
        return False


def describe_exit(rc):
    if rc is None:
        return "still running"
    if rc < 0:
        return "killed by %s" % signal.Signals(-rc).name
    return "exit status %d" % rc


def main(case, window_manager=True, not_under=None):
    """Runs one case on a desktop of its own (without a window manager when
    window_manager is False) under the window manager given by --wm; exit
    status 0 when it passed. not_under maps a window manager to the reason
    the case cannot hold under it: there it is skipped, saying why."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--wm", choices=WINDOW_MANAGERS, default="openbox")
    args = ap.parse_args()
    reason = (not_under or {}).get(args.wm)
    if reason:
        print("not run under %s: %s" % (args.wm, reason))
        sys.exit(SKIPPED)
    tools = ["Xvfb", "trayer", "xdotool", "xwininfo", "xprop", "import", args.wm]
    for tool in tools:
        if not shutil.which(tool):
            print("missing %s: run scripts/install-deps.sh test" % tool)
            sys.exit(1)
    d = Desktop(args.program, args.wm)
    ok = False
    try:
        d.up(window_manager)
        case(d)
        if d.prog is not None and d.prog.poll() is not None and d.prog.returncode < 0:
            raise Failure("the program was " + describe_exit(d.prog.returncode))
        ok = True
    except Exception:
        traceback.print_exc(file=sys.stdout)
        print(d.report())
    finally:
        d.down()
        if ok:
            shutil.rmtree(d.root, ignore_errors=True)
    sys.exit(0 if ok else 1)
