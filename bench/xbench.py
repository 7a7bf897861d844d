"""What the desktop benchmarks share: a private X display, a watch on the
windows it maps, a watch on a file being replaced, the data file and options
file a run starts from, and small statistics.

Nothing here looks inside the program: a moment is what an outside observer
sees (a window mapped, the data file replaced), so the same measure applies to
xpad, which is run only for comparison.
"""
import ctypes
import os
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "data", "datafile"))
import make_fixtures  # noqa: E402  the record layout the core tests use

TRUE = -1


def median(values):
    return statistics.median(values) if values else float("nan")


class Display:
    """Xvfb on a display number of its own (-displayfd): runs never clash.
    With wm=True openbox manages its windows."""

    def __init__(self, wm=False):
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(r)
        self.name = ":" + number.decode().strip()
        self.wm = None
        if wm:
            self.wm = subprocess.Popen(["openbox", "--sm-disable"],
                                       env=dict(os.environ, DISPLAY=self.name),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self._wait_for_wm()

    def _wait_for_wm(self):
        d = xdisplay.Display(self.name)
        try:
            check = d.intern_atom("_NET_SUPPORTING_WM_CHECK")
            end = time.monotonic() + 10
            while not d.screen().root.get_full_property(check, X.AnyPropertyType):
                if time.monotonic() > end or self.wm.poll() is not None:
                    raise RuntimeError("openbox did not start")
                time.sleep(0.02)
        finally:
            d.close()

    def close(self):
        if self.wm and self.wm.poll() is None:
            self.wm.kill()
            self.wm.wait()
        self.proc.terminate()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:  # a server that hangs does not hang the benchmark
            self.proc.kill()
            self.proc.wait()


class MapWatch:
    """Notes each top-level window mapped on the display, with the time. Under
    a window manager a window counts as mapped once the manager lists it as
    managed (_NET_CLIENT_LIST), having put it in its frame."""

    def __init__(self, name, wm=False):
        self.wm = wm
        self.dpy = xdisplay.Display(name)
        self.root = self.dpy.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask | X.PropertyChangeMask)
        self.dpy.sync()
        self.type_atom = self.dpy.intern_atom("_NET_WM_WINDOW_TYPE")
        self.utility = self.dpy.intern_atom("_NET_WM_WINDOW_TYPE_UTILITY")
        self.clients = self.dpy.intern_atom("_NET_CLIENT_LIST")
        self.listed = set()
        self.mapped = []  # (time, window, override_redirect)

    def fileno(self):
        return self.dpy.fileno()

    def read(self):
        while self.dpy.pending_events():
            e = self.dpy.next_event()
            if e.type == X.MapNotify and not self.wm:
                self.mapped.append((time.monotonic(), e.window, e.override))
            elif e.type == X.PropertyNotify and e.atom == self.clients:
                self._read_clients()

    def _read_clients(self):
        now = time.monotonic()
        try:
            p = self.root.get_full_property(self.clients, X.AnyPropertyType)
        except Exception:
            return
        for wid in (p.value if p else []):
            if wid not in self.listed:
                self.listed.add(wid)
                self.mapped.append((now, self.dpy.create_resource_object("window", wid), False))

    def is_utility(self, window):
        """Qt maps a tool window (a Jotling's) as a utility window."""
        try:
            p = window.get_full_property(self.type_atom, X.AnyPropertyType)
        except Exception:
            return False
        return bool(p) and self.utility in p.value

    def close(self):
        self.dpy.close()


class FileWatch:
    """inotify on a folder: the times a file of a given name was replaced or
    written and closed."""

    IN_CLOSE_WRITE = 0x08
    IN_MOVED_TO = 0x80

    def __init__(self, folder, name):
        self.libc = ctypes.CDLL("libc.so.6", use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK)
        self.libc.inotify_add_watch(self.fd, folder.encode(), self.IN_CLOSE_WRITE | self.IN_MOVED_TO)
        self.name = name.encode()
        self.events = []  # times

    def fileno(self):
        return self.fd

    def read(self):
        try:
            data = os.read(self.fd, 65536)
        except BlockingIOError:
            return
        now = time.monotonic()
        at = 0
        while at < len(data):
            _wd, _mask, _cookie, length = struct.unpack_from("iIII", data, at)
            name = data[at + 16:at + 16 + length].rstrip(b"\0")
            at += 16 + length
            if name == self.name:
                self.events.append(now)

    def close(self):
        os.close(self.fd)


def wait_until(watches, done, timeout):
    """Reads the watches as their events come until done() or timeout."""
    end = time.monotonic() + timeout
    while not done():
        left = end - time.monotonic()
        if left <= 0:
            return False
        ready, _, _ = select.select(watches, [], [], min(left, 0.05))
        for w in ready:
            w.read()
        for w in watches:  # python-xlib may hold events already read
            if isinstance(w, MapWatch):
                w.read()
    return True


def rss_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def context_switches(pid):
    """Voluntary context switches of every thread of pid: one for each time a
    thread went to sleep waiting, i.e. one a wake-up."""
    total = 0
    per_thread = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/status" % (pid, tid)) as f:
                name = ""
                for line in f:
                    if line.startswith("Name:"):
                        name = line.split(None, 1)[1].strip()
                    if line.startswith("voluntary_ctxt_switches:"):
                        n = int(line.split()[1])
                        total += n
                        per_thread[tid + " " + name] = n
        except OSError:
            pass
    return total, per_thread


