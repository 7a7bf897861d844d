"""Compiles one-line probe files with a layer's own flags (from the build's
compile_commands.json) and checks that the compiler refuses what the layer
may not use and takes what it may."""
import json
import os
import shlex
import subprocess
import sys
import tempfile

# (folder, include line, may it compile?)
CASES = [
    ("core", "#include <QtWidgets/QWidget>", False),
    ("core", "#include <QWidget>", False),
    ("core", "#include <QtGui/QColor>", False),
    ("core", "#include <QtNetwork/QTcpSocket>", False),
    ("core", '#include "notewindow/frmNote.h"', False),
    ("core", '#include "network/NoteListener.h"', False),
    ("core", '#include "core/clsNoteProps.h"', True),
    ("core", '#include "platform/Clock.h"', True),
    ("network", "#include <QtWidgets/QWidget>", False),
    ("network", '#include "platformgui/Sound.h"', False),
    ("network", "#include <QtNetwork/QTcpSocket>", True),
    ("platform", "#include <QtGui/QColor>", False),
    ("platform", '#include "core/clsNoteProps.h"', False),
    ("platformgui", '#include "core/clsNoteProps.h"', False),
    ("platformgui", "#include <QtNetwork/QTcpSocket>", False),
    ("platformgui", "#include <QtWidgets/QWidget>", True),
    ("notewindow", '#include "app/modInit.h"', False),
    ("notewindow", '#include "network/NoteListener.h"', True),
]


def command_for(commands, folder):
    for entry in commands:
        rel = os.path.relpath(entry["file"], SOURCE)
        if rel.startswith(folder + os.sep) and rel.endswith(".cpp"):
            return entry
    raise SystemExit("no compile command for a file of %s/" % folder)


def compiles(entry, line):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    if os.path.basename(args[0]) == "ccache":
        args = args[1:]
    out = [a for a in args]
    # drop -o <file>, the source, and dependency outputs; check syntax only
    cleaned, skip = [], False
    for a in out:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ", "-c"):
            skip = a != "-c"
            continue
        if a in ("-MD", "-MMD") or a == entry["file"]:
            continue
        cleaned.append(a)
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", dir=os.path.dirname(entry["file"]),
                                     prefix=".layer_probe_", delete=False) as f:
        f.write(line + "\n")
        probe = f.name
    try:
        run = subprocess.run(cleaned + ["-fsyntax-only", probe], cwd=entry["directory"],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    finally:
        os.unlink(probe)
    return run.returncode == 0, run.stdout


if __name__ == "__main__":
    SOURCE, BUILD = os.path.realpath(sys.argv[1]), sys.argv[2]
    with open(os.path.join(BUILD, "compile_commands.json")) as f:
        commands = json.load(f)
    bad = 0
    for folder, line, may in CASES:
        ok, text = compiles(command_for(commands, folder), line)
        if ok != may:
            bad += 1
            print("%s/: %s %s" % (folder, line, "compiled" if ok else "was refused"))
            if not ok:
                print(text[:2000])
    sys.exit(1 if bad else 0)
