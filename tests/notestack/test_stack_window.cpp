// The window: design figures, layout at both display scales, grip, Hide,
// minimising and the missing Close.
#include "NoteStackFixture.h"

#include "notestack/StackTabStrip.h"
#include "notewindow/modForms.h"

#include "platform/Twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOption>
#include <ostream>

namespace
{
// Twips figures computed in single precision on both sides.
::testing::AssertionResult near(const QRectF& a, const QRectF& b)
{
    // A hundredth of a twip absorbs float rounding and is far below a pixel, which is 15 twips.
    const double e = 0.01;
    if (std::abs(a.left() - b.left()) < e && std::abs(a.top() - b.top()) < e &&
        std::abs(a.width() - b.width()) < e && std::abs(a.height() - b.height()) < e)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.left() << "," << a.top() << "," << a.width() << "," << a.height() << ") vs ("
           << b.left() << "," << b.top() << "," << b.width() << "," << b.height() << ")";
}
} // namespace

struct ScaleCase {
    float scale;
    // Height comes before width, so ScaleCase{1.0f, 2880, 2784} is 2880 high and 2784 wide. Both
    // are unscaled twips; the tests multiply them by scale.
    float H, W; // the outer size the members are taken from
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << c.scale;
}

class NoteStackScale : public NoteStackTest, public ::testing::WithParamInterface<ScaleCase>
{
protected:
    // Builds the stack at the scale of the case in place of the inherited set-up, so each test
    // here starts with a window made for that scale.
    void SetUp() override { makeStack(GetParam().scale); }
};

TEST_P(NoteStackScale, LayoutMembersComeFromTheDesignSize)
{
    const ScaleCase c = GetParam();
    const float s = c.scale;
    struct Expect {
        const char* name;
        float value;
    };
    // A reserve is the part of the window a control does not get: the outer design size less the
    // control's own, times the scale. At scale 1 DisplayHeightReserve is 2880 - 1500 = 1380, and
    // at 1.25 it is (2790 - 1500) * 1.25 = 1612.5. The margins and minimum sizes do not depend on
    // H and W.
    const Expect expected[] = {
        {"DisplayHeightReserve", (c.H - 1500) * s},
        {"DisplayWidthReserve", (c.W - 2600) * s},
        {"TabsHeightReserve", (c.H - 2050) * s},
        {"TabsWidthReserve", (c.W - 2660) * s},
        {"TitleWidthReserve", (c.W - 2000) * s},
        {"DeleteButtonOffset", (c.W - 2400) * s},
        {"GripOffsetX", (c.W - 2540) * s},
        {"GripOffsetY", (c.H - 2410) * s},
        {"StatusOffsetY", (c.H - 2350) * s},
        {"StatusWidthReserve", (c.W - 2320) * s},
        {"InnerHeightMargin", 40 * s},
        {"InnerWidthMargin", 20 * s},
        {"InnerTop", 20 * s},
        {"InnerLeft", 10 * s},
        {"MinLayoutHeight", 2000 * s},
        {"MinLayoutWidth", 2500 * s},
        {"MenuOffsetY", 500 * s},
    };
    // The name is both the key for the probe and the text of a failure, which shows the figure
    // that is off.
    for (const Expect& e : expected)
        EXPECT_FLOAT_EQ(NoteStackProbe::member(st, e.name), e.value) << e.name;
    EXPECT_FLOAT_EQ(st->TabWidth, 700 * s);
    // The window starts at the scaled design size.
    EXPECT_NEAR(NoteStackProbe::outerWidth(st), c.W * s, 15);
    // The allowance is one pixel, because a real window can only take whole pixels.
    EXPECT_NEAR(NoteStackProbe::outerHeight(st), c.H * s, 15);
    // Design places are scaled.
    EXPECT_TRUE(near(st->geometryTwips(st->imgHide), QRectF(2420 * s, 0, 250 * s, 240 * s)));
    EXPECT_NEAR(st->geometryTwips(st->fraTitleBar).left(), 30 * s, 0.01);
    EXPECT_NEAR(st->geometryTwips(st->fraTitleBar).top(), 315 * s, 0.01);
    EXPECT_FLOAT_EQ(st->tabNotes->font().pointSizeF(), 7.8 * s);
    EXPECT_FLOAT_EQ(st->lblTitle->font().pointSizeF(), 6.6 * s);
}

