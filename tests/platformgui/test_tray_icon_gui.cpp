// The real QSystemTrayIcon behind pf::TrayIcon: what each of Qt's activations
// becomes, and that it arrives only after Qt's own event has returned.
#include "platformgui/TrayIcon.h"

#include <QCoreApplication>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace
{

TEST(TrayIconGui, EachActivationBecomesItsMouseMessageOnceTheEventHasReturned)
{
    const struct {
        QSystemTrayIcon::ActivationReason reason;
        int message; // 0: none
    } cases[] = {
        {QSystemTrayIcon::DoubleClick, pf::TrayIcon::LeftButtonDoubleClick},
        {QSystemTrayIcon::Context, pf::TrayIcon::RightButtonUp},
        {QSystemTrayIcon::Trigger, pf::TrayIcon::LeftButtonUp},
        {QSystemTrayIcon::MiddleClick, pf::TrayIcon::MiddleButtonUp},
        {QSystemTrayIcon::Unknown, 0},
    };
    pf::TrayIcon tray;
    QList<int> got;
    QObject::connect(&tray, &pf::TrayIcon::message, [&](int m) { got.append(m); });
    QSystemTrayIcon* icon = tray.qtIcon();
    ASSERT_NE(icon, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.reason));
        got.clear();
        emit icon->activated(c.reason);
        // Inside Qt's handler nothing has run yet: a popup item may delete the icon.
        EXPECT_TRUE(got.isEmpty());
        QCoreApplication::processEvents();
        EXPECT_EQ(got, c.message ? QList<int>{c.message} : QList<int>{});
    }
}

} // namespace
