#!/usr/bin/python3
"""Draws every picture and mouse pointer of the program into images/.

Usage: /usr/bin/python3 scripts/draw-images.py [output folder]   (default: images/)

Each picture is drawn four times larger and scaled down, for smooth edges.
Button pictures come in a released ("up") and a pressed ("down") form.
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "images")
SS = 4  # supersampling factor

YELLOW = (255, 255, 0)
PALE = (255, 255, 192)       # toolbar and title bar of a note
INK = (40, 40, 60)
BLUE = (40, 90, 200)
RED = (200, 40, 40)
GREEN = (40, 150, 60)
GREY = (120, 120, 130)


def font(size, bold=False, serif=False):
    names = []
    if serif:
        names.append("LiberationSerif-Bold.ttf" if bold else "LiberationSerif-Regular.ttf")
    names.append("LiberationSans-Bold.ttf" if bold else "LiberationSans-Regular.ttf")
    names.append("DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf")
    for folder in ("/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/dejavu"):
        for n in names:
            p = os.path.join(folder, n)
            if os.path.exists(p):
                return ImageFont.truetype(p, size)
    return ImageFont.load_default()


class Pic:
    """A drawing surface in output pixels, drawn supersampled."""

    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), bg)
        self.d = ImageDraw.Draw(self.img)

    def s(self, *v):
        return [x * SS for x in v]

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=1, radius=0):
        self.d.rounded_rectangle(self.s(x0, y0, x1, y1), radius=radius * SS, fill=fill,
                                 outline=outline, width=max(1, int(width * SS)))

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=None, width=1):
        self.d.ellipse(self.s(x0, y0, x1, y1), fill=fill, outline=outline,
                       width=max(1, int(width * SS)))

    def line(self, pts, fill, width=1):
        self.d.line([c * SS for p in pts for c in p], fill=fill, width=max(1, int(width * SS)),
                    joint="curve")

    def poly(self, pts, fill=None, outline=None):
        self.d.polygon([c * SS for p in pts for c in p], fill=fill, outline=outline)

    def arc(self, box, start, end, fill, width=1):
        self.d.arc(self.s(*box), start, end, fill=fill, width=max(1, int(width * SS)))

    def text(self, xy, txt, size, fill, bold=False, anchor="mm", serif=False):
        self.d.text(self.s(*xy), txt, font=font(int(size * SS), bold, serif), fill=fill,
                    anchor=anchor)

    def result(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def save_gif(img, name, bg):
    flat = Image.new("RGB", img.size, bg)
    flat.paste(img, mask=img.split()[3])
    flat.convert("P", palette=Image.ADAPTIVE, colors=64).save(os.path.join(OUT, name))


def save_png(img, name):
    img.save(os.path.join(OUT, name))


def save_ico(img, name, sizes):
    img.save(os.path.join(OUT, name), sizes=sizes)


# ---- symbols, drawn into a unit box (0..10 on both axes) -------------------

def sym_alarm(p, ox, oy, k, c):
    cx = ox + 5 * k
    p.ellipse(ox + 1.8 * k, oy + 1.5 * k, ox + 8.2 * k, oy + 7.9 * k, outline=c, width=1.1 * k / 1.2)
    p.line([(cx, oy + 4.7 * k), (cx, oy + 3 * k)], c, 0.9 * k / 1.2)
    p.line([(cx, oy + 4.7 * k), (cx + 1.6 * k, oy + 5.4 * k)], c, 0.9 * k / 1.2)
    p.line([(ox + 2.6 * k, oy + 7.5 * k), (ox + 1.8 * k, oy + 8.8 * k)], c, 0.9 * k / 1.2)
    p.line([(ox + 7.4 * k, oy + 7.5 * k), (ox + 8.2 * k, oy + 8.8 * k)], c, 0.9 * k / 1.2)
    p.ellipse(ox + 0.6 * k, oy + 0.4 * k, ox + 2.8 * k, oy + 2.4 * k, fill=c)
    p.ellipse(ox + 7.2 * k, oy + 0.4 * k, ox + 9.4 * k, oy + 2.4 * k, fill=c)


def sym_password(p, ox, oy, k, c):
    p.arc((ox + 3 * k, oy + 0.8 * k, ox + 7 * k, oy + 6 * k), 180, 360, c, 1.0 * k / 1.2)
    p.line([(ox + 3 * k, oy + 3.4 * k), (ox + 3 * k, oy + 4.6 * k)], c, 1.0 * k / 1.2)
    p.line([(ox + 7 * k, oy + 3.4 * k), (ox + 7 * k, oy + 4.6 * k)], c, 1.0 * k / 1.2)
    p.rect(ox + 2 * k, oy + 4.4 * k, ox + 8 * k, oy + 9.2 * k, fill=c, radius=0.6 * k)
    p.ellipse(ox + 4.4 * k, oy + 5.6 * k, ox + 5.6 * k, oy + 6.8 * k, fill=(255, 230, 120))


def sym_email(p, ox, oy, k, c):
    p.rect(ox + 0.8 * k, oy + 2.2 * k, ox + 9.2 * k, oy + 8 * k, fill=(255, 255, 255), outline=c,
           width=0.8 * k / 1.2)
    p.line([(ox + 1 * k, oy + 2.5 * k), (ox + 5 * k, oy + 5.6 * k), (ox + 9 * k, oy + 2.5 * k)], c,
           0.8 * k / 1.2)


def sym_send(p, ox, oy, k, c):
    p.poly([(ox + 0.8 * k, oy + 1.5 * k), (ox + 9.4 * k, oy + 5 * k), (ox + 0.8 * k, oy + 8.5 * k),
            (ox + 2.6 * k, oy + 5 * k)], fill=c)
    p.poly([(ox + 2.6 * k, oy + 5 * k), (ox + 9.4 * k, oy + 5 * k), (ox + 0.8 * k, oy + 8.5 * k)],
           fill=tuple(min(255, v + 60) for v in c[:3]))


def sym_settings(p, ox, oy, k, c):
    cx, cy = ox + 5 * k, oy + 5 * k
    teeth = []
    for i in range(16):
        a = math.pi * 2 * i / 16
        r = 4.3 * k if i % 2 == 0 else 3.2 * k
        teeth.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    p.poly(teeth, fill=c)
    p.ellipse(cx - 1.4 * k, cy - 1.4 * k, cx + 1.4 * k, cy + 1.4 * k, fill=(255, 255, 255))


def sym_help(p, ox, oy, k, c):
    p.ellipse(ox + 0.8 * k, oy + 0.8 * k, ox + 9.2 * k, oy + 9.2 * k, fill=c)
    p.text((ox + 5 * k, oy + 5.3 * k), "?", 7 * k, (255, 255, 255), bold=True)


def sym_add(p, ox, oy, k, c):
    p.rect(ox + 1.5 * k, oy + 1 * k, ox + 8.5 * k, oy + 9 * k, fill=YELLOW, outline=GREY, width=0.5)
    p.line([(ox + 5 * k, oy + 3 * k), (ox + 5 * k, oy + 7 * k)], c, 1.4 * k / 1.2)
    p.line([(ox + 3 * k, oy + 5 * k), (ox + 7 * k, oy + 5 * k)], c, 1.4 * k / 1.2)


def sym_delete(p, ox, oy, k, c):
    p.rect(ox + 2.4 * k, oy + 3 * k, ox + 7.6 * k, oy + 9.2 * k, fill=c, radius=0.5 * k)
    p.rect(ox + 1.5 * k, oy + 1.8 * k, ox + 8.5 * k, oy + 2.8 * k, fill=c)
    p.rect(ox + 4 * k, oy + 0.8 * k, ox + 6 * k, oy + 1.9 * k, fill=c)
    for x in (3.8, 5, 6.2):
        p.line([(ox + x * k, oy + 4.2 * k), (ox + x * k, oy + 8.2 * k)], (255, 255, 255), 0.4 * k)


def sym_desktop(p, ox, oy, k, c):
    p.rect(ox + 0.8 * k, oy + 1.2 * k, ox + 9.2 * k, oy + 7.2 * k, fill=c, radius=0.4 * k)
    p.rect(ox + 1.6 * k, oy + 2 * k, ox + 8.4 * k, oy + 6.4 * k, fill=(170, 210, 255))
    p.rect(ox + 4.2 * k, oy + 3 * k, ox + 6.6 * k, oy + 5.4 * k, fill=YELLOW)
    p.poly([(ox + 4 * k, oy + 7.2 * k), (ox + 6 * k, oy + 7.2 * k), (ox + 6.8 * k, oy + 9 * k),
            (ox + 3.2 * k, oy + 9 * k)], fill=c)


def sym_hide(p, ox, oy, k, c):
    p.rect(ox + 1 * k, oy + 1 * k, ox + 9 * k, oy + 7 * k, outline=c, width=0.7 * k / 1.2)
    p.rect(ox + 1 * k, oy + 1 * k, ox + 9 * k, oy + 2.4 * k, fill=c)
    p.line([(ox + 2.5 * k, oy + 8.7 * k), (ox + 7.5 * k, oy + 8.7 * k)], c, 1.2 * k / 1.2)


SYMBOLS = {
    "alarm": (sym_alarm, (200, 120, 0)),
    "password": (sym_password, (150, 110, 20)),
    "email": (sym_email, BLUE),
    "send": (sym_send, GREEN),
    "settings": (sym_settings, GREY),
    "help": (sym_help, BLUE),
    "add": (sym_add, GREEN),
    "delete": (sym_delete, RED),
    "desktop": (sym_desktop, INK),
    "hide": (sym_hide, INK),
}


def toolbar_button(name, w, h, pressed):
    """A toolbar button: raised face when released, sunken and darker when pressed."""
    p = Pic(w, h)
    face = (232, 232, 210) if pressed else (255, 255, 236)
    p.rect(0, 0, w - 1, h - 1, fill=face, outline=(150, 150, 120), width=0.5, radius=2)
    if pressed:
        p.line([(0.5, h - 1.5), (0.5, 0.5), (w - 1.5, 0.5)], (120, 120, 100), 0.7)
    else:
        p.line([(0.5, h - 1.5), (w - 1.5, h - 1.5), (w - 1.5, 0.5)], (170, 170, 140), 0.7)
    fn, col = SYMBOLS[name]
    k = (min(w, h) - 4) / 10.0
    off = 0.6 if pressed else 0
    fn(p, (w - 10 * k) / 2 + off, (h - 10 * k) / 2 + off, k, col)
    return p.result()


def title_button(kind, active):
    """15 x 15 title-bar buttons: X (to the note stack), - (delete), and the pressed X."""
    p = Pic(15, 15)
    p.rect(0.5, 0.5, 14, 14, fill=(220, 60, 50) if active else (255, 255, 224),
           outline=(120, 100, 60), width=0.6, radius=2)
    c = (255, 255, 255) if active else INK
    if kind == "close":
        p.line([(4, 4), (11, 11)], c, 1.6)
        p.line([(11, 4), (4, 11)], c, 1.6)
    else:
        p.line([(3.5, 7.5), (11.5, 7.5)], c, 1.8)
    return p.result()


def note_icon(size):
    """The program's icon: a yellow note with a folded corner and a few lines of text."""
    p = Pic(size, size)
    u = size / 32.0
    p.poly([(3 * u, 3 * u), (29 * u, 3 * u), (29 * u, 22 * u), (22 * u, 29 * u), (3 * u, 29 * u)],
           fill=(255, 240, 60), outline=(150, 120, 0))
    p.poly([(22 * u, 29 * u), (22 * u, 22 * u), (29 * u, 22 * u)], fill=(220, 190, 30),
           outline=(150, 120, 0))
    p.rect(3 * u, 3 * u, 29 * u, 8 * u, fill=(255, 255, 170))
    for y in (12, 16, 20):
        p.line([(7 * u, y * u), ((25 if y < 20 else 18) * u, y * u)], (90, 90, 120), 1.2 * u)
    return p.result()


