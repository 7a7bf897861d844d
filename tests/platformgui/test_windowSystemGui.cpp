// The window-system adapter on real windows: always on top as the window holds
// it, and the drag that hands a press on a grip or title to the window system.
#include "platformgui/WindowDrag.h"
#include "platformgui/WindowSystem.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace
{

using pf::WindowDrag;

TEST(WindowSystemGui, OnTopReachesTheShownWindowAndIsReadFromIt)
{
    QWidget w;
    w.show();
    ASSERT_NE(w.windowHandle(), nullptr);
    pf::WindowSystem::setOnTop(&w, true);
    EXPECT_TRUE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(pf::WindowSystem::isOnTop(&w));
    // What the window holds counts, whoever changed it.
    w.windowHandle()->setFlag(Qt::WindowStaysOnTopHint, false);
    EXPECT_FALSE(pf::WindowSystem::isOnTop(&w));
    pf::WindowSystem::setOnTop(&w, true);
    pf::WindowSystem::setOnTop(&w, false);
    EXPECT_FALSE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(pf::WindowSystem::isOnTop(&w));
}

TEST(WindowSystemGui, OnTopOfAWindowNotYetShownKeepsWhenItIsShown)
{
    QWidget w;
    pf::WindowSystem::setOnTop(&w, true);
    EXPECT_TRUE(pf::WindowSystem::isOnTop(&w));
    w.show();
    EXPECT_TRUE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(pf::WindowSystem::isOnTop(&w));
}

class WindowDragTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w.setGeometry(100, 100, 200, 150);
        w.show();
        pf::WindowSystem::setSystemDragHook(
            [this](QWidget* window, Qt::Edges edges, const QPoint& pointer) {
                asked.push_back(edges);
                handedAt = pointer;
                windowAtHandOver = window->geometry();
                return systemAccepts;
            });
    }
    void TearDown() override { pf::WindowSystem::setSystemDragHook({}); }

    QPoint far() const { return start + QPoint(QApplication::startDragDistance() + 20, 5); }

    QWidget w;
    WindowDrag drag{&w};
    const QPoint start{150, 110};
    bool systemAccepts = false;
    std::vector<Qt::Edges> asked;
    QPoint handedAt;
    QRect windowAtHandOver;
};

TEST_F(WindowDragTest, AClickStartsNoDrag)
{
    systemAccepts = true;
    drag.press(start);
    const QPoint near = start + QPoint(QApplication::startDragDistance() - 1, 0);
    EXPECT_TRUE(drag.pointerMoved(near, Qt::LeftButton)); // the press waits
    EXPECT_EQ(drag.release(), WindowDrag::None);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(w.geometry().topLeft(), QPoint(100, 100));
    EXPECT_FALSE(drag.active());
}

TEST_F(WindowDragTest, PastTheDistanceTheWindowCatchesUpThenTheSystemTakesOver)
{
    systemAccepts = true;
    WindowDrag::Kind started = WindowDrag::None;
    drag.systemStarted = [&](WindowDrag::Kind k) { started = k; };
    drag.press(start);
    EXPECT_TRUE(drag.pointerMoved(far(), Qt::LeftButton));
    EXPECT_EQ(w.geometry().topLeft(), QPoint(100, 100) + (far() - start));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(drag.pointerMoved(far() + QPoint(3, 3), Qt::LeftButton));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], Qt::Edges());
    // The system drags the window from where this move took it, by the
    // pointer's way from here: the window does not fall behind by the step.
    EXPECT_EQ(handedAt, far() + QPoint(3, 3));
    EXPECT_EQ(windowAtHandOver.topLeft(), QPoint(100, 100) + (far() + QPoint(3, 3) - start));
    EXPECT_EQ(started, WindowDrag::Move);
    EXPECT_EQ(drag.systemDrag(), WindowDrag::Move);
    EXPECT_FALSE(drag.manualActive());
    // What the window system hands back when its drag ends starts nothing.
    const QPoint at = w.geometry().topLeft();
    EXPECT_FALSE(drag.pointerMoved(far() + QPoint(40, 40), Qt::LeftButton));
    EXPECT_EQ(drag.release(), WindowDrag::None);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(w.geometry().topLeft(), at);
    // Until the next press.
    drag.press(start, Qt::RightEdge);
    EXPECT_EQ(drag.systemDrag(), WindowDrag::None);
}

