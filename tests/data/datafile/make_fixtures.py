#!/usr/bin/env python3
"""Writes the byte-exact data files and send record the core tests compare
against. Built with struct alone, apart from the program's own writer."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

BOOLS = ["PwdOn", "OnTopOn", "PwdReadonlyOn", "PwdOpenCloseOn", "AlarmOn", "SoundFileOn",
         "FlashOn", "NoteStackOn", "ToolBarOn", "FrmScrolledOn", "BackPicOn", "FontBoldOn",
         "FontItalicOn"]
INTS = ["AlarmDateMonth", "AlarmDateYear", "AlarmTimeHour", "AlarmTimeMinute",
        "AlarmTimeSecond", "AlarmDateDay"]
LONGS = ["ForeColor", "BackColor"]
SINGLES = ["FontSize", "FrmHeight", "FrmHeightBefore", "FrmLeft", "FrmTop", "FrmWidth"]
TEXTS = ["TitleBarTitle", "DateCreated", "PicFile", "Pwd", "FontName", "Data", "SoundFile",
         "Comments"]


def text(s):
    b = s.encode("utf-16-le")
    return struct.pack("<i", len(b)) + b


def record(n):
    out = b"".join(struct.pack("<h", n.get(f, 0)) for f in BOOLS)
    out += b"".join(struct.pack("<h", n.get(f, 0)) for f in INTS)
    out += b"".join(struct.pack("<i", n.get(f, 0)) for f in LONGS)
    out += b"".join(struct.pack("<f", n.get(f, 0.0)) for f in SINGLES)
    out += b"".join(text(n.get(f, "")) for f in TEXTS)
    return out


def data_file(entries):
    """entries: (number, record bytes) in directory order; the records lie in
    the opposite order, the first entry's record last."""
    if not entries:
        return b""
    n = len(entries)
    records = list(reversed([r for _, r in entries]))
    pos = 8 + 12 * n + 1
    positions = []
    for r in records:
        positions.append(pos)
        pos += len(r)
    positions.reverse()
    out = struct.pack("<ii", pos - 1, n)
    for (number, r), p in zip(entries, positions):
        out += struct.pack("<iii", number, p, len(r))
    return out + b"".join(records)




A = dict(PwdOn=-1, PwdReadonlyOn=-1, AlarmOn=-1, FlashOn=-1, ToolBarOn=-1, FontBoldOn=-1,
         AlarmDateMonth=12, AlarmDateYear=2026, AlarmTimeHour=9, AlarmTimeMinute=30,
         AlarmTimeSecond=15, AlarmDateDay=17, ForeColor=255, BackColor=0x80FFFF, FontSize=8.25,
         FrmHeight=1440.0, FrmLeft=300.0, FrmTop=600.0, FrmWidth=2160.0,
         TitleBarTitle="Shopping", DateCreated="17.12.2026", Pwd="verifier-abcdefghijk",
         FontName="Arial", Data="milk\r\nbread", SoundFile="/usr/share/sounds/ding.wav",
         Comments="kept")
B = dict(NoteStackOn=-1, FontItalicOn=-1, ToolBarOn=-1, ForeColor=-2147483630, FontSize=10.0,
         FrmHeight=2000.0, FrmHeightBefore=3000.0, FrmScrolledOn=-1, FrmWidth=2500.0,
         DateCreated="01.01.2027", FontName="Liberation Sans", Data="Hello")
C = dict(OnTopOn=-1, BackPicOn=-1, FontSize=12.5, FrmHeight=1000.0, FrmWidth=1200.0,
         TitleBarTitle="\u00dcn\u00efcode \u2713 \U0001d11e", DateCreated="02.02.2027",
         PicFile="/home/u/p.gif", FontName="DejaVu Sans", Data="x")
D = dict(PwdOn=-1, PwdReadonlyOn=-1, DateCreated="03.03.2027", FontName="Arial",
         Pwd="0123456789abcdef", Data="sixteen")
E = dict(PwdOn=-1, DateCreated="04.04.2027", FontName="Arial", Pwd="0123456789abcdefg",
         Data="seventeen")


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    ra, rb, rc = record(A), record(B), record(C)
    write("one_note.dat", data_file([(1, ra)]))
    write("two_notes.dat", data_file([(2, rb), (1, ra)]))
    write("three_notes.dat", data_file([(3, rc), (2, rb), (1, ra)]))

    # The second entry's text count runs past its record.
    bad = bytearray(rb)
    data_at = 70
    for field in TEXTS:
        (count,) = struct.unpack_from("<i", bad, data_at)
        if field == "Data":
            struct.pack_into("<i", bad, data_at, count + 1000)
            break
        data_at += 4 + count
    bad = bytes(bad)
    write("three_bad_second.dat", data_file([(3, rc), (2, bad), (1, ra)]))
    # After start-up: C loaded and saved under number 1, the other two kept with
    # number 0 in their directory order, their records first.
    n = 3
    kept = [(0, bad), (0, ra)]
    pos = 8 + 12 * n + 1
    header = b""
    body = b""
    kept_pos = []
    for _, r in kept:
        kept_pos.append(pos)
        body += r
        pos += len(r)
    c_pos = pos
    body += rc
    total = pos - 1 + len(rc)
    header = struct.pack("<ii", total, n) + struct.pack("<iii", 1, c_pos, len(rc))
    for (_, r), p in zip(kept, kept_pos):
        header += struct.pack("<iii", 0, p, len(r))
    write("three_bad_second_after_save.dat", header + body)

    write("clear_pwd.dat", data_file([(2, record(E)), (1, record(D))]))

    send = struct.pack("<hhiifff", -1, 0, 0, 0x80FFFF, 10.0, 1440.0, 2160.0)
    send += text("") + text("17.12.2026") + text("Arial") + text("Hello")
    write("send_record.bin", send)


if __name__ == "__main__":
    main()
