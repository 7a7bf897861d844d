#pragma once
// Colour values as stored in a Jotling: 0x00BBGGRR, or a system colour with the
// high bit set and the system colour's index in the low byte.
#include <QColor>
#include <QtGlobal>

class QWidget;

namespace pf::Color {

constexpr quint32 SystemBit = 0x80000000u;
// System colour indexes used by the program.
enum SystemIndex {
    ScrollBar = 0x00,
    Desktop = 0x01,
    ActiveCaption = 0x02,
    Window = 0x05,
    WindowText = 0x08,
    Highlight = 0x0D,
    HighlightText = 0x0E,
    ButtonFace = 0x0F,
    ButtonShadow = 0x10,
    GrayText = 0x11,
    ButtonText = 0x12,
    InfoText = 0x17,
    InfoBackground = 0x18,
};

constexpr qint32 system(int index) { return qint32(SystemBit | quint32(index)); }
constexpr bool isSystem(qint32 value) { return (quint32(value) & SystemBit) != 0; }
constexpr qint32 rgb(int r, int g, int b) { return qint32((b & 255) << 16 | (g & 255) << 8 | (r & 255)); }

QColor toQColor(qint32 value);
// A plain RGB value of a colour (never a system colour).
qint32 fromQColor(const QColor& c);
// 0xFFFFFF minus the colour's RGB value, the flashing colour.
qint32 inverse(qint32 value);

// A control's background (Window and Base) in a stored colour, filled.
void paintBack(QWidget* w, qint32 value);
// A control's text (WindowText and Text) in a stored colour.
void paintFore(QWidget* w, qint32 value);

} // namespace pf::Color
