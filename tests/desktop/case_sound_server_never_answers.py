# An audio server that takes the connection and never answers must not hold the
# program: while a due alarm rings with a sound, a Jotling sent to the listener
# is answered within a second, again and again, and the alarm still flashes
# (the ringing Jotling stays on top, away from where received ones appear).
# (Qt 6.4's sound player used to wait for such a server on the window's thread,
# about 30 s at a time, over and over.)
import math
import os
import struct
import time
import wave

import harness
from stand_ins import SilentServer, free_port, send

YELLOW = 0x80FFFF  # the Jotling's back colour, 0x00BBGGRR
BLUE = 0xFFFFFF - YELLOW  # its inverse, shown while it flashes


def write_beep(path):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(22050)
        w.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(i / 4.0)))
                               for i in range(22050)))


def pixel(d, x, y):
    """The colour at a screen point as 0x00BBGGRR."""
    rgb = d.xlib.pixel(x, y)
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16)


def case(d):
    server = SilentServer(os.path.join(d.root, "pulse-native"))
    try:
        beep = os.path.join(d.root, "beep.wav")
        write_beep(beep)
        port = free_port()
        alarm = harness.note(Data="ring", AlarmOn=harness.TRUE, SoundFileOn=harness.TRUE,
                             FlashOn=harness.TRUE, SoundFile=beep, BackColor=YELLOW,
                             OnTopOn=harness.TRUE, FrmLeft=15000.0, FrmTop=12000.0,
                             AlarmDateYear=2020, AlarmDateMonth=1, AlarmDateDay=1,
                             AlarmTimeHour=12)
        d.start(notes=[alarm], options={"Listening Port": str(port)}, wait_menu=False,
                extra_env={"PULSE_SERVER": "unix:" + os.path.join(d.root, "pulse-native")})
        harness.wait_for(lambda: server.accepted, "the program to reach the audio server", 20)
        d.window("Menu - Razozodi", timeout=5)
        ringing = harness.wait_for(lambda: [w for w in d.note_windows()], "the ringing Jotling")
        info = d.info(ringing[0])
        # Ten seconds of sends, long enough for a blocked player to show; between
        # them the ringing Jotling's background, which the flashing swaps.
        seen = set()
        end = time.monotonic() + 10
        worst = 0.0
        i = 0
        while time.monotonic() < end:
            i += 1
            worst = max(worst, send(port, "sent %d" % i))
            seen.add(pixel(d, info["x"] + 4, info["y"] + info["h"] - 4))
            time.sleep(0.2)
        print("%d Jotlings sent, the slowest answered in %.3f s" % (i, worst))
        assert {YELLOW, BLUE} <= seen, "the ringing Jotling did not flash: %s" % [
            "%06x" % c for c in seen]
        # The program still ends, at once and cleanly, with the player held up.
        t0 = time.monotonic()
        rc = d.stop()
        assert rc == 0, "the program ended with %s" % harness.describe_exit(rc)
        assert time.monotonic() - t0 < 3, "ending took %.1f s" % (time.monotonic() - t0)
    finally:
        server.close()


harness.main(case)
