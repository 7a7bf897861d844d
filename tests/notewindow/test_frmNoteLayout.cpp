/*
 * Checks where the note window puts its controls as its size, scale and state change. A test sets
 * the scale, opens a window on a Jotling, resizes it and compares rectangles read through tw().
 * Fixed offsets are multiplied by the scale, while the window sizes passed in are used as given.
 * Resizing a visible, unlocked window also records the size in its Jotling; hidden and locked
 * windows leave the record alone.
 */
#include "NoteFixture.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace
{

class NoteLayout : public NoteFixture
{
protected:
    // Sets the scale and the toolbar switch before the window is made, so that its first layout
    // already uses both. The local pointer ends here; tests reach the Jotling through
    // GetThisNoteProps().
    frmNote* atScale(double s, VBBool toolBar = vbTrue)
    {
        setScale(s);
        auto p = jotling();
        p->ToolBarOn = toolBar;
        return window(p);
    }
};

// Each button starts where the one before it ends: 36 + 216 = 252, 252 + 216 = 468, and so on to
// 1116. Sizes in layout units grow with the scale but pixels do not: 216 units are 18 pixels at 12
// units each, and 270 units are 18 pixels at 15 each.
TEST_F(NoteLayout, ToolbarButtonsTouchAndKeepTheirPixelSizeAtBothScales)
{
    for (double s : {1.0, 1.25}) {
        SCOPED_TRACE(s);
        frmNote* w = atScale(s);
        QLabel* row[] = {w->imgPassword, w->imgAlarm, w->imgSettings,
                         w->imgSend,     w->imgEmail, w->imgHelp};
        const double lefts[] = {36, 252, 468, 684, 900, 1116};
        for (int i = 0; i < 6; ++i) {
            const TwRect r = w->tw(row[i]);
            EXPECT_DOUBLE_EQ(r.Left, lefts[i] * s);
            EXPECT_DOUBLE_EQ(r.Width, 216 * s);
            EXPECT_DOUBLE_EQ(r.Height, 204 * s);
            if (i > 0)
                EXPECT_DOUBLE_EQ(r.Left, w->tw(row[i - 1]).Left + w->tw(row[i - 1]).Width);
            EXPECT_EQ(row[i]->width(), 18);
            EXPECT_EQ(row[i]->height(), 17);
        }
        // The date label stands 10 x s below the buttons' top.
        EXPECT_DOUBLE_EQ(w->tw(w->lblEdit).Top, w->tw(w->imgPassword).Top + 10 * s);
    }
}

// The editors lie exactly over the labels they replace, so switching between showing and editing
// moves nothing.
TEST_F(NoteLayout, OverlaidControlsShareTheirPlace)
{
    frmNote* w = atScale(1.25);
    auto same = [](const TwRect& a, const TwRect& b) {
        return a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height;
    };
    EXPECT_TRUE(same(w->tw(w->titleEditor()), w->tw(w->lblTitle)));
    EXPECT_TRUE(same(w->tw(w->fraText), w->tw(w->fraDisplay)));
    const TwRect d = w->tw(w->fraDisplay);
    for (QWidget* c : std::initializer_list<QWidget*>{w->editBox(), w->lblDisplay, w->imgDisplay}) {
        EXPECT_DOUBLE_EQ(w->tw(c).Width, d.Width);
        EXPECT_DOUBLE_EQ(w->tw(c).Height, d.Height);
    }
    // The locked panel starts under the title bar and takes the window's height.
    EXPECT_DOUBLE_EQ(w->tw(w->lockedPanel()).Top, 220 * 1.25);
    // Starting 275 units down with the full window height, the panel reaches past the bottom edge
    // and leaves no gap there.
    EXPECT_DOUBLE_EQ(w->tw(w->lockedPanel()).Height, w->Height());
}

// Sizes below the minimum are raised to it, and the Jotling records the raised value. At scale
// 1.25 a height of 250 is asked for and 312.5 results.
TEST_F(NoteLayout, MinimumSizes)
{
    for (double s : {1.0, 1.25}) {
        SCOPED_TRACE(s);
        frmNote* w = atScale(s);
        w->setWidth(700 * s);
        EXPECT_DOUBLE_EQ(w->Width(), 800 * s);
        w->setHeight(200 * s);
        EXPECT_DOUBLE_EQ(w->Height(), 250 * s);
        EXPECT_DOUBLE_EQ(w->GetThisNoteProps()->FrmHeight, 250 * s);
        // A rolled-up Jotling keeps its rolled height.
        w->lblTitle_DblClick();
        EXPECT_DOUBLE_EQ(w->Height(), 240 * s);
    }
}

// Send ends at 684 + 216 = 900 and Help at 1116 + 216 = 1332. Each appears once the window is 75
// units wider than that, at 975 and 1407. The first three buttons stay visible even at the minimum
// width.
TEST_F(NoteLayout, ToolbarButtonsShowWhenTheyFit)
{
    struct Case {
        double scale, width;
        bool send, help;
    };
    const Case cases[] = {
        {1.0, 800, false, false}, {1.25, 1000, false, false}, {1.0, 974, false, false},
        {1.0, 975, true, false},  {1.0, 1406, true, false},   {1.0, 1407, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        frmNote* w = atScale(c.scale);
        w->setWidth(c.width);
        EXPECT_TRUE(w->imgPassword->isVisible());
        EXPECT_TRUE(w->imgAlarm->isVisible());
        EXPECT_TRUE(w->imgSettings->isVisible());
        EXPECT_EQ(w->imgSend->isVisible(), c.send);
        EXPECT_EQ(w->imgHelp->isVisible(), c.help);
    }
}

// The label gets what is left after 1440 units: 1516 leaves 76. One unit less would leave 75, and
// the label drops to 0 instead.
TEST_F(NoteLayout, DateLabelWidth)
{
    frmNote* w = atScale(1.0);
    w->setWidth(1515);
    EXPECT_DOUBLE_EQ(w->tw(w->lblEdit).Width, 0);
    w->setWidth(1516);
    EXPECT_DOUBLE_EQ(w->tw(w->lblEdit).Width, 76);
}

// The rows sit on both sides of each threshold. With the toolbar on, the text area gets the height
// less 500, so 501 gives 1 and 1440 gives 940. With it off, it gets the height less 270, so 281
// gives 11, but at 280 it is hidden with height 0. Between 481 and 500 only the toolbar shows.
TEST_F(NoteLayout, ToolbarAndTextAreaByHeight)
{
    struct Case {
        VBBool toolBar;
        double height;
        bool toolbarShown, textShown;
        double textHeight;
    };
    const Case cases[] = {
        {vbTrue, 480, false, false, 0},  {vbTrue, 481, true, false, 0},
        {vbTrue, 500, true, false, 0},   {vbTrue, 501, true, true, 1},
        {vbTrue, 1440, true, true, 940}, {vbFalse, 280, false, false, 0},
        {vbFalse, 281, false, true, 11}, {vbFalse, 1440, false, true, 1170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        frmNote* w = atScale(1.0, c.toolBar);
        w->setHeight(c.height);
        EXPECT_EQ(w->fraButtons->isVisible(), c.toolbarShown);
        EXPECT_EQ(w->fraDisplay->isVisible(), c.textShown);
        EXPECT_DOUBLE_EQ(w->tw(w->fraDisplay).Height, c.textHeight);
        EXPECT_DOUBLE_EQ(w->tw(w->editBox()).Height, c.textHeight);
        if (c.toolbarShown)
            EXPECT_DOUBLE_EQ(w->tw(w->fraButtons).Top, c.height - 260);
    }
}

// Right and bottom offsets scale while the window's own size does not: the first handle stands at
// 3000 - 60 x 1.25 = 2925. The title gives up 770 x 1.25 = 962.5 units to its neighbours and keeps
// 2037.5.
TEST_F(NoteLayout, ResizePlacesHandlesButtonsTitleAndLines)
{
    frmNote* w = atScale(1.25);
    w->setWidth(3000);
    w->setHeight(2000);
    const double s = 1.25;
    EXPECT_DOUBLE_EQ(w->tw(w->lblResizeh[0]).Left, 3000 - 60 * s);
    EXPECT_DOUBLE_EQ(w->tw(w->lblResizeh[0]).Height, 2000 - 100 * s);
    EXPECT_DOUBLE_EQ(w->tw(w->lblResizev[0]).Top, 2000 - 100 * s);
    EXPECT_DOUBLE_EQ(w->tw(w->lblResizev[0]).Width, 3000 - 100 * s);
    EXPECT_DOUBLE_EQ(w->tw(w->lblResize[0]).Left, 3000 - 200 * s);
    EXPECT_DOUBLE_EQ(w->tw(w->lblResize[1]).Top, 2000 - 260 * s);
    EXPECT_DOUBLE_EQ(w->tw(w->lblResize[5]).Left, 3000 - 120 * s);
    EXPECT_DOUBLE_EQ(w->tw(w->imgExit).Left, 3000 - 210 * s);
    EXPECT_DOUBLE_EQ(w->tw(w->imgMinimize).Left, 3000 - 430 * s);
    EXPECT_DOUBLE_EQ(w->tw(w->lblTitle).Width, 3000 - 770 * s);
    EXPECT_DOUBLE_EQ(w->tw(w->titleEditor()).Width, 3000 - 770 * s);
    EXPECT_DOUBLE_EQ(w->tw(w->fraDisplay).Width, 3000 - 50 * s);
    EXPECT_DOUBLE_EQ(w->line(w->linTitleBar).X2, 3000);
    EXPECT_DOUBLE_EQ(w->line(w->linToolBar).X2, 3000);
    // The line's thickness stays 1 at this scale, unlike the offsets.
    EXPECT_EQ(w->line(w->linTitleBar).BorderWidth, 1);
    // A visible window records its size without marking the Jotling.
    w->GetThisNoteProps()->SaveTag = 0;
    w->setWidth(3100);
    EXPECT_FLOAT_EQ(w->GetThisNoteProps()->FrmWidth, 3100);
    EXPECT_EQ(w->GetThisNoteProps()->SaveTag, 0);
}

TEST_F(NoteLayout, HiddenWindowRecordsNoSize)
{
    auto p = jotling();
    frmNote* w = window(p, false);
    w->setWidth(3333);
    // 2160 is the width the Jotling already had; a resize while hidden must not replace it.
    EXPECT_FLOAT_EQ(p->FrmWidth, 2160);
}

// Once locked, a new width neither moves the controls nor reaches the Jotling. The exit button's
// place is read before locking to have something to compare with.
TEST_F(NoteLayout, LockedWindowKeepsItsLayout)
{
    frmNote* w = atScale(1.25);
    const double exitLeft = w->tw(w->imgExit).Left;
    w->lockform();
    w->setWidth(4000);
    EXPECT_DOUBLE_EQ(w->tw(w->imgExit).Left, exitLeft);
    EXPECT_FLOAT_EQ(w->GetThisNoteProps()->FrmWidth, 2160);
}

// Switching the toolbar off takes 240 x s from the height, 300 at scale 1.25, and switching it on
// gives exactly that back. Both switches must set the mark, so it is cleared before each.
TEST_F(NoteLayout, ToolbarSwitchRestoresHeightAndMarks)
{
    for (double s : {1.0, 1.25}) {
        frmNote* w = atScale(s);
        auto p = w->GetThisNoteProps();
        const double h = w->Height();
        p->SaveTag = 0;
        w->ToggleToolBar();
        EXPECT_EQ(p->ToolBarOn, vbFalse);
        EXPECT_DOUBLE_EQ(w->Height(), h - 240 * s);
        EXPECT_FALSE(w->fraButtons->isVisible());
        EXPECT_EQ(p->SaveTag, 1);
        p->SaveTag = 0;
        w->ToggleToolBar();
        EXPECT_EQ(p->ToolBarOn, vbTrue);
        EXPECT_DOUBLE_EQ(w->Height(), h);
        EXPECT_TRUE(w->fraButtons->isVisible());
        EXPECT_EQ(p->SaveTag, 1);
    }
}

// Only an empty title falls back to the number; three blanks count as a title.
TEST_F(NoteLayout, UntitledShowsItsNumberAndBlanksStayBlanks)
{
    auto p = jotling(12);
    frmNote* w = window(p);
    EXPECT_EQ(p->TempTitle, QStringLiteral("12"));
    EXPECT_EQ(w->lblTitle->text(), QStringLiteral("12"));
    p->TitleBarTitle = QStringLiteral("   ");
    // The title was set directly on the Jotling, so the label is refreshed by running the layout
    // again.
    w->Form_Resize();
    EXPECT_EQ(w->lblTitle->text(), QStringLiteral("   "));
}

// NaN compares false with everything, so a plain lower and upper bound would let it through.
// Converting NaN or 1e30 to a pixel count in an int is undefined in C++, so such values must be
// stopped earlier.
TEST_F(NoteLayout, AbsurdStoredGeometryNeverReachesTheWindow)
{
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(), -1e30f, 1e30f};
    for (float v : bad) {
        SCOPED_TRACE(v);
        auto p = jotling();
        p->FrmWidth = v;
        p->FrmHeight = v;
        frmNote* w = window(p);
        EXPECT_TRUE(std::isfinite(w->Width()));
        EXPECT_GE(w->Width(), w->MinWidth);
        EXPECT_LE(w->Width(), 144000);
        // The lower bound is the rolled height, which is less than the ordinary minimum height.
        EXPECT_GE(w->Height(), w->RolledHeight);
        EXPECT_LE(w->Height(), 144000);
        EXPECT_LT(w->width(), 20000);
        // Move() is a second way in for bad numbers, beside the stored size, and must leave the
        // recorded width finite too.
        w->Move(v, v, v, v);
        EXPECT_LE(std::abs(w->x()), 20000);
        EXPECT_TRUE(std::isfinite(p->FrmWidth));
    }
}

TEST_F(NoteLayout, TemplateWindowIsNeverLaidOut)
{
    frmNote* t = frmNote::templateWindow();
    EXPECT_FALSE(t->isVisible());
    EXPECT_FALSE(t->GetThisNoteProps());
    // Colours hold blue, green and red from the high byte down, so this value is pure yellow.
    EXPECT_EQ(t->BackColor(), 0x0000FFFF);
    EXPECT_EQ(t->FontName(), QStringLiteral("MS Sans Serif"));
    EXPECT_FLOAT_EQ(t->FontSize(), 8.25f);
    EXPECT_TRUE(pf::Forms::tag(t).isEmpty());
    t->setWidth(5000); // no Jotling: nothing to lay out, nothing crashes
}

} // namespace

// Looks at the pixels actually drawn, since a border hidden behind a control would still exist as
// a widget. It is checked when shown, after a resize and once the locked panel lies on top.
TEST_F(NoteLayout, AThinLineBordersTheWindowAboveEveryControl)
{
    auto p = jotling();
    p->BackColor = 0x0080FFFF; // a light yellow, like the desktop behind it
    frmNote* w = window(p);
    const auto bordered = [&](const char* when) {
        SCOPED_TRACE(when);
        // Lets pending layout and paint events finish before the picture is taken.
        QCoreApplication::processEvents();
        const QImage img = w->grab().toImage();
        // The picture is in device pixels, so the window's size is multiplied by the pixel ratio.
        // On a mismatch ASSERT leaves only this lambda, and the test goes on.
        ASSERT_EQ(img.size(), w->size() * img.devicePixelRatio());
        const int right = img.width() - 1, bottom = img.height() - 1;
        // The four corners and the middle of each side.
        for (const QPoint at :
             {QPoint(0, 0), QPoint(img.width() / 2, 0), QPoint(right, 0),
              QPoint(0, img.height() / 2), QPoint(right, img.height() / 2), QPoint(0, bottom),
              QPoint(img.width() / 2, bottom), QPoint(right, bottom)})
            EXPECT_EQ(img.pixelColor(at), QColor(Qt::black)) << at.x() << "," << at.y();
        // One pixel thin.
        EXPECT_NE(img.pixelColor(2, img.height() / 2), QColor(Qt::black));
        EXPECT_NE(img.pixelColor(img.width() / 2, bottom - 2), QColor(Qt::black));
    };
    bordered("shown");
    w->setWidth(3600);
    w->setHeight(2800);
    bordered("resized");
    w->lockform(); // the locked panel comes to the front
    bordered("locked");

    // The line takes no mouse: what lies under it still does.
    auto* border = w->findChild<QWidget*>(QStringLiteral("NoteBorder"));
    ASSERT_NE(border, nullptr);
    const QList<QPoint> edges = {QPoint(w->width() - 1, w->height() / 2),
                                 QPoint(0, w->height() / 2), QPoint(w->width() / 2, 0)};
    QList<QWidget*> under;
    // childAt() would return the border itself if it took the mouse. Hiding it gives the widgets
    // beneath, which must be found again once it is back.
    border->hide();
    for (const QPoint at : edges)
        under << w->childAt(at);
    border->show();
    for (int i = 0; i < edges.size(); ++i) {
        // Without this check, two null results would count as a match.
        EXPECT_NE(under[i], nullptr);
        EXPECT_EQ(w->childAt(edges[i]), under[i]);
    }
}