def hand(grab):
    """32 x 32 hand pointer, open (before a drag) or closed (while dragging)."""
    p = Pic(32, 32)
    skin, edge = (255, 255, 255), (0, 0, 0)
    if grab:
        p.rect(8, 12, 24, 26, fill=skin, outline=edge, width=1.2, radius=5)
        for x in (9, 13, 17, 21):
            p.rect(x, 9, x + 4, 15, fill=skin, outline=edge, width=1.1, radius=2)
    else:
        p.rect(8, 14, 24, 28, fill=skin, outline=edge, width=1.2, radius=5)
        for x, top in ((9, 7), (13, 4), (17, 5), (21, 8)):
            p.rect(x, top, x + 4, 17, fill=skin, outline=edge, width=1.1, radius=2)
        p.poly([(8, 20), (3, 14), (5, 12), (10, 16)], fill=skin, outline=edge)
    return p.result()


def pencil():
    p = Pic(32, 32)
    p.poly([(4, 28), (6, 22), (24, 4), (28, 8), (10, 26)], fill=(255, 210, 60), outline=(0, 0, 0))
    p.poly([(4, 28), (6, 22), (10, 26)], fill=(240, 200, 160), outline=(0, 0, 0))
    p.poly([(21, 7), (24, 4), (28, 8), (25, 11)], fill=(230, 120, 140), outline=(0, 0, 0))
    return p.result()