TEST_P(NoteStackScale, ResizeLaysOutEveryControlSetFromTheWindowSize)
{
    const float s = GetParam().scale;
    for (int t = 1; t <= 3; ++t)
        add(makeNote(t, "x"));
    // Brings the second tab to the front, so the checks below cover control sets in front of and
    // behind it.
    NoteStackProbe::clickTab(st, 2);
    // Outer sizes that are whole pixels, so the figures are exact.
    const float W = 96 + 15 * 300, H = 324 + 15 * 260;
    NoteStackProbe::setOuterSize(st, W, H);
    // Runs the layout at once, so the test does not depend on when a resize event arrives.
    NoteStackProbe::resizeNow(st);
    // The expected sizes come from the stack's own reserves. At scale 1 the window is 4596 wide
    // and the reserve 2784 - 2600 = 184, which leaves 4412 for the display.
    const float dw = W - NoteStackProbe::member(st, "DisplayWidthReserve");
    const float dh = H - NoteStackProbe::member(st, "DisplayHeightReserve");
    // Hidden tabs must be laid out as well, or a Jotling would appear in an old size when its tab
    // is clicked.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(near(st->geometryTwips(st->fraDisplay[i]), QRectF(30 * s, 515 * s, dw, dh)))
            << i;
        EXPECT_TRUE(near(st->geometryTwips(st->fraText[i]), QRectF(30 * s, 515 * s, dw, dh))) << i;
        // The margins carry the scale twice and the offsets once: at 1.25 the width loses 20 *
        // 1.25 * 1.25 = 31.25 twips, while the left edge is at 12.5.
        const QRectF inner(10 * s, 20 * s, dw - 20 * s * s, dh - 40 * s * s);
        EXPECT_TRUE(near(st->geometryTwips(st->txtText[i]), inner)) << i;
        EXPECT_TRUE(near(st->geometryTwips(st->lblDisplay[i]), inner)) << i;
        EXPECT_TRUE(near(st->geometryTwips(st->imgDisplay[i]), inner)) << i;
    }
    EXPECT_TRUE(near(st->geometryTwips(st->tabNotes),
                     QRectF(10 * s, 275 * s, W - NoteStackProbe::member(st, "TabsWidthReserve"),
                            H - NoteStackProbe::member(st, "TabsHeightReserve"))));
    EXPECT_FLOAT_EQ(st->geometryTwips(st->fraTitleBar).width(), dw);
    EXPECT_FLOAT_EQ(st->geometryTwips(st->lblTitle).width(),
                    W - NoteStackProbe::member(st, "TitleWidthReserve"));
    // The title's edit box has to match its label, so that the title keeps its width when editing
    // begins.
    EXPECT_FLOAT_EQ(st->geometryTwips(st->txtTitle).width(),
                    st->geometryTwips(st->lblTitle).width());
    EXPECT_FLOAT_EQ(st->geometryTwips(st->imgExit).left(),
                    W - NoteStackProbe::member(st, "DeleteButtonOffset"));
    // Only the size is compared here; both rectangles are moved to the origin first.
    EXPECT_TRUE(
        near(QRectF(QPointF(), st->geometryTwips(st->fraPassword).size()), QRectF(0, 0, dw, dh)));
    EXPECT_TRUE(
        near(QRectF(QPointF(), st->geometryTwips(st->lblEmpty).size()), QRectF(0, 0, dw, dh)));
    EXPECT_FLOAT_EQ(st->geometryTwips(st->lblEdit).top(),
                    H - NoteStackProbe::member(st, "StatusOffsetY"));
    EXPECT_FLOAT_EQ(st->geometryTwips(st->lblEdit).width(),
                    W - NoteStackProbe::member(st, "StatusWidthReserve"));
    EXPECT_NEAR(st->geometryTwips(st->imgResize).left(),
                W - NoteStackProbe::member(st, "GripOffsetX"), 0.01);
    EXPECT_NEAR(st->geometryTwips(st->imgResize).top(),
                H - NoteStackProbe::member(st, "GripOffsetY"), 0.01);
    // The toolbar does not widen.
    EXPECT_FLOAT_EQ(st->geometryTwips(st->fraToolBar).width(), 2725 * s);
    // Twips become pixels at 15 twips a pixel.
    EXPECT_EQ(st->fraDisplay[1]->width(), pf::Twips::toPx(dw));
    // The top is converted from twips on its own, so this holds only if position and size are
    // rounded separately.
    EXPECT_EQ(st->fraDisplay[1]->geometry().top(), pf::Twips::toPx(515 * s));
}

