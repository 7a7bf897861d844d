/*
 * Each call asks Qt for the clipboard afresh; when there is none, writes do nothing and a read
 * gives an empty string.
 */
#include "platform/Clipboard.h"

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

} // namespace pf::Clipboard
