#!/usr/bin/python3
"""A received Jotling: from the sender's connect to the new window mapped.

The program runs under Xvfb with no stored Jotling and its listener on a free
port. Each trial speaks the note-send conversation as another copy would
(greeting, length and its echo, the rest, "300") and times from connect() to
the MapNotify of the new Jotling's window, and to the "300" (by then the
Jotling is on disk). Prints the median of every trial of every run and the
median of each run; several programs take turns run by run.

Trials take turns between two peers: this script itself, and receive_peer
(built beside the program in bench/), a peer in C++ as another copy of the
program would be, which adds no interpreter's time to the steps it times.
  bench/receive.py --program build/razozodi [--runs 5] [--trials 20]
"""
import argparse
import os
import socket
import struct
import subprocess
import tempfile
import time

import xbench


def text(s):
    b = s.encode("utf-16-le")
    return struct.pack("<i", len(b)) + b


def message(i):
    record = struct.pack("<hhiifff", 0, 0, 0, 0x80FFFF, 8.25, 1500.0, 1800.0)
    record += text("Received %d" % i) + text("19.12.2026") + text("Liberation Sans")
    record += text(xbench.jotling(i)["Data"])
    body = text("v.1.0.0") + text("127.0.0.1") + text("bench") + record
    return struct.pack("<i", 4 + len(body)) + body


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Reply:
    """The listener's next reply, read as a watch beside the map watch: a
    window mapped while a reply is awaited gets the time it was mapped at, not
    the time the reply came."""

    def __init__(self, sock):
        self.sock = sock
        self.data = b""

    def fileno(self):
        return self.sock.fileno()

    def read(self):
        data = self.sock.recv(64)
        if not data:
            raise RuntimeError("the listener closed the connection")
        self.data += data


def recv_some(sock, maps):
    reply = Reply(sock)
    if not xbench.wait_until([reply, maps], lambda: reply.data, 10):
        raise RuntimeError("no reply")
    return reply.data


def trial(port, maps, i):
    msg = message(i)
    maps.dpy.sync()  # windows mapped before this trial are counted before it
    maps.read()
    before = len(maps.mapped)
    t0 = time.monotonic()
    sock = socket.create_connection(("127.0.0.1", port), timeout=10)
    try:
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        if not recv_some(sock, maps).startswith(b"250"):
            raise RuntimeError("no greeting")
        sock.sendall(msg[:4])
        if int(recv_some(sock, maps)) != len(msg):
            raise RuntimeError("length not echoed")
        sock.sendall(msg[4:])
        if not recv_some(sock, maps).startswith(b"300"):
            raise RuntimeError("no 300")
        answered = time.monotonic() - t0

        def shown():
            return any(not o and maps.is_utility(w) for _t, w, o in maps.mapped[before:])

        if not xbench.wait_until([maps], shown, 10):
            raise RuntimeError("no window for the received Jotling")
        t = next(t for t, w, o in maps.mapped[before:] if not o and maps.is_utility(w))
        return t - t0, answered
    finally:
        sock.close()


def peer_of(program):
    peer = os.path.join(os.path.dirname(os.path.abspath(program)), "bench", "receive_peer")
    return peer if os.path.exists(peer) else None


def peer_trial(peer, display, port, i):
    with tempfile.NamedTemporaryFile(prefix="rzmsg-") as f:
        f.write(message(i))
        f.flush()
        out = subprocess.run([peer, str(port), f.name], env=dict(os.environ, DISPLAY=display),
                             capture_output=True, text=True, timeout=30)
    if out.returncode != 0:
        raise RuntimeError("receive_peer: " + out.stderr.strip())
    shown, answered = (float(v) / 1000 for v in out.stdout.split())
    return shown, answered


def one_run(program, trials):
    disp = xbench.Display()
    port = free_port()
    run = xbench.RazozodiRun(program, disp.name, [], port=port)
    maps = xbench.MapWatch(disp.name)
    try:
        proc = run.start()
        if not xbench.wait_until([maps], lambda: maps.mapped or proc.poll() is not None, 30):
            raise RuntimeError("the program did not start")
        time.sleep(1.0)  # start-up ends with the quiet save after the menu shows
        times, peer_times = [], []
        peer = peer_of(program)
        for i in range(trials):
            times.append(trial(port, maps, i))
            time.sleep(0.3)  # the listener listens again once its replies are out
            if peer:
                peer_times.append(peer_trial(peer, disp.name, port, trials + i))
                time.sleep(0.3)
        return times, peer_times
    finally:
        run.stop()
        maps.close()
        disp.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", action="append", required=True)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--trials", type=int, default=20)
    args = ap.parse_args()
    programs = [p.rpartition("=") for p in args.program]
    # the programs take turns, run by run: a busy spell of the machine hits each
    runs = {path: [] for _n, _s, path in programs}
    for _ in range(args.runs):
        for _n, _s, path in programs:
            runs[path].append(one_run(path, args.trials))
    print("received Jotling, connect to window mapped / to the listener's \"300\" (ms)")
    for name, _s, path in programs:
        for peer, p in (("python", 0), ("c++", 1)):
            if not any(r[p] for r in runs[path]):
                continue
            for label, k in (("shown", 0), ("answered", 1)):
                every = [t[k] for r in runs[path] for t in r[p]]
                print("%-12s %-7s peer %-8s median %.2f  (run medians: %s)" % (
                    name or "razozodi", peer, label, xbench.median(every) * 1000,
                    ", ".join("%.2f" % (xbench.median([t[k] for t in r[p]]) * 1000)
                              for r in runs[path])))


if __name__ == "__main__":
    main()