# --- Razozodi's files ---

def big_text(i, chars=100000, line=60):
    """A text of `chars` characters in lines of about `line` (CR LF ends a line)."""
    words = ("Note %d. " % i + "The quick brown fox jumps over the lazy dog. " * 3).split()
    lines, cur, total, k = [], "", 0, 0
    while total < chars:
        w = words[k % len(words)]
        k += 1
        if cur and len(cur) + 1 + len(w) > line:
            lines.append(cur)
            total += len(cur) + 2
            cur = w
        else:
            cur = cur + " " + w if cur else w
    return "\r\n".join(lines)[:chars]


def jotling(i, stacked=False, text_chars=700, big=False):
    """A stored Jotling of about 1.4 KB (its text is UTF-16), placed on a grid;
    a big one holds 100,000 characters in lines of about 60."""
    col, row = i % 10, (i // 10) % 10
    return dict(ToolBarOn=TRUE, ForeColor=0, BackColor=0x80FFFF, FontSize=8.25,
                FrmHeight=1500.0, FrmWidth=1800.0, FrmLeft=150.0 + col * 1850,
                FrmTop=150.0 + row * 1450, DateCreated="19.12.2026",
                FontName="Liberation Sans", TitleBarTitle="Jotling %d" % i,
                NoteStackOn=TRUE if stacked else 0,
                Data=big_text(i) if big else
                ("Note %d. " % i + "The quick brown fox jumps over the lazy dog. " * 20)
                [:text_chars])


def data_file(notes):
    return make_fixtures.data_file(
        [(len(notes) - k, make_fixtures.record(n)) for k, n in enumerate(notes)])


def records_in(path):
    try:
        with open(path, "rb") as f:
            head = f.read(8)
    except OSError:
        return -1
    if len(head) < 8:
        return 0
    return struct.unpack("<ii", head)[1]


class RazozodiRun:
    """The program in a folder of its own: Data/ in its current folder, its
    lock in its own runtime folder, on the given display."""

    def __init__(self, program, display, notes, port=0):
        self.folder = tempfile.mkdtemp(prefix="rzbench-")
        os.makedirs(os.path.join(self.folder, "Data"))
        os.makedirs(os.path.join(self.folder, "run"), mode=0o700)
        with open(os.path.join(self.folder, "Data", "razozodi.dat"), "wb") as f:
            f.write(data_file(notes))
        with open(os.path.join(self.folder, "Data", "razozodi.set"), "wb") as f:
            f.write(("Listening Port = %d\r\n" % port).encode("latin-1"))
        self.dat = os.path.join(self.folder, "Data", "razozodi.dat")
        self.program = os.path.abspath(program)
        self.display = display
        self.proc = None

    def start(self):
        env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb",
                   XDG_RUNTIME_DIR=os.path.join(self.folder, "run"), HOME=self.folder)
        self.proc = subprocess.Popen([self.program], cwd=self.folder, env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self.proc

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


class XpadRun:
    """xpad with its pads in its own config folder under a temporary HOME."""

    STYLE = ("decorations 0\nheight 300\nwidth 300\nconfirm_destroy 1\nedit_lock 0\n"
             "sticky_on_start 0\ntray_enabled 1\ntray_click_configuration 1\n"
             "back rgb(255,238,153)\nuse_back 1\ntext rgb(0,0,0)\nuse_text 1\n"
             "fontname Sans 9\ntoolbar 1\nauto_hide_toolbar 1\nscrollbar 1\n"
             "buttons New, Delete, Separator, Cut, Copy, Paste, Separator, Undo, Redo, "
             "Separator, Find\nautostart_wait_systray 0\nautostart_delay 0\n"
             "autostart_new_pad 0\nautostart_display_pads 2\nhide_from_taskbar 0\n"
             "hide_from_task_switcher 0\nline_numbering 0\n")

    def __init__(self, display, pads):
        self.folder = tempfile.mkdtemp(prefix="xpadbench-")
        conf = os.path.join(self.folder, ".config", "xpad")
        os.makedirs(conf)
        os.makedirs(os.path.join(self.folder, "run"), mode=0o700)
        with open(os.path.join(conf, "default-style"), "w") as f:
            f.write(self.STYLE)
        for i in range(pads):
            n = jotling(i)
            name = "%06d" % i
            with open(os.path.join(conf, "content-" + name), "w") as f:
                f.write(n["Data"])
            with open(os.path.join(conf, "info-" + name), "w") as f:
                f.write("width 120\nheight 100\nx %d\ny %d\nfollow_font 1\nfollow_color 1\n"
                        "sticky 0\nhidden 0\nback rgb(255,238,153)\ntext rgb(0,0,0)\n"
                        "fontname Sans 9\ncontent content-%s\n"
                        % (10 + (i % 10) * 125, 10 + (i // 10) * 100, name))
        self.display = display
        self.proc = None

    def start(self):
        env = dict(os.environ, DISPLAY=self.display, HOME=self.folder,
                   XDG_CONFIG_HOME=os.path.join(self.folder, ".config"),
                   XDG_RUNTIME_DIR=os.path.join(self.folder, "run"))
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.proc = subprocess.Popen(["xpad", "-N"], cwd=self.folder, env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self.proc

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait()
        shutil.rmtree(self.folder, ignore_errors=True)