# ---- splash window ---------------------------------------------------------

def splash_back(w, h):
    p = Pic(w, h)
    for y in range(h * SS):
        t = y / (h * SS)
        c = (int(255 - 30 * t), int(252 - 40 * t), int(215 - 90 * t), 255)
        p.d.line([(0, y), (w * SS, y)], fill=c)
    for i, (x, y, a) in enumerate(((0.78, 0.62, -8), (0.88, 0.72, 6), (0.70, 0.80, 12))):
        note = Pic(90, 90)
        note.rect(2, 2, 88, 88, fill=(255, 245, 120, 110), outline=(200, 170, 40, 130), width=1)
        im = note.img.rotate(a, expand=True, resample=Image.BICUBIC)
        p.img.alpha_composite(im, (int(x * w * SS - im.width / 2), int(y * h * SS - im.height / 2)))
    p.rect(0, h * 0.79, w, h, fill=(255, 255, 255, 140))
    return p.result()


def banner(w, h, txt, size, fg, bg=None, bold=True, serif=False):
    p = Pic(w, h)
    if bg:
        p.rect(0, 0, w - 1, h - 1, fill=bg, radius=h / 4)
    p.text((w / 2, h / 2), txt, size, fg, bold=bold, serif=serif)
    return p.result()


def note_stack_logo(w, h):
    p = Pic(w, h)
    for i, (dx, dy, col) in enumerate(((16, 4, (255, 200, 80)), (8, 12, (160, 230, 160)),
                                       (0, 20, (255, 245, 90)))):
        x0, y0 = dx * w / 100, dy * h / 106
        x1, y1 = x0 + 0.8 * w, y0 + 0.78 * h
        p.rect(x0, y0, x1, y1, fill=col, outline=(140, 110, 30), width=1, radius=3)
    for k in range(4):
        y = h * (0.48 + 0.1 * k)
        p.line([(w * 0.1, y), (w * (0.68 if k < 3 else 0.45), y)], (90, 90, 120), 1.5)
    return p.result()


