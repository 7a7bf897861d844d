#include "NoteFixture.h"

#include <QLabel>
#include <QMouseEvent>

namespace
{

class NoteMove : public NoteFixture
{
protected:
    // A mouse event on a control, at a global position.
    static void send(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button,
                     Qt::MouseButtons buttons)
    {
        const QPointF local = target->mapFromGlobal(global);
        QMouseEvent e(type, local, local, QPointF(global), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
};

TEST_F(NoteMove, RollUpAndDownRestoresTheExactHeightAndSaves)
{
    auto p = jotling();
    frmNote* w = window(p);
    w->setHeight(1777);
    w->lblTitle_DblClick();
    EXPECT_EQ(p->FrmScrolledOn, vbTrue);
    EXPECT_FLOAT_EQ(p->FrmHeightBefore, 1777);
    EXPECT_DOUBLE_EQ(w->Height(), 240 * 1.25);
    EXPECT_FLOAT_EQ(p->FrmHeight, 240 * 1.25); // the rolled height is recorded
    EXPECT_EQ(p->SaveTag, 0);                  // written at once
    EXPECT_GT(QFileInfo(gDatPath).size(), 0);
    for (QWidget* h : {w->lblResize[1], w->lblResize[3], w->lblResize[4], w->lblResize[5],
                       w->lblResizev[0], w->lblResizev[1]})
        EXPECT_FALSE(h->isVisible());
    EXPECT_TRUE(w->lblResizeh[0]->isVisible());

    w->setWidth(4000); // widened while rolled up
    w->lblTitle_DblClick();
    EXPECT_EQ(p->FrmScrolledOn, vbFalse);
    EXPECT_DOUBLE_EQ(w->Height(), 1777);
    EXPECT_DOUBLE_EQ(w->Width(), 4000);
    EXPECT_TRUE(w->lblResizev[0]->isVisible());
    EXPECT_EQ(p->SaveTag, 0);
}

TEST_F(NoteMove, UnrollBelowTheMinimumGivesTheMinimum)
{
    auto p = jotling();
    frmNote* w = window(p);
    w->lblTitle_DblClick();
    p->FrmHeightBefore = 100;
    w->lblTitle_DblClick();
    EXPECT_DOUBLE_EQ(w->Height(), 250 * 1.25);
}

TEST_F(NoteMove, StoredRolledUpJotlingKeepsItsHeightBefore)
{
    auto p = jotling();
    p->FrmScrolledOn = vbTrue;
    p->FrmHeightBefore = 2222;
    p->SaveTag = 1;
    frmNote* w = window(p, false);
    EXPECT_DOUBLE_EQ(w->Height(), 240 * 1.25);
    EXPECT_FLOAT_EQ(p->FrmHeightBefore, 2222);
    EXPECT_EQ(p->SaveTag, 1);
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
    p->SaveTag = 0;
    const QPoint start = w->lblTitle->mapToGlobal(QPoint(5, 5));
    send(w->lblTitle, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(w->lblTitle, QEvent::MouseMove, start + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(w->manualDragActive());
    EXPECT_EQ(w->pos(), QPoint(130, 120));
    send(w->lblTitle, QEvent::MouseButtonRelease, start + QPoint(30, 20), Qt::LeftButton,
         Qt::NoButton);
    EXPECT_FALSE(w->manualDragActive());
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
    send(w->lblResizeh[0], QEvent::MouseMove, h, Qt::NoButton, Qt::RightButton);
    EXPECT_FALSE(w->manualDragActive());
    EXPECT_EQ(p->SaveTag, 0);
}

TEST_F(NoteMove, EdgeHandlesSizeTheWindowAndRecordOnlyTheSize)
{
    struct Case {
        int handle; // 0..5 corners, 10/11 edges h, 20/21 edges v
        QPoint delta;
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
        p->FrmLeft = 111;
        p->FrmTop = 222;
        frmNote* w = window(p);
        w->move(200, 200);
        const double w0 = w->Width(), h0 = w->Height();
        QLabel* handle = c.handle == 0     ? w->lblResizeh[0]
                         : c.handle == 100 ? w->lblResizeh[1]
                         : c.handle == 200 ? w->lblResizev[0]
                                           : w->lblResize[c.handle];
        handle->show();
        const QPoint start = handle->mapToGlobal(QPoint(1, 1));
        p->SaveTag = 0;
        send(handle, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        send(handle, QEvent::MouseMove, start, Qt::NoButton, Qt::LeftButton);
        send(handle, QEvent::MouseMove, start + c.delta, Qt::NoButton, Qt::LeftButton);
        EXPECT_TRUE(w->manualDragActive());
        send(handle, QEvent::MouseButtonRelease, start + c.delta, Qt::LeftButton, Qt::NoButton);
        EXPECT_DOUBLE_EQ(w->Width(), w0 + c.dw);
        EXPECT_DOUBLE_EQ(w->Height(), h0 + c.dh);
        EXPECT_FLOAT_EQ(p->FrmWidth, w->Width());
        EXPECT_FLOAT_EQ(p->FrmHeight, w->Height());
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
    EXPECT_DOUBLE_EQ(w->tw(w->imgExit).Left, 4500 - 210 * 1.25);
}

TEST_F(NoteMove, MovingOverTheWindowRestoresTheTitleButtons)
{
    auto p = jotling();
    frmNote* w = window(p);
    w->imgExit_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(frmNote::pictureOf(w->imgExit), QStringLiteral("closeactive.gif"));
    const QPoint at = w->fraTitleBar->mapToGlobal(QPoint(1, 1));
    send(w->fraTitleBar, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(frmNote::pictureOf(w->imgExit), QStringLiteral("closeup.gif"));
    EXPECT_EQ(frmNote::pictureOf(w->imgMinimize), QStringLiteral("minimizeup.gif"));
}

} // namespace
