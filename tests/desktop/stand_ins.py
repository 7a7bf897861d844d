"""Stand-ins for what the program talks to: an outside service that takes the
connection and never answers, and another copy of the program sending a
Jotling to the listener."""
import socket
import struct
import threading
import time

import harness


class SilentServer:
    """A Unix socket that accepts every connection and never says a word."""

    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.bind(path)
        self.sock.listen(64)
        self.held = []
        self.accepted = 0
        threading.Thread(target=self._run, daemon=True).start()

    def _run(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            self.held.append(conn)
            self.accepted += 1

    def close(self):
        for c in self.held:
            c.close()
        self.sock.close()


def text(s):
    b = s.encode("utf-16-le")
    return struct.pack("<i", len(b)) + b


def message(title):
    record = struct.pack("<hhiifff", 0, 0, 0, 0x80FFFF, 8.25, 1500.0, 1800.0)
    record += text(title) + text("19.12.2026") + text("Liberation Sans") + text("sent")
    body = text("v.1.0.0") + text("127.0.0.1") + text("case") + record
    return struct.pack("<i", 4 + len(body)) + body


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def send(port, title):
    """Speaks the note-send conversation; returns the seconds until the "300",
    or raises when a reply takes longer than a second."""
    msg = message(title)
    t0 = time.monotonic()
    with socket.create_connection(("127.0.0.1", port), timeout=1.0) as s:
        def reply():
            data = s.recv(64)
            if not data:
                raise harness.Failure("the listener closed the connection")
            return data
        try:
            if not reply().startswith(b"250"):
                raise harness.Failure("no greeting")
            s.sendall(msg[:4])
            if int(reply()) != len(msg):
                raise harness.Failure("length not echoed")
            s.sendall(msg[4:])
            if not reply().startswith(b"300"):
                raise harness.Failure("no 300")
        except socket.timeout:
            raise harness.Failure("'%s': no reply within a second (%.1f s after connecting)"
                                  % (title, time.monotonic() - t0))
    return time.monotonic() - t0
