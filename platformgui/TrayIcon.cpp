#include "platformgui/TrayIcon.h"

#include <QSystemTrayIcon>

namespace pf
{

namespace
{
int& availableOverride()
{
    static int v = -1;
    return v;
}

// The notification message for an activation; 0 for one the program ignores.
int messageFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
        return TrayIcon::LeftButtonDoubleClick;
    case QSystemTrayIcon::Context:
        return TrayIcon::RightButtonUp;
    case QSystemTrayIcon::Trigger:
        return TrayIcon::LeftButtonUp;
    case QSystemTrayIcon::MiddleClick:
        return TrayIcon::MiddleButtonUp;
    default:
        return 0;
    }
}
} // namespace

TrayIcon::TrayIcon(QObject* parent) : QObject(parent)
{
}

TrayIcon::~TrayIcon()
{
    remove();
}

bool TrayIcon::isAvailable()
{
    if (availableOverride() >= 0)
        return availableOverride() != 0;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::setAvailableOverride(int available)
{
    availableOverride() = available;
}

void TrayIcon::setIcon(const QIcon& icon)
{
    m_picture = icon;
    if (m_icon)
        m_icon->setIcon(icon);
}

void TrayIcon::setToolTip(const QString& tip)
{
    m_tip = tip;
    if (m_icon)
        m_icon->setToolTip(tip);
}

QSystemTrayIcon* TrayIcon::qtIcon()
{
    if (!m_icon) {
        m_icon = new QSystemTrayIcon{m_picture, this};
        m_icon->setToolTip(m_tip);
        // Queued: what a message starts (a popup menu, Show Menu, Exit) may
        // remove the icon, which deletes the window whose press is still being
        // delivered when activated is emitted.
        connect(
            m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (const int m = messageFor(reason))
                    emit message(m);
            },
            Qt::QueuedConnection);
    }
    return m_icon;
}

void TrayIcon::add()
{
    m_shown = true;
    // A test may pretend there is a notification area; only a real one gets an icon.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    qtIcon()->show();
}

void TrayIcon::remove()
{
    m_shown = false;
    if (m_icon)
        m_icon->hide();
}

} // namespace pf

#include "moc_TrayIcon.cpp"
