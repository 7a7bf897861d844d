#pragma once
// The program's icon in the notification area. Mouse messages over the icon
// arrive as the mouse messages of the notification protocol.
#include <QIcon>
#include <QObject>
#include <QString>

class QSystemTrayIcon;

namespace pf
{

class TrayIcon : public QObject
{
    Q_OBJECT
public:
    enum MouseMessage {
        LeftButtonUp = 0x202,
        LeftButtonDoubleClick = 0x203,
        RightButtonUp = 0x205,
        MiddleButtonUp = 0x208,
    };

    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    // Whether the desktop has a notification area at all.
    static bool isAvailable();
    // Tests: -1 asks the desktop, 0 none, 1 one.
    static void setAvailableOverride(int available);

    void setIcon(const QIcon& icon);
    void setToolTip(const QString& tip);
    QString toolTip() const { return m_tip; }

    // Adds and deletes the icon; deleting one never added does nothing.
    void add();
    void remove();
    bool isShown() const { return m_shown; }

    // The Qt icon behind this one (made on first use, shown only by add()).
    QSystemTrayIcon* qtIcon();

signals:
    void message(int mouseMessage);

private:
    QSystemTrayIcon* m_icon = nullptr;
    QIcon m_picture;
    QString m_tip;
    bool m_shown = false;
};

} // namespace pf