TEST_P(NoteStackScale, SmallWindowKeepsItsSizeAndTheMinimumLayout)
{
    const float s = GetParam().scale;
    add(makeNote(1, "x"));
    const float W = 96 + 15 * 90, H = 324 + 15 * 80; // well below the minimum
    NoteStackProbe::setOuterSize(st, W, H);
    NoteStackProbe::resizeNow(st);
    // The window itself is not forced back to the minimum; just the layout inside stops shrinking.
    EXPECT_FLOAT_EQ(NoteStackProbe::outerWidth(st), W);
    const float minW = 2500 * s, minH = 2000 * s;
    // The layout behaves as if the window had the minimum size. At scale 1 the display is 2500 -
    // 184 = 2316 wide and 2000 - 1380 = 620 high.
    EXPECT_FLOAT_EQ(st->geometryTwips(st->fraDisplay[0]).width(),
                    minW - NoteStackProbe::member(st, "DisplayWidthReserve"));
    EXPECT_FLOAT_EQ(st->geometryTwips(st->fraDisplay[0]).height(),
                    minH - NoteStackProbe::member(st, "DisplayHeightReserve"));
    // The grip follows the real corner while the window is wide and high enough.
    const QRectF grip = st->geometryTwips(st->imgResize);
    // The real width counts here, not the minimum: at scale 1 the window is 1446 wide and the
    // offset 244, so the grip is at 1202.
    if (W > NoteStackProbe::member(st, "GripOffsetX"))
        EXPECT_FLOAT_EQ(grip.left(), W - NoteStackProbe::member(st, "GripOffsetX"));
    if (H > NoteStackProbe::member(st, "GripOffsetY"))
        EXPECT_FLOAT_EQ(grip.top(), H - NoteStackProbe::member(st, "GripOffsetY"));
}

// The scales bring different outer sizes, so the expected figures must be taken from the same row
// as the scale.
INSTANTIATE_TEST_SUITE_P(Scales, NoteStackScale,
                         ::testing::Values(ScaleCase{1.0f, 2880, 2784},
                                           ScaleCase{1.25f, 2790, 2754},
                                           ScaleCase{1.01f, 2880, 2784}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                             // Test names cannot hold a decimal point, so the scale is written as
                             // a whole percentage: 1.25 gives Scale125.
                             return "Scale" + std::to_string(int(info.param.scale * 100));
                         });

