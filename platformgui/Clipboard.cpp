/*
 * Wraps the application's clipboard; without one, writes do nothing and reads give an empty
 * string.
 */
#include "platformgui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace pf::Clipboard
{

void clear()
{
    if (QClipboard* cb = QGuiApplication::clipboard())
        cb->clear();
}

void setText(const QString& text)
{
    if (QClipboard* cb = QGuiApplication::clipboard())
        cb->setText(text);
}

QString text()
{
    QClipboard* cb = QGuiApplication::clipboard();
    return cb ? cb->text() : QString();
}

QString textCrLf()
{
    QString t = text();
    // Pairs shrink to LF first, or the next step would turn CR LF into CR CR LF.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

} // namespace pf::Clipboard