# ---- menu window -----------------------------------------------------------

def menu_button(sym, pressed):
    """40 x 40 picture of a menu window button."""
    p = Pic(40, 40)
    face = (250, 232, 120) if pressed else (255, 250, 200)
    off = 1 if pressed else 0
    p.rect(1 + off, 1 + off, 38 + off - 1, 38 + off - 1, fill=face, outline=(150, 120, 40),
           width=1.2, radius=7)
    sym(p, off)
    return p.result()


def m_new(p, o):
    p.rect(10 + o, 8 + o, 28 + o, 30 + o, fill=YELLOW, outline=(150, 120, 0), width=1)
    p.line([(19 + o, 14 + o), (19 + o, 24 + o)], GREEN, 3)
    p.line([(14 + o, 19 + o), (24 + o, 19 + o)], GREEN, 3)


def m_stack(p, o):
    for i, col in enumerate(((255, 200, 80), (160, 230, 160), YELLOW)):
        p.rect(9 + 3 * i + o, 7 + 4 * i + o, 25 + 3 * i + o, 23 + 4 * i + o, fill=col,
               outline=(140, 110, 30), width=1)


def m_options(p, o):
    sym_settings(p, 8 + o, 8 + o, 2.2, GREY)


def m_save(p, o):
    p.rect(9 + o, 9 + o, 30 + o, 30 + o, fill=BLUE, radius=2)
    p.rect(13 + o, 9 + o, 26 + o, 17 + o, fill=(230, 230, 240))
    p.rect(12 + o, 21 + o, 27 + o, 30 + o, fill=(255, 255, 255))


def m_ntod(p, o):
    sym_desktop(p, 8 + o, 6 + o, 2.3, INK)


def m_dton(p, o):
    m_stack(p, o)
    p.poly([(22 + o, 30 + o), (32 + o, 24 + o), (32 + o, 36 + o)], fill=GREEN)