TEST_F(NoteStackTest, ControlSetAddedLaterTakesTheCurrentSizeAtTheNextResize)
{
    add(makeNote(1, "x"));
    const float W = 96 + 15 * 280, H = 324 + 15 * 250;
    NoteStackProbe::setOuterSize(st, W, H);
    NoteStackProbe::resizeNow(st);
    // This control set is made after the window was resized, so it has to pick up the size from
    // the next layout and not from the design.
    add(makeNote(2, "y"));
    NoteStackProbe::resizeNow(st);
    EXPECT_EQ(st->geometryTwips(st->fraDisplay[1]), st->geometryTwips(st->fraDisplay[0]));
    EXPECT_EQ(st->geometryTwips(st->txtText[1]), st->geometryTwips(st->txtText[0]));
}

TEST_F(NoteStackTest, MinimisingHidesTheWindow)
{
    st->show();
    ASSERT_TRUE(st->isVisible());
    st->setWindowState(Qt::WindowMinimized);
    // Gives the window the chance to handle its change of state, which may arrive as an event.
    QCoreApplication::processEvents();
    EXPECT_FALSE(st->isVisible());
    // Hidden is not unloaded: the stack and its Jotlings stay alive for the next show.
    EXPECT_TRUE(frmNoteStack::ifLoaded());
    st->showNormal();
    EXPECT_TRUE(st->isVisible());
    EXPECT_FALSE(st->isMinimized());
}

