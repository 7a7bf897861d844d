# A due alarm plays its whole sound: a 1.000 s WAV, recorded from an audio
# server's null sink, is heard for as long as the server's own player plays it
# (Qt 6.4's sound effect used to stop 0.11-0.13 s before the end). So is the
# same second as 24-bit samples, as 32-bit floats and with an extensible format
# chunk, which Qt 6.4's player cannot decode itself (they used to be silent).
import math
import os
import struct
import wave

import harness

RATE = 44100


def write_beep(path, seconds=1.0):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = int(RATE * seconds)
        w.writeframes(b"".join(struct.pack("<h", int(16000 * math.sin(2 * math.pi * 880 * i / RATE)))
                               for i in range(frames)))


def write_beep_as(path, format_code, bits, extensible=False, seconds=1.0):
    """The beep of write_beep with other samples: PCM (1) or float (3), the
    format chunk plain or extensible (as sox writes samples wider than 16 bits)."""
    frames = int(RATE * seconds)
    values = [16000 * math.sin(2 * math.pi * 880 * i / RATE) / 32768 for i in range(frames)]
    if format_code == 3:
        data = struct.pack("<%df" % frames, *values)
    else:
        data = b"".join(struct.pack("<i", int(v * (1 << (bits - 1))))[:bits // 8]
                        for v in values)
    align = bits // 8
    fmt = struct.pack("<HHIIHH", 0xFFFE if extensible else format_code, 1, RATE, RATE * align,
                      align, bits)
    if extensible:
        fmt += struct.pack("<HHI", 22, bits, 4) + struct.pack("<H", format_code) + bytes.fromhex(
            "000000001000800000aa00389b71")
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack(
        "<I", len(data)) + data
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks)


def audible_seconds(raw):
    samples = struct.unpack("<%dh" % (len(raw) // 2), raw[:len(raw) // 2 * 2])
    loud = [i for i, s in enumerate(samples) if abs(s) > 200]
    return (loud[-1] - loud[0] + 1) / RATE if loud else 0.0


def case(d):
    env = d.audio_server(RATE)

    beep = os.path.join(d.root, "beep.wav")
    write_beep(beep)

    def recorded(name, start_playing, done):
        raw = os.path.join(d.root, name + ".raw")
        with open(raw, "wb") as out:
            rec = harness.subprocess.Popen(
                ["parec", "-d", "null.monitor", "--latency-msec=10", "--format=s16le",
                 "--rate=%d" % RATE, "--channels=1", "--raw"], stdout=out, env=env,
                start_new_session=True)
            d.procs.append(rec)
            harness.wait_for(lambda: os.path.getsize(raw) > 0, "the recorder running")
            start_playing()
            harness.wait_for(done, name + " played", 15)
            rec.terminate()
            rec.wait(5)
        with open(raw, "rb") as f:
            return audible_seconds(f.read())

    # The server's own player gives the length to expect.
    expected = recorded("paplay", lambda: d._spawn(["paplay", beep], "paplay.log", env=env),
                        lambda: audible_after(d, "paplay"))
    assert expected > 0.95, "the audio server's player: %.3f s" % expected

    def alarm_heard(name, sound):
        alarm = harness.note(Data="ring", AlarmOn=harness.TRUE, SoundFileOn=harness.TRUE,
                             FlashOn=0, SoundFile=sound, AlarmDateYear=2020, AlarmDateMonth=1,
                             AlarmDateDay=1, AlarmTimeHour=12)
        heard = recorded(name, lambda: d.start(notes=[alarm], extra_env={
            "PULSE_SERVER": env["PULSE_SERVER"]}), lambda: audible_after(d, name))
        d.stop()
        return heard

    heard = alarm_heard("alarm", beep)
    assert abs(heard - expected) < 0.02, "alarm heard for %.3f s, the file plays %.3f s" % (
        heard, expected)
    for name, format_code, bits, extensible in (("pcm24", 1, 24, True), ("float32", 3, 32, False),
                                                ("pcm16x", 1, 16, True)):
        sound = os.path.join(d.root, name + ".wav")
        write_beep_as(sound, format_code, bits, extensible)
        heard = alarm_heard(name, sound)
        assert abs(heard - expected) < 0.02, "%s alarm heard for %.3f s, the file plays %.3f s" % (
            name, heard, expected)


def audible_after(d, name):
    """The recording holds a sound followed by half a second of silence."""
    path = os.path.join(d.root, name + ".raw")
    size = os.path.getsize(path)
    if size < RATE:
        return False
    with open(path, "rb") as f:
        raw = f.read()
    samples = struct.unpack("<%dh" % (len(raw) // 2), raw[:len(raw) // 2 * 2])
    loud = [i for i, s in enumerate(samples) if abs(s) > 200]
    return bool(loud) and len(samples) - loud[-1] > RATE // 2


harness.main(case)
