/*
 * Turns stored colour values into QColor and back, and paints widgets with them. toQColor() is the
 * common route: inverse(), paintBack() and paintFore() all resolve their value through it, so
 * system colours follow the application's palette at the time of the call.
 */
#include "platformgui/Color.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

namespace pf::Color {

namespace {
QColor systemColor(int index)
{
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case Window:
        return pal.color(QPalette::Base);
    case WindowText:
        return pal.color(QPalette::Text);
    case Highlight:
        return pal.color(QPalette::Highlight);
    case HighlightText:
        return pal.color(QPalette::HighlightedText);
    case ButtonFace:
        return pal.color(QPalette::Button);
    case ButtonShadow:
        return pal.color(QPalette::Dark);
    case GrayText:
        // Taken from the disabled group, whatever state a widget is in.
        return pal.color(QPalette::Disabled, QPalette::Text);
    case ButtonText:
        return pal.color(QPalette::ButtonText);
    case InfoText:
        return pal.color(QPalette::ToolTipText);
    case InfoBackground:
        return pal.color(QPalette::ToolTipBase);
    case ActiveCaption:
        return pal.color(QPalette::Highlight);
    case Desktop:
        return pal.color(QPalette::Shadow);
    // Indexes without a case, such as ScrollBar, get the general window background.
    default:
        return pal.color(QPalette::Window);
    }
}
} // namespace

QColor toQColor(qint32 value)
{
    const quint32 v = quint32(value);
    if (v & SystemBit)
        return systemColor(int(v & 0xFF));
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint32 fromQColor(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

qint32 inverse(qint32 value)
{
    const qint32 plain = fromQColor(toQColor(value));
    // No byte exceeds 0xFF, so nothing is borrowed between channels: 0x0000FF becomes 0xFFFF00.
    return 0xFFFFFF - plain;
}

void paintBack(QWidget* w, qint32 value)
{
    if (!w)
        return;
    // Starts from the widget's own palette, so a text colour set by paintFore() survives.
    QPalette pal = w->palette();
    const QColor c = toQColor(value);
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Base, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void paintFore(QWidget* w, qint32 value)
{
    if (!w)
        return;
    QPalette pal = w->palette();
    const QColor c = toQColor(value);
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    w->setPalette(pal);
}

} // namespace pf::Color
