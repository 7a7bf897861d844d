# A print service that takes the connection and never answers must not hold
# the program: after "Print" from a Jotling's text menu, Jotlings sent to the
# listener are answered within a second, and "The print service is not
# running." comes within seconds. (The window used to wait about two minutes
# for such a service before it said so.)
import os
import time

import harness
from stand_ins import SilentServer, free_port, send


def case(d):
    socket_path = os.path.join(d.root, "cups.sock")
    server = SilentServer(socket_path)
    try:
        port = free_port()
        d.start(notes=[harness.note(Data="to print", FrmLeft=15000.0, FrmTop=12000.0)],
                options={"Listening Port": str(port)},
                extra_env={"CUPS_SERVER": socket_path})
        note = harness.wait_for(d.note_windows, "the Jotling")[0]
        w = d.info(note)["w"]
        d.click(note, *harness.note_text(w), button=3)
        harness.wait_for(d._popup, "the text menu")
        d.key("Down", "Down", "Return")  # the second item, "Print"
        t0 = time.monotonic()
        harness.wait_for(lambda: server.accepted, "the program to reach the print service")
        worst = 0.0
        i = 0
        box = None
        while box is None:
            if time.monotonic() - t0 > 10:
                raise harness.Failure("no message within 10 s of printing")
            i += 1
            worst = max(worst, send(port, "sent %d" % i))
            boxes = [b for b in d.find("Print failed") if d.mapped(b)]
            box = boxes[0] if boxes else None
            time.sleep(0.2)
        told = time.monotonic() - t0
        print("told after %.1f s; %d Jotlings sent meanwhile, the slowest answered in %.3f s"
              % (told, i, worst))
        assert told < 8, "the message came after %.1f s" % told
        d.key("Return")
        d.gone(box)
        d.assert_alive()
    finally:
        server.close()


harness.main(case)
