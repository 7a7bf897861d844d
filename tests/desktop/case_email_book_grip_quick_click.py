# A quick click on the resize grip of the e-mail window or the address book
# editor leaves no window-manager resize running (both used to hand the resize
# over on the press, so the window grew with the pointer until the next
# click); a drag on the grip still sizes the window.
import harness
import note_places as P
from case_grip_quick_click import grip_click_then_drag


def shown_titled(d, prefix):
    def find():
        d.assert_alive("while waiting for '%s...'" % prefix)
        return next((w for w in d.clients() if (d.title(w) or "").startswith(prefix)
                     and d.mapped(w)), None)
    return harness.wait_for(find, "a window '%s...'" % prefix)


def case(d):
    d.start(notes=[harness.note(TitleBarTitle="mail")],
            options={"SMTP Server": "localhost", "E-mail Address": "me@example.org"})
    note = P.the_note(d)
    i = P.settled(d, note, "the note placed")
    # The toolbar's fifth button, 36 + 4 * 216 design twips from its left.
    d.click(note, P.px(36 + 4 * 216 + 108), i["h"] - P.px(260) + P.px(12 + 102))
    mail = shown_titled(d, "E-mail '")
    P.settled(d, mail, "the e-mail window shown")
    # The grip lies over the window's bottom right corner, 4 by 3 pixels of it inside.
    grip_click_then_drag(d, mail, lambda g: (g["w"] - 3, g["h"] - 2))
    # The To box's first item opens the address book editor.
    # Its arrow: the box ends 144 design twips short of the window's right edge.
    d.click(mail, d.info(mail)["w"] - harness.px(144) - 10, harness.px(120 + 144))
    popup = harness.wait_for(d._popup, "the To box's list")
    d.click(popup, 20, 8)
    book = d.window("Address Book - Razozodi")
    b = P.settled(d, book, "the address book shown")
    d.x("xdotool", "windowmove", str(book), "300", "200")
    P.settled(d, book, "the address book moved", lambda g: (g["x"], g["y"]) != (b["x"], b["y"]))
    grip_click_then_drag(d, book, lambda g: (g["w"] - 6, g["h"] - 6))


harness.main(case)