TEST_F(WindowDragTest, TheSystemsDragLastsWhileTheButtonIsHeld)
{
    // The release goes to the window system, not to the window.
    systemAccepts = true;
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, start - w.pos());
    drag.press(start);
    drag.pointerMoved(far(), Qt::LeftButton);
    drag.pointerMoved(far() + QPoint(3, 3), Qt::LeftButton);
    ASSERT_EQ(drag.systemDrag(), WindowDrag::Move);
    QTest::qWait(200);
    EXPECT_EQ(drag.systemDrag(), WindowDrag::Move);
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, start - w.pos());
    EXPECT_TRUE(QTest::qWaitFor([this] { return drag.systemDrag() == WindowDrag::None; }));
}

TEST_F(WindowDragTest, WithoutTheSystemTheWindowFollowsThePointerToTheRelease)
{
    drag.press(start, Qt::RightEdge | Qt::BottomEdge);
    drag.pointerMoved(far(), Qt::LeftButton);
    drag.pointerMoved(start + QPoint(30, 20), Qt::LeftButton);
    EXPECT_EQ(asked.size(), 1u); // asked once, refused
    EXPECT_EQ(w.size(), QSize(230, 170));
    drag.pointerMoved(start + QPoint(60, 45), Qt::LeftButton);
    EXPECT_TRUE(drag.manualActive());
    EXPECT_EQ(w.size(), QSize(260, 195));
    EXPECT_EQ(w.geometry().topLeft(), QPoint(100, 100));
    EXPECT_EQ(drag.release(), WindowDrag::Resize);
    EXPECT_FALSE(drag.pointerMoved(start + QPoint(90, 90), Qt::LeftButton));
    EXPECT_EQ(w.size(), QSize(260, 195));
}

TEST_F(WindowDragTest, AMoveWithoutTheButtonEndsThePress)
{
    drag.press(start);
    EXPECT_FALSE(drag.pointerMoved(far(), Qt::NoButton));
    EXPECT_FALSE(drag.active());
    EXPECT_FALSE(drag.pointerMoved(far() + QPoint(5, 0), Qt::LeftButton));
    EXPECT_EQ(w.geometry().topLeft(), QPoint(100, 100));
    EXPECT_TRUE(asked.empty());
}

TEST(WindowDragGeometry, EdgesMoveWithinTheMinimum)
{
    const QRect start(100, 100, 200, 150);
    const QSize minimum(120, 80);
    struct Case {
        Qt::Edges edges;
        QPoint delta;
        QRect expected;
    };
    const Case cases[] = {
        {{}, {30, -20}, {130, 80, 200, 150}},
        {Qt::RightEdge, {30, 99}, {100, 100, 230, 150}},
        {Qt::BottomEdge | Qt::RightEdge, {-500, -500}, {100, 100, 120, 80}},
        {Qt::LeftEdge, {-30, 0}, {70, 100, 230, 150}},
        // The right edge stays where it was when the left one stops at the minimum.
        {Qt::LeftEdge, {150, 0}, {180, 100, 120, 150}},
        {Qt::TopEdge | Qt::LeftEdge, {20, 100}, {120, 170, 180, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta.x() << "," << c.delta.y());
        EXPECT_EQ(WindowDrag::draggedGeometry(start, c.edges, c.delta, minimum), c.expected);
    }
    // No minimum: never below one pixel.
    EXPECT_EQ(WindowDrag::draggedGeometry(start, Qt::RightEdge, {-500, 0}, {}).width(), 1);
}

TEST(WindowSystemCascade, StepsDownTheAreaAndStartsOverBeforeLeavingIt)
{
    const QRect area(0, 30, 200, 160);
    const QSize size(100, 80);
    // 100 / 25 = 4 steps across, 80 / 25 = 3 down: three places, then the first again.
    const QPoint expected[] = {{25, 55}, {50, 80}, {75, 105}, {25, 55}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QPoint p = pf::WindowSystem::cascadePlace(i, size, area, 25);
        EXPECT_EQ(p, expected[i]);
        EXPECT_TRUE(area.contains(QRect(p, size)));
    }
    // A window the area cannot step: its corner.
    EXPECT_EQ(pf::WindowSystem::cascadePlace(2, QSize(190, 150), area, 25), area.topLeft());
}

} // namespace
