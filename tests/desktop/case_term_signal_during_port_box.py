# A termination signal while start-up's "Port is in use.  Networking disabled."
# box is open: the box closes, start-up stops and the program ends normally,
# leaving the stored Jotlings as they were (it used to keep running with no
# window).
import signal
import socket

import harness


def case(d):
    taken = socket.socket()
    taken.bind(("0.0.0.0", 0))
    taken.listen(1)
    port = taken.getsockname()[1]
    notes = [harness.note(Data="kept %d" % i, NoteStackOn=harness.TRUE if i % 2 else 0)
             for i in range(4)]
    d.start(notes=notes, options={"Listening Port": str(port)}, wait_menu=False)
    with open(d.data_path, "rb") as f:
        stored = f.read()
    d.window("Error", timeout=20)
    d.prog.send_signal(signal.SIGTERM)
    rc = d.wait_exit()
    taken.close()
    assert rc == 0, harness.describe_exit(rc)
    with open(d.data_path, "rb") as f:
        assert f.read() == stored, "the data file changed"


harness.main(case)