def m_exit(p, o):
    p.rect(12 + o, 8 + o, 27 + o, 31 + o, fill=(150, 90, 50), outline=INK, width=1)
    p.ellipse(23 + o, 19 + o, 25 + o, 21 + o, fill=YELLOW)
    p.line([(27 + o, 20 + o), (34 + o, 20 + o)], RED, 2.5)
    p.poly([(34 + o, 16 + o), (38 + o, 20 + o), (34 + o, 24 + o)], fill=RED)


def m_help(p, o):
    sym_help(p, 8 + o, 8 + o, 2.3, BLUE)


MENU = {"new": m_new, "notestack": m_stack, "options": m_options, "save": m_save,
        "ntod": m_ntod, "dton": m_dton, "exit": m_exit, "help": m_help}


def menu_logo(w, h):
    p = Pic(h, w)  # drawn lying down, turned upright afterwards
    p.rect(0, 0, h - 1, w - 1, fill=(255, 240, 80), outline=(150, 120, 0), width=1, radius=6)
    p.text((h / 2, w / 2 + 1), "Razozodi", w * 0.62, (90, 60, 0), bold=True, serif=True)
    return p.result().rotate(90, expand=True)


def grip():
    p = Pic(12, 12)
    for i in range(3):
        x = 3 + 3 * i
        p.line([(x, 11), (11, x)], (120, 120, 120), 0.8)
    return p.result()


def book_alias(selected):
    """Node picture of the book editor's alias tree: a card, open while selected."""
    p = Pic(16, 16)
    fill = (255, 240, 80) if selected else (235, 235, 235)
    p.rect(1, 3, 14, 13, fill=fill, outline=(110, 110, 110), radius=1)
    p.ellipse(3, 5, 7, 9, fill=(90, 110, 170))
    p.rect(2.5, 9.5, 7.5, 11.5, fill=(90, 110, 170))
    for y in (6, 8.5, 11):
        p.line([(9, y), (13, y)], (110, 110, 110), 1)
    return p.result()


def main():
    os.makedirs(OUT, exist_ok=True)
    # Note stack toolbar (21 x 20) and desktop note toolbar ("small", 18 x 17).
    for name in ("alarm", "password", "email", "send", "settings", "help"):
        for state in ("up", "down"):
            pressed = state == "down"
            save_gif(toolbar_button(name, 21, 20, pressed), f"{name}{state}.gif", PALE)
            save_gif(toolbar_button(name, 18, 17, pressed), f"{name}{state}small.gif", PALE)
    for name in ("add", "delete", "desktop", "hide"):
        for state in ("up", "down"):
            save_gif(toolbar_button(name, 21, 20, state == "down"), f"{name}{state}.gif", PALE)
    save_gif(title_button("close", False), "closeup.gif", PALE)
    save_gif(title_button("close", True), "closeactive.gif", PALE)
    save_gif(title_button("minimize", False), "minimizeup.gif", PALE)

    save_ico(hand(False), "handbefore.ico", [(32, 32)])
    save_ico(hand(True), "handafter.ico", [(32, 32)])
    save_ico(pencil(), "pencil.ico", [(32, 32)])
    save_ico(note_icon(64), "razozodi.ico", [(16, 16), (32, 32), (48, 48), (64, 64)])
    save_png(note_icon(64), "razozodi.png")

    # Splash window (sizes are the design twips at 12 twips a pixel, doubled).
    save_png(splash_back(738, 488), "splashback.png")
    save_png(banner(460, 80, "Razozodi Workshop", 40, (255, 255, 255), bg=(60, 90, 160)),
             "splashcompany.png")
    save_png(banner(374, 100, "Razozodi", 84, (120, 80, 0), serif=True), "splashrazozodi.png")
    save_png(note_stack_logo(200, 212), "splashlogo.png")

    # Menu window.
    for name, sym in MENU.items():
        save_png(menu_button(sym, False), f"menu{name}up.png")
        save_png(menu_button(sym, True), f"menu{name}down.png")
    save_png(menu_logo(50, 200), "menulogo.png")
    save_png(grip(), "grip.png")

    # Book editor's alias tree.
    save_png(book_alias(False), "bookalias.png")
    save_png(book_alias(True), "bookaliasselected.png")


if __name__ == "__main__":
    main()
