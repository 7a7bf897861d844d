/*
 * Sends made-up mouse events to the title and the edge handles of a note window, and checks its
 * place and size, what is stored in the jotling and whether SaveTag marks it for saving. In the
 * NoteMove tests the window follows the pointer itself. In the NoteSystemDrag tests a hook accepts
 * the drag in place of the window system, and the test then plays the window manager by changing
 * the geometry directly. Widget geometry is in pixels, while the window's Width and Height and the
 * stored fields are in twips, 15 to the pixel here.
 */
#include "NoteFixture.h"

#include "platformgui/WindowSystem.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTest>

namespace
{

// Fixture for windows that have to do their own dragging. Events go straight to the controls, so
// no real pointer is needed.
class NoteMove : public NoteFixture
{
protected:
    // A mouse event on a control, at a global position.
    static void send(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button,
                     Qt::MouseButtons buttons)
    {
        // Worked out anew for each event, because the control moves with the window during a drag:
        // the same global point is a different local point after each step.
        const QPointF local = target->mapFromGlobal(global);
        QMouseEvent e(type, local, local, QPointF(global), button, buttons, Qt::NoModifier);
        // Delivered before the call returns, so tests can check the result on the next line
        // without running the event loop.
        QApplication::sendEvent(target, &e);
    }
};

TEST_F(NoteMove, RollUpAndDownRestoresTheExactHeightAndSaves)
{
    auto p = jotling();
    frmNote* w = window(p);
    // Not a whole number of pixels (1777 / 15 is about 118.5). Getting exactly 1777 back shows
    // that the height is restored from the stored twips and not from the pixel size.
    w->setHeight(1777);
    w->lblTitle_DblClick();
    EXPECT_EQ(p->FrmScrolledOn, vbTrue);
    EXPECT_FLOAT_EQ(p->FrmHeightBefore, 1777);
    // 240 * 1.25 is 300 twips, or 20 pixels.
    EXPECT_DOUBLE_EQ(w->Height(), 240 * 1.25);
    EXPECT_FLOAT_EQ(p->FrmHeight, 240 * 1.25); // the rolled height is recorded
    EXPECT_EQ(p->SaveTag, 0);                  // written at once
    EXPECT_GT(QFileInfo(gDatPath).size(), 0);
    // Handles that would change the height are hidden while the window is rolled up. The
    // horizontal edge handle stays, so the width can still be changed.
    for (QWidget* h : {w->lblResize[1], w->lblResize[3], w->lblResize[4], w->lblResize[5],
                       w->lblResizev[0], w->lblResizev[1]})
        EXPECT_FALSE(h->isVisible());
    EXPECT_TRUE(w->lblResizeh[0]->isVisible());

    w->setWidth(4000); // widened while rolled up
    w->lblTitle_DblClick();
    EXPECT_EQ(p->FrmScrolledOn, vbFalse);
    EXPECT_DOUBLE_EQ(w->Height(), 1777);
    // Unrolling restores the height only; the width set while rolled up is kept.
    EXPECT_DOUBLE_EQ(w->Width(), 4000);
    EXPECT_TRUE(w->lblResizev[0]->isVisible());
    EXPECT_EQ(p->SaveTag, 0);
}

TEST_F(NoteMove, UnrollBelowTheMinimumGivesTheMinimum)
{
    auto p = jotling();
    frmNote* w = window(p);
    w->lblTitle_DblClick();
    // Below the minimum of 250 * 1.25 = 312.5 twips, so unrolling must not take it as it is.
    p->FrmHeightBefore = 100;
    w->lblTitle_DblClick();
    EXPECT_DOUBLE_EQ(w->Height(), 250 * 1.25);
}

TEST_F(NoteMove, StoredRolledUpJotlingKeepsItsHeightBefore)
{
    auto p = jotling();
    p->FrmScrolledOn = vbTrue;
    // Must survive the opening. If building the window recorded its own height here, the 300 twips
    // of the rolled-up window would replace 2222 and unrolling would have nothing to go back to.
    p->FrmHeightBefore = 2222;
    p->SaveTag = 1;
    frmNote* w = window(p, false);
    EXPECT_DOUBLE_EQ(w->Height(), 240 * 1.25);
    EXPECT_FLOAT_EQ(p->FrmHeightBefore, 2222);
    // Still the value set above: opening a rolled-up jotling neither saves it nor resets its mark.
    EXPECT_EQ(p->SaveTag, 1);
    // The window is not shown yet, so isVisible would be false for any child. isVisibleTo tells
    // whether the handle would appear once the window is shown.
    EXPECT_FALSE(w->lblResizev[0]->isVisibleTo(w));
    w->show();
    w->lblTitle_DblClick();
    EXPECT_DOUBLE_EQ(w->Height(), 2222);
}

TEST_F(NoteMove, ScrolledMenuItemHandsItsMarkToTheToggle)
{
    auto p = jotling();
    frmNote* w = window(p);
    const double h = w->Height();
    w->ensureMenus(); // made on first use
    // The handler is called directly, so the mark is set by hand to the state before the toggle:
    // unchecked leads to rolled up, checked to unrolled.
    w->mnuScrolled->setChecked(false);
    w->mnuScrolled_Click();
    EXPECT_EQ(p->FrmScrolledOn, vbTrue);
    w->mnuScrolled->setChecked(true);
    w->mnuScrolled_Click();
    EXPECT_EQ(p->FrmScrolledOn, vbFalse);
    EXPECT_DOUBLE_EQ(w->Height(), h);
}

TEST_F(NoteMove, TitleDragMovesTheWindowItselfWhenTheSystemRefuses)
{
    auto p = jotling();
    frmNote* w = window(p);
    w->move(100, 100);
    // Cleared after the window is built and moved, so that only the drag can set it.
    p->SaveTag = 0;
    const QPoint start = w->lblTitle->mapToGlobal(QPoint(5, 5));
    send(w->lblTitle, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(w->lblTitle, QEvent::MouseMove, start + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(w->manualDragActive());
    // The window started at (100, 100) and follows the pointer by its full distance, (30, 20).
    EXPECT_EQ(w->pos(), QPoint(130, 120));
    send(w->lblTitle, QEvent::MouseButtonRelease, start + QPoint(30, 20), Qt::LeftButton,
         Qt::NoButton);
    EXPECT_FALSE(w->manualDragActive());
    // The stored place is in twips: 130 pixels are 1950 twips, and 120 are 1800.
    EXPECT_FLOAT_EQ(p->FrmLeft, 130 * 15);
    EXPECT_FLOAT_EQ(p->FrmTop, 120 * 15);
    EXPECT_EQ(p->SaveTag, 1);
}

TEST_F(NoteMove, ClickOnTheTitleWithoutMovingMarks)
{
    auto p = jotling();
    frmNote* w = window(p);
    p->SaveTag = 0;
    const QPoint at = w->lblTitle->mapToGlobal(QPoint(5, 5));
    send(w->lblTitle, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(w->lblTitle, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // A press and release is enough to mark the jotling, even though nothing moved.
    EXPECT_EQ(p->SaveTag, 1);
}

TEST_F(NoteMove, RightButtonNeitherMovesNorSizesNorMarks)
{
    auto p = jotling();
    frmNote* w = window(p);
    p->SaveTag = 0;
    const QPoint at = w->lblTitle->mapToGlobal(QPoint(5, 5));
    send(w->lblTitle, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(w->manualDragActive());
    const QPoint h = w->lblResizeh[0]->mapToGlobal(QPoint(1, 1));
    // The title and the edge handles are tried in turn: a press on one, a move with the right
    // button held on the other. Neither may start a drag.
    send(w->lblResizeh[0], QEvent::MouseMove, h, Qt::NoButton, Qt::RightButton);
    EXPECT_FALSE(w->manualDragActive());
    EXPECT_EQ(p->SaveTag, 0);
}

TEST_F(NoteMove, EdgeHandlesSizeTheWindowAndRecordOnlyTheSize)
{
    struct Case {
        int handle; // 0..5 corners, 10/11 edges h, 20/21 edges v
        // In pixels, while dw and dh are in twips: 30 pixels make 450, 20 make 300.
        QPoint delta;
        // The growth, not the pointer's direction: dragging the left edge by -30 makes the window
        // 450 twips wider.
        double dw, dh;
        bool movesLeft, movesTop;
    };
    const Case cases[] = {
        {11 - 11, {30, 0}, 450, 0, false, false}, // right edge: lblResizeh(0)
        {100, {-30, 0}, 450, 0, true, false},     // left edge: lblResizeh(1)
        {200, {0, 20}, 0, 300, false, false},     // bottom edge: lblResizev(0)
        {1, {20, 20}, 300, 300, false, false},    // bottom-right corner on the window
        {4, {-20, -20}, 300, 300, true, true},    // top-left corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        auto p = jotling();
        // Marker values that match no real place of the window. They must still be there after the
        // drag, even when a left or top handle has moved the window.
        p->FrmLeft = 111;
        p->FrmTop = 222;
        frmNote* w = window(p);
        w->move(200, 200);
        const double w0 = w->Width(), h0 = w->Height();
        // The numbers 0, 100 and 200 stand for the edge labels; any other value is an index into
        // lblResize. The first row of the table works out to 0 and so means the right edge.
        QLabel* handle = c.handle == 0     ? w->lblResizeh[0]
                         : c.handle == 100 ? w->lblResizeh[1]
                         : c.handle == 200 ? w->lblResizev[0]
                                           : w->lblResize[c.handle];
        handle->show();
        const QPoint start = handle->mapToGlobal(QPoint(1, 1));
        // Cleared last, since building and moving the window come before the drag that is being
        // tested.
        p->SaveTag = 0;
        send(handle, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // A move to the press point itself, so that the sizing is measured from there and the next
        // move brings the whole delta.
        send(handle, QEvent::MouseMove, start, Qt::NoButton, Qt::LeftButton);
        send(handle, QEvent::MouseMove, start + c.delta, Qt::NoButton, Qt::LeftButton);
        EXPECT_TRUE(w->manualDragActive());
        send(handle, QEvent::MouseButtonRelease, start + c.delta, Qt::LeftButton, Qt::NoButton);
        EXPECT_DOUBLE_EQ(w->Width(), w0 + c.dw);
        EXPECT_DOUBLE_EQ(w->Height(), h0 + c.dh);
        EXPECT_FLOAT_EQ(p->FrmWidth, w->Width());
        EXPECT_FLOAT_EQ(p->FrmHeight, w->Height());
        // Only whether the window left its starting place of 200 is compared. Handles on the left
        // or top must move it, to keep the opposite side where it was.
        EXPECT_EQ(w->x() != 200, c.movesLeft);
        EXPECT_EQ(w->y() != 200, c.movesTop);
        EXPECT_FLOAT_EQ(p->FrmLeft, 111);
        EXPECT_FLOAT_EQ(p->FrmTop, 222);
        EXPECT_EQ(p->SaveTag, 1);
    }
}

TEST_F(NoteMove, ManualSizingKeepsTheMinimum)
{
    auto p = jotling();
    frmNote* w = window(p);
    const QPoint start = w->lblResizeh[0]->mapToGlobal(QPoint(1, 1));
    send(w->lblResizeh[0], QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(w->lblResizeh[0], QEvent::MouseMove, start, Qt::NoButton, Qt::LeftButton);
    send(w->lblResizeh[0], QEvent::MouseMove, start - QPoint(500, 0), Qt::NoButton, Qt::LeftButton);
    send(w->lblResizeh[0], QEvent::MouseButtonRelease, start - QPoint(500, 0), Qt::LeftButton,
         Qt::NoButton);
    // 500 pixels to the left would take off 7500 twips. The width stops at 1000 twips and is kept
    // at that exact value, although it is not a whole number of pixels.
    EXPECT_DOUBLE_EQ(w->Width(), 800 * 1.25);
}

TEST_F(NoteMove, WindowSystemSizeIsTakenOver)
{
    auto p = jotling();
    frmNote* w = window(p);
    w->resize(300, 200); // as the window system would size it
    EXPECT_DOUBLE_EQ(w->Width(), 300 * 15);
    EXPECT_DOUBLE_EQ(w->Height(), 200 * 15);
    EXPECT_FLOAT_EQ(p->FrmWidth, 4500);
    // The controls are laid out again for the new width: the button sits 262.5 twips in from the
    // right edge, at 4237.5.
    EXPECT_DOUBLE_EQ(w->tw(w->imgExit).Left, 4500 - 210 * 1.25);
}

TEST_F(NoteMove, MovingOverTheWindowRestoresTheTitleButtons)
{
    auto p = jotling();
    frmNote* w = window(p);
    w->imgExit_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(frmNote::pictureOf(w->imgExit), QStringLiteral("closeactive.gif"));
    const QPoint at = w->fraTitleBar->mapToGlobal(QPoint(1, 1));
    // A plain move with no button down is enough to bring back the normal pictures after the press
    // above.
    send(w->fraTitleBar, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(frmNote::pictureOf(w->imgExit), QStringLiteral("closeup.gif"));
    EXPECT_EQ(frmNote::pictureOf(w->imgMinimize), QStringLiteral("minimizeup.gif"));
}

// Under a window manager: the window system takes the drag over, the release
// never reaches the window, and what it did arrives as move and resize events.
class NoteSystemDrag : public NoteMove
{
protected:
    void SetUp() override
    {
        NoteMove::SetUp();
        // Returning true says that the window system has taken the drag, so the window must not
        // move itself. The edges tell the kind of drag: none for a move, otherwise the sides being
        // sized.
        pf::WindowSystem::setSystemDragHook([this](QWidget*, Qt::Edges edges, const QPoint&) {
            asked.push_back(edges);
            return true;
        });
    }
    void TearDown() override
    {
        // The hook is shared by the whole program and holds this fixture, so it has to be gone
        // before the fixture is.
        pf::WindowSystem::setSystemDragHook({});
        NoteMove::TearDown();
    }

    // A left press on a control and a pointer moving on past the drag distance.
    QPoint startDrag(QWidget* control)
    {
        const QPoint at = control->mapToGlobal(QPoint(1, 1));
        // Each step alone is longer than the drag distance. With a distance of 10 the pointer goes
        // to 14 and then 28 pixels from the press.
        const QPoint step(QApplication::startDragDistance() + 4, 0);
        send(control, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(control, QEvent::MouseMove, at + step, Qt::NoButton, Qt::LeftButton);
        send(control, QEvent::MouseMove, at + step * 2, Qt::NoButton, Qt::LeftButton);
        return at + step * 2;
    }
    // What Qt hands the control when the window system's drag ends.
    static void systemDragEnds(QWidget* control, QPoint at)
    {
        // The left button is still reported as down here, so to the control this looks like the
        // start of another drag. The window must not take it for one.
        send(control, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        send(control, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    // One entry for each drag handed to the window system, in order.
    std::vector<Qt::Edges> asked;
};

TEST_F(NoteSystemDrag, TheTitleDragStoresThePlaceTheWindowSystemGave)
{
    auto p = jotling();
    frmNote* w = window(p);
    w->move(100, 100);
    const QPoint end = startDrag(w->lblTitle);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], Qt::Edges());
    systemDragEnds(w->lblTitle, end);
    // Cleared after the release, so the mark checked below must come from the late move and not
    // from the press.
    p->SaveTag = 0;
    w->move(400, 300); // the window manager places the window after the release
    EXPECT_FLOAT_EQ(p->FrmLeft, 400 * 15);
    EXPECT_FLOAT_EQ(p->FrmTop, 300 * 15);
    EXPECT_EQ(p->SaveTag, 1);
}

TEST_F(NoteSystemDrag, SizingFromTheLeftStoresTheSizeAndKeepsThePlace)
{
    auto p = jotling();
    p->FrmLeft = 111;
    p->FrmTop = 222;
    frmNote* w = window(p);
    w->move(200, 200);
    const QPoint end = startDrag(w->lblResizeh[1]);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], Qt::Edges(Qt::LeftEdge));
    systemDragEnds(w->lblResizeh[1], end);
    p->SaveTag = 0;
    const QRect g = w->geometry();
    // Moves the left side out by 40 pixels while the right side stays, as sizing from the left
    // does. The window gets a new place and a new size in one change.
    w->setGeometry(g.x() - 40, g.y(), g.width() + 40, g.height());
    EXPECT_FLOAT_EQ(p->FrmWidth, (g.width() + 40) * 15);
    EXPECT_DOUBLE_EQ(w->Width(), (g.width() + 40) * 15);
    // The new x belongs to the sizing and is not taken as a move.
    EXPECT_FLOAT_EQ(p->FrmLeft, 111);
    EXPECT_FLOAT_EQ(p->FrmTop, 222);
    EXPECT_EQ(p->SaveTag, 1);
}

TEST_F(NoteSystemDrag, AfterASystemResizeTheNextTitleDragMoves)
{
    auto p = jotling();
    frmNote* w = window(p);
    // The inner call runs first: it makes the drag and returns the point where the drag then ends.
    systemDragEnds(w->lblResize[1], startDrag(w->lblResize[1]));
    // The move Qt handed back, with the button still down, started nothing more.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(w->manualDragActive());
    startDrag(w->lblTitle);
    ASSERT_EQ(asked.size(), 2u);
    // Empty edges mean a move. Had anything of the corner sizing been left over, its edges would
    // show up here.
    EXPECT_EQ(asked[1], Qt::Edges());
}

// Moves and sizes the window manager makes on its own (a drag with Alt held,
// a move by keys, a pager's request) arrive as geometry changes the program
// did not ask for.
TEST_F(NoteSystemDrag, WhatTheWindowManagerDoesWithoutADragIsStored)
{
    auto p = jotling();
    frmNote* w = window(p);
    // Lets the window get onto the screen first, so that geometry changes from showing it are not
    // mixed up with the ones made below.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    p->SaveTag = 0;
    w->move(300, 200);
    EXPECT_FLOAT_EQ(p->FrmLeft, 300 * 15);
    EXPECT_FLOAT_EQ(p->FrmTop, 200 * 15);
    EXPECT_EQ(p->SaveTag, 1);
    p->SaveTag = 0;
    w->resize(w->width() + 30, w->height() + 20);
    EXPECT_FLOAT_EQ(p->FrmWidth, w->width() * 15);
    EXPECT_FLOAT_EQ(p->FrmHeight, w->height() * 15);
    EXPECT_EQ(p->SaveTag, 1);
    // The program's own placing is not the window manager's.
    p->SaveTag = 0;
    // The extra 7 twips do not fit the pixel grid: 9007 twips come back from the window as 9000.
    // The move must still be known as the program's own, although the place reported differs from
    // the one asked for.
    w->setLeft(600 * 15 + 7);
    w->setTop(500 * 15);
    // The place stored from the window manager's move above, not the one just set by the program.
    EXPECT_FLOAT_EQ(p->FrmLeft, 300 * 15);
    EXPECT_FLOAT_EQ(p->FrmTop, 200 * 15);
    EXPECT_EQ(p->SaveTag, 0);
}

TEST_F(NoteSystemDrag, AfterASizingFromTheLeftTheWindowManagersMovesAreStoredAgain)
{
    auto p = jotling();
    frmNote* w = window(p);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->move(200, 200);
    // A marker set after the move above, which stores a place of its own.
    p->FrmLeft = 111;
    const QPoint end = startDrag(w->lblResizeh[1]);
    systemDragEnds(w->lblResizeh[1], end);
    const QRect g = w->geometry();
    w->setGeometry(g.x() - 40, g.y(), g.width() + 40, g.height());
    EXPECT_FLOAT_EQ(p->FrmLeft, 111);
    // No release reaches the window; the sizing is over once the button is up.
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->systemDragActive(); }));
    w->move(500, 400);
    EXPECT_FLOAT_EQ(p->FrmLeft, 500 * 15);
    EXPECT_FLOAT_EQ(p->FrmTop, 400 * 15);
}

TEST_F(NoteSystemDrag, AQuickClickOnTheTitleHandsTheWindowSystemNothing)
{
    auto p = jotling();
    frmNote* w = window(p);
    const QPoint at = w->lblTitle->mapToGlobal(QPoint(5, 5));
    p->SaveTag = 0;
    send(w->lblTitle, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // One pixel each way stays within the drag distance, so this is still a click.
    send(w->lblTitle, QEvent::MouseMove, at + QPoint(1, 1), Qt::NoButton, Qt::LeftButton);
    send(w->lblTitle, QEvent::MouseButtonRelease, at + QPoint(1, 1), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(p->SaveTag, 1); // a click marks as a drag would
    // The double click that follows reaches the title and rolls the window up.
    send(w->lblTitle, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(p->FrmScrolledOn, vbTrue);
    EXPECT_TRUE(asked.empty());
}

TEST_F(NoteMove, TheWindowCarriesItsMinimumSizeForTheWindowManager)
{
    auto p = jotling();
    frmNote* w = window(p);
    // 1000 by 312.5 twips, turned into pixels the same way as the window does it.
    const QSize unrolled(pf::Twips::toPx(800 * 1.25), pf::Twips::toPx(250 * 1.25));
    EXPECT_EQ(w->minimumSize(), unrolled);
    w->resize(11, 17); // as far as a window manager would go
    EXPECT_EQ(w->size(), unrolled);
    // The size in twips follows the size the window really got, not the 11 pixels asked for.
    EXPECT_DOUBLE_EQ(w->Width(), pf::Twips::fromPx(unrolled.width()));
    // Rolled up, the window is lower than that minimum.
    w->lblTitle_DblClick();
    // 300 twips, less than the unrolled minimum of 312.5. With the old minimum still in place, Qt
    // would not let the window become this low.
    EXPECT_EQ(w->minimumSize().height(), pf::Twips::toPx(240 * 1.25));
    EXPECT_EQ(w->height(), pf::Twips::toPx(240 * 1.25));
    w->lblTitle_DblClick();
    // Unrolling must put the minimum back, or the window could afterwards be sized down to the
    // rolled-up height.
    EXPECT_EQ(w->minimumSize(), unrolled);
}

} // namespace
