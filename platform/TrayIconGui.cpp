/*
 * Keeps the wanted picture and tooltip apart from the desktop's icon, so both can be set before
 * one exists. add() creates the icon on first use and passes its activations on as message()
 * signals; remove() only hides it, so a later add() shows the same icon again.
 */
#include "platform/TrayIcon.h"

#include <QSystemTrayIcon>

namespace pf
{

namespace
{
int& availableOverride()
{
    // -1 asks the desktop; 0 reports no notification area and a positive value reports one.
    static int v = -1;
    return v;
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

void TrayIcon::add()
{
    // Set before the check below, so the request is recorded even when no icon can be shown.
    m_shown = true;
    // A test may pretend there is a notification area; only a real one gets an icon.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // Created and connected once; a second connection would emit each message twice.
    if (!m_icon) {
        m_icon = new QSystemTrayIcon{m_picture, this};
        m_icon->setToolTip(m_tip);
        connect(m_icon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    switch (reason) {
                    case QSystemTrayIcon::DoubleClick:
                        emit message(LeftButtonDoubleClick);
                        break;
                    case QSystemTrayIcon::Context:
                        emit message(RightButtonUp);
                        break;
                    case QSystemTrayIcon::Trigger:
                        emit message(LeftButtonUp);
                        break;
                    case QSystemTrayIcon::MiddleClick:
                        emit message(MiddleButtonUp);
                        break;
                    // Other activation reasons send no message.
                    default:
                        break;
                    }
                });
    }
    m_icon->show();
}

void TrayIcon::remove()
{
    m_shown = false;
    if (m_icon)
        m_icon->hide();
}

} // namespace pf

#include "moc_TrayIcon.cpp"