TEST_F(NoteStackTest, TheWindowHasNoClose)
{
    EXPECT_FALSE(st->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(st->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    const QStringList items = modForms::SysMenuItems(st);
    EXPECT_FALSE(items.contains("Close"));
    // The separator has to go together with the Close entry.
    EXPECT_FALSE(items.contains("-"));
    EXPECT_TRUE(items.contains("Maximize"));
    st->show();
    // close() returns false when the close event is refused, so this tells a refusal from a window
    // that merely stayed visible.
    EXPECT_FALSE(st->close()) << "a close request neither closes nor hides it";
    EXPECT_TRUE(st->isVisible());
    EXPECT_EQ(frmNoteStack::ifLoaded(), st);
}

TEST_F(NoteStackTest, HideButtonHidesOnAnyButton)
{
    add(makeNote(1, "x"));
    for (int button : {int(Qt::LeftButton), int(Qt::RightButton)}) {
        // Shown anew on each pass, because the press before it hid the window.
        st->show();
        NoteStackProbe::setMenuShown(st, 0);
        NoteStackProbe::pressHide(st, button);
        EXPECT_FALSE(st->isVisible());
        EXPECT_FALSE(st->isMenuShown(0));
        EXPECT_EQ(colourOf(st->imgHide), QColor(Qt::green));
    }
    // Also on an empty stack.
    st->DeleteThisNote(-1);
    // With its single Jotling deleted the stack is empty, and Hide must work without a front tab.
    st->show();
    NoteStackProbe::pressHide(st, Qt::LeftButton);
    EXPECT_FALSE(st->isVisible());
}

TEST_F(NoteStackTest, GripSizesWithTheLeftButtonOnly)
{
    add(makeNote(1, "x"));
    st->show();
    const QSize before = st->size();
    NoteStackProbe::setMenuShown(st, 0);
    // A right press puts the menu away but starts no sizing, so the move after it must leave the
    // size alone.
    NoteStackProbe::pressGrip(st, Qt::RightButton, QPoint(100, 100));
    NoteStackProbe::moveGrip(st, QPoint(140, 130));
    EXPECT_EQ(st->size(), before);
    EXPECT_FALSE(st->isMenuShown(0));
    EXPECT_EQ(st->imgResize->cursor().shape(), Qt::SizeFDiagCursor);

    NoteStackProbe::pressGrip(st, Qt::LeftButton, QPoint(100, 100));
    NoteStackProbe::moveGrip(st, QPoint(140, 130));
    // The drag runs from (100, 100) to (140, 130), so the window grows by 40 and 30 pixels.
    EXPECT_EQ(st->size(), before + QSize(40, 30));
    // The layout followed the new size.
    EXPECT_FLOAT_EQ(st->geometryTwips(st->fraDisplay[0]).width(),
                    NoteStackProbe::outerWidth(st) -
                        NoteStackProbe::member(st, "DisplayWidthReserve"));
}

TEST_F(NoteStackTest, MissingPicturesLeaveButtonsEmpty)
{
    // Changed once the window exists, so pictures loaded from here on are not found.
    gImagesPath = "/nonexistent-folder";
    add(makeNote(1, "x"));
    // Emptying the stack refreshes the buttons, which then have to stay without a picture and
    // still accept a press.
    st->DeleteThisNote(-1);
    EXPECT_TRUE(st->imgAlarm->pixmap().isNull());
    NoteStackProbe::pressHide(st, Qt::LeftButton);
    EXPECT_TRUE(st->imgHide->pixmap().isNull());
}

TEST_F(NoteStackTest, TabsFollowAChangeOfFont)
{
    st->show();
    add(makeNote(1, "one"));
    add(makeNote(2, "two"));
    StackTabBar* bar = st->tabNotes->bar();
    // Measured before the font grows, as the height that every tab has to exceed later.
    const int before = bar->tabRect(1).height();
    QFont big = st->tabNotes->font();
    big.setPointSizeF(big.pointSizeF() * 3);
    st->tabNotes->setFont(big);
    // Adding a tab after the change of font makes a new layout necessary; the two older tabs must
    // grow with the new one.
    add(makeNote(3, "three"));
    for (int i = 0; i < bar->count(); ++i)
        EXPECT_GT(bar->tabRect(i).height(), before + 10) << "tab " << i;
}

TEST_F(NoteStackTest, FittedTabCaptionsDrawWhole)
{
    // The style's text area of a tab holds the ink of every caption that was
    // fitted to the room of the tab, first and last letter included; a short
    // title that the tab has room for stands whole.
    st->show();
    // Chosen for different trouble: very wide letters, letters that reach beyond their advance,
    // commas and spaces, a single letter, and a title that fits uncut.
    const QStringList titles = {"MWMWMWMWMWMWMWMWMWMWMWMW",   "WWWW", "fjfjfjfjfjfjfjfjfjfjfj",
                                "Ay, Ay, Ay, Ay, Ay, Ay, Ay", "x",    "Locked one"};
    for (int i = 0; i < titles.size(); ++i)
        add(makeNote(i + 1, titles[i]));
    StackTabBar* bar = st->tabNotes->bar();
    ASSERT_EQ(bar->count(), titles.size());
    // Taken from the bar's own font, since widths measured in another font would say nothing about
    // the drawn caption.
    const QFontMetrics fm(bar->font());
    for (int i = 0; i < bar->count(); ++i) {
        SCOPED_TRACE(titles[i].toStdString());
        const QString caption = bar->tabText(i);
        ASSERT_FALSE(caption.isEmpty());
        // The advance is what the fitting is held to; the ink is compared with the style's text
        // area further down.
        EXPECT_LE(fm.horizontalAdvance(caption), st->tabNotes->captionRoomPx());
        QStyleOptionTab opt;
        // Fills in just the general state, palette and font of the bar, so the rectangle, text and
        // shape of the tab are set by hand.
        opt.initFrom(bar);
        opt.rect = bar->tabRect(i);
        opt.text = caption;
        opt.shape = bar->shape();
        const QRect text = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
        // boundingRect covers the ink, which can be wider than the advance for letters such as f
        // and j. One pixel more is asked for, so that neither end is clipped.
        EXPECT_GE(text.width(), fm.boundingRect(caption).width() + 1)
            << "tab " << opt.rect.width() << " px, text area " << text.width() << " px";
        // The caption may take the tab's width but for a pad inside its frame.
        EXPECT_GE(text.width(), opt.rect.width() - 12);
    }
    // Index 5 is the last title, which the tab has room for, so it must not be shortened.
    EXPECT_EQ(bar->tabText(5), QStringLiteral("Locked one"));
}
