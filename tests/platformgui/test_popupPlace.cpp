// Where a popup menu opens at the pointer: beside it, so that a second click
// at the same place lands on no item, and on the screen.
#include "platformgui/PopupMenu.h"

#include <QRect>
#include <gtest/gtest.h>

namespace
{

const QRect kScreen(0, 0, 1280, 1024);
const QSize kMenu(130, 220);

TEST(PopupPlace, OpensBesideThePointerWhereverTheTrayIs)
{
    struct Case {
        const char* where;
        QPoint pointer;
        QPoint expected;
    } cases[] = {
        {"tray at the top right", {1268, 16}, {1138, 17}},
        {"tray at the bottom right", {1267, 1011}, {1137, 791}},
        {"tray at the top left", {12, 10}, {13, 11}},
        {"tray at the bottom left", {12, 1010}, {13, 790}},
        {"middle of the screen", {600, 500}, {601, 501}},
        {"menu just fits after the pointer", {1149, 803}, {1150, 804}},
        {"one pixel short of fitting", {1150, 804}, {1020, 584}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const QPoint at = pf::PopupMenu::besidePointer(kMenu, c.pointer, kScreen);
        EXPECT_EQ(at, c.expected);
        const QRect menu(at, kMenu);
        EXPECT_FALSE(menu.contains(c.pointer));
        EXPECT_TRUE(kScreen.contains(menu));
    }
}

TEST(PopupPlace, KeepsToTheAreaOfAScreenNotAtTheOrigin)
{
    const QRect second(1280, 0, 1024, 768);
    const QPoint at = pf::PopupMenu::besidePointer(kMenu, {2290, 5}, second);
    EXPECT_EQ(at, QPoint(2160, 6));
    EXPECT_TRUE(second.contains(QRect(at, kMenu)));
}

TEST(PopupPlace, AMenuTooBigForEitherSideStaysOnTheScreen)
{
    // Taller than the room above and below the pointer: it cannot leave the
    // pointer free on that axis, but it still does on the other one.
    const QPoint at = pf::PopupMenu::besidePointer(QSize(130, 900), {1268, 500}, kScreen);
    EXPECT_EQ(at, QPoint(1138, 124));
    EXPECT_TRUE(kScreen.contains(QRect(at, QSize(130, 900))));
    EXPECT_FALSE(QRect(at, QSize(130, 900)).contains(QPoint(1268, 500)));
    // Wider and taller than the screen: its top left corner at the screen's.
    EXPECT_EQ(pf::PopupMenu::besidePointer(QSize(2000, 2000), {640, 512}, kScreen), QPoint(0, 0));
}

} // namespace
