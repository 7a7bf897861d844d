/*
 * Drives the menu window through loading, layout, button presses, commands and its notification
 * area icon, and checks what the user would see and which command each action starts. Tests get
 * the window from the fixture's load(), then press pictures and captions, call handlers directly
 * or send icon messages. Commands pass through frmMenu::commandInterceptor(), where a test records
 * them: returning true stops the command there, returning false lets the menu carry it out.
 * popupRunner() stands in for the user's choice in the popup menu in the same way. Layout and
 * button exclusion run as parameterised suites over tables of cases.
 */
#include "MenuFixture.h"

#include "notestack/frmNoteStack.h"
#include "notewindow/frmNote.h"
#include "notewindow/modFormsAll.h"
#include "platformgui/Color.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <ostream>

using Command = frmMenu::Command;

namespace
{

// What a button shows at one moment. Pressed means the down picture is on, the up picture is off
// and the caption is cyan; released is the reverse, with the caption in the system's button text
// colour.
struct Pressed {
    bool downVisible;
    bool upVisible;
    QColor caption;
};

// Asks isVisibleTo() the parent, which ignores whether the window itself is shown, so the answer
// depends on the picture's own state. isVisible() would report both pictures as off while the menu
// is hidden.
Pressed lookOf(QLabel* up, QLabel* down, QLabel* lbl)
{
    return {down->isVisibleTo(down->parentWidget()), up->isVisibleTo(up->parentWidget()),
            lbl->palette().color(QPalette::WindowText)};
}

// The bytes count as blue, green, red from the high end, so 0xFFFF00 is cyan here; read as red,
// green, blue it would be yellow.
const QColor kCyan = pf::Color::toQColor(0xFFFF00);
const QColor kButtonText = pf::Color::toQColor(pf::Color::system(pf::Color::ButtonText));

} // namespace

// --- loading ---

TEST_F(MenuTest, LoadsHiddenWithItsDesignScaled)
{
    // With a factor other than 1, a size that was left unscaled or scaled twice fails the
    // comparisons below.
    frmMenu* m = load(1.25f);
    EXPECT_FALSE(m->isVisible());
    EXPECT_EQ(m->windowTitle(), "Menu - Razozodi");
    EXPECT_EQ(m->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_EQ(pf::Forms::formName(m), "frmMenu");
    // instance() has to hand back the window that load() made, not create a second one.
    EXPECT_EQ(frmMenu::instance(), m);

    // Client area 4332 x 3048 twips, scaled.
    EXPECT_EQ(m->width(), pf::Twips::designPx(4332));
    EXPECT_EQ(m->height(), pf::Twips::designPx(3048));

    // Designed places in twips before scaling. The loop multiplies them by s, so the NoteStack
    // picture designed at 2950 must report 2950 * 1.25 = 3687.5.
    struct Expect {
        QLabel* control;
        float left, top, width, height;
    };
    const float s = 1.25f;
    const Expect cases[] = {
        {m->imgNewUp, 1000, 100, 480, 480},
        {m->lblNew, 1000, 580, 1572, 192},
        {m->imgNoteStackUp, 2950, 100, 480, 480},
        {m->lblNoteStack, 2950, 580, 1140, 192},
        {m->imgOptionsUp, 1000, 825, 480, 480},
        {m->lblOptions, 1000, 1305, 1236, 192},
        {m->imgSaveUp, 2950, 825, 480, 480},
        {m->lblSave, 2950, 1305, 1284, 192},
        {m->imgNtoDUp, 1000, 1550, 480, 480},
        {m->lblNtoD, 1000, 2030, 996, 192},
        {m->imgDtoNUp, 2950, 1550, 480, 480},
        {m->lblDtoN, 2950, 2030, 1140, 192},
        {m->imgExitUp, 1000, 2275, 480, 480},
        {m->lblExit, 1000, 2755, 936, 192},
        {m->imgHelpUp, 2950, 2275, 480, 480},
        {m->lblHelp, 2950, 2755, 1032, 192},
        {m->imgRazozodiLogo, 100, 547, 600, 2400},
        {m->imgResize, 4200, 2900, 144, 144},
        // Down pictures lie on their Up pictures.
        {m->imgNewDown, 1000, 100, 480, 480},
        {m->imgHelpDown, 2950, 2275, 480, 480},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.control->objectName().toStdString());
        // Each control is checked twice: twipsOf() keeps fractions of a twip and is compared with
        // the scaled design, while the widget sits on whole pixels and is compared with
        // designRect().
        const auto r = m->twipsOf(e.control);
        EXPECT_FLOAT_EQ(r.left, e.left * s);
        EXPECT_FLOAT_EQ(r.top, e.top * s);
        EXPECT_FLOAT_EQ(r.height, e.height * s);
        const QRect design = pf::Twips::designRect(e.left, e.top, e.width, e.height);
        EXPECT_EQ(e.control->pos(), design.topLeft());
        EXPECT_EQ(e.control->height(), design.height());
        if (e.control->objectName().startsWith("lbl")) {
            // A caption is at least as wide as designed, and as wide as its text.
            EXPECT_GE(r.width, e.width * s);
            EXPECT_GE(e.control->width(),
                      e.control->fontMetrics().horizontalAdvance(e.control->text()));
        } else {
            // Pictures keep exactly their designed width, unlike captions, whose text may need
            // more room in the font at hand.
            EXPECT_FLOAT_EQ(r.width, e.width * s);
            EXPECT_EQ(e.control->width(), design.width());
        }
    }

    const std::pair<QLabel*, const char*> captions[] = {
        {m->lblNew, "New Desktop Jotling"},  {m->lblNoteStack, "View NoteStack"},
        {m->lblOptions, "Razozodi Options"}, {m->lblSave, "Save All Razozodi"},
        {m->lblNtoD, "All to Desktop"},      {m->lblDtoN, "All to NoteStack"},
        {m->lblExit, "Razozodi Exit"},       {m->lblHelp, "Razozodi Help"},
    };
    for (const auto& [lbl, text] : captions)
        EXPECT_EQ(lbl->text(), QString::fromLatin1(text));

    // Released look everywhere; no flag set, not in the notification area.
    for (auto [up, down] :
         {std::pair{m->imgNewUp, m->imgNewDown}, std::pair{m->imgSaveUp, m->imgSaveDown},
          std::pair{m->imgExitUp, m->imgExitDown}}) {
        EXPECT_TRUE(up->isVisibleTo(m));
        EXPECT_FALSE(down->isVisibleTo(m));
    }
    EXPECT_FALSE(m->NtoDBusy || m->DtoNBusy || m->SaveBusy || m->AllToDesktopRunning ||
                 m->AllToNoteStackRunning || m->InTray || m->Exiting);
    EXPECT_FALSE(m->trayIcon()->isShown());
    EXPECT_EQ(m->trayIcon()->toolTip(), "Razozodi");

    // These are distances taken from the design: ColumnPitch 1950 = 2950 - 1000, RowPitch 725 =
    // 825 - 100, LabelOffset 480 = 580 - 100. They must carry the same scale as the controls, or
    // the grid would jump to other places when the window is resized.
    EXPECT_FLOAT_EQ(m->MinGridWidth, 4430 * s);
    EXPECT_FLOAT_EQ(m->MinGridHeight, 3360 * s);
    EXPECT_FLOAT_EQ(m->LeftMargin, 1000 * s);
    EXPECT_FLOAT_EQ(m->ColumnPitch, 1950 * s);
    EXPECT_FLOAT_EQ(m->RowPitch, 725 * s);
    EXPECT_FLOAT_EQ(m->LabelOffset, 480 * s);
    EXPECT_FLOAT_EQ(m->LogoOffset, 1755 * s);
}

TEST_F(MenuTest, ShowsThePicturesOfTheImagesFolder)
{
    // The names the window loads; a missing one leaves its control empty.
    const QStringList names = {"menunewup.png",    "menunewdown.png", "menuexitup.png",
                               "menuhelpdown.png", "menulogo.png",    "grip.png"};
    // The pictures have to be in the folder before load(), since the controls are filled while the
    // window loads. Their content doesn't matter, only that each one is a readable PNG.
    for (const QString& n : names) {
        QPixmap p(8, 8);
        p.fill(Qt::red);
        ASSERT_TRUE(p.save(tmp.path() + "/" + n, "PNG"));
    }
    frmMenu* m = load();
    EXPECT_FALSE(m->imgNewUp->pixmap().isNull());
    EXPECT_FALSE(m->imgNewDown->pixmap().isNull());
    EXPECT_FALSE(m->imgExitUp->pixmap().isNull());
    EXPECT_FALSE(m->imgHelpDown->pixmap().isNull());
    EXPECT_FALSE(m->imgRazozodiLogo->pixmap().isNull());
    EXPECT_FALSE(m->imgResize->pixmap().isNull());
    // No file was written for the Save button, so its picture stays empty; its caption must still
    // be there to press.
    EXPECT_TRUE(m->imgSaveUp->pixmap().isNull());
    EXPECT_TRUE(m->lblSave->isVisibleTo(m));
}

// --- layout ---

struct LayoutCase {
    const char* name;
    float scale;
    double twipsPerPixel;                 // so that every size below is whole pixels
    QList<std::pair<float, float>> sizes; // outer sizes in twips, set one after the other
    float col1, col2;                     // lefts, in twips before scaling
    float rows[4];                        // picture tops
    float gripLeft, gripTop;              // in twips after scaling
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

// Combines the menu fixture with one LayoutCase, so every case starts from a freshly loaded
// window.
class MenuLayoutTest : public MenuTest, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(MenuLayoutTest, PlacesTheGrid)
{
    // Size beyond the minimum of 4430 x 3360 is shared out as gaps. Half of the extra width goes
    // before the first column and half between the columns; a third of the extra height goes
    // between one row and the next. The second column therefore moves by two column gaps and the
    // last row by three row gaps, while the first row stays at 100 in all the cases.
    const LayoutCase& c = GetParam();
    // Set before load(), because loading already turns twips into pixels.
    pf::Twips::setPerPixel(c.twipsPerPixel);
    frmMenu* m = load(c.scale);
    // The order of the sizes matters: below the minimum the buttons stay where the size before
    // left them. In "shrunk", 5430 x 4560 gives gaps of (5430 - 4430) / 2 = 500 and (4560 - 3360)
    // / 3 = 400, and 3000 x 2000 then leaves both as they are.
    for (const auto& [w, h] : c.sizes) {
        m->setWidth(w);
        m->setHeight(h);
    }
    const float s = c.scale;
    // Up pictures, Down pictures and captions are mixed on purpose, so that a control left behind
    // when its column moves is noticed.
    const QLabel* col1[] = {m->imgNewUp,  m->imgOptionsUp, m->imgNtoDUp,
                            m->imgExitUp, m->imgNewDown,   m->lblExit};
    const QLabel* col2[] = {m->imgNoteStackUp, m->imgSaveUp,   m->imgDtoNUp,
                            m->imgHelpUp,      m->imgHelpDown, m->lblSave};
    for (const QLabel* w : col1)
        EXPECT_NEAR(m->twipsOf(w).left, c.col1 * s, 0.01) << w->objectName().toStdString();
    for (const QLabel* w : col2)
        EXPECT_NEAR(m->twipsOf(w).left, c.col2 * s, 0.01) << w->objectName().toStdString();
    // Two of the entries are Down pictures, which have to move with the Up pictures they lie on.
    const QLabel* rows[4][2] = {{m->imgNewUp, m->imgNoteStackUp},
                                {m->imgOptionsUp, m->imgSaveDown},
                                {m->imgNtoDDown, m->imgDtoNUp},
                                {m->imgExitUp, m->imgHelpUp}};
    const QLabel* captions[4] = {m->lblNoteStack, m->lblOptions, m->lblDtoN, m->lblExit};
    for (int r = 0; r < 4; ++r) {
        for (const QLabel* w : rows[r])
            EXPECT_NEAR(m->twipsOf(w).top, c.rows[r] * s, 0.01) << w->objectName().toStdString();
        // A caption sits one picture height, 480 twips, below the top of its picture, whatever the
        // gap between the rows.
        EXPECT_NEAR(m->twipsOf(captions[r]).top, (c.rows[r] + 480) * s, 0.01);
    }
    // The logo hangs from the last row instead of the window's top: at start-up's size its top is
    // 2455 - 1755 = 700.
    EXPECT_NEAR(m->twipsOf(m->imgRazozodiLogo).top, (c.rows[3] - 1755) * s, 0.01);
    // The grip's places are stored with the scale already applied, so unlike the columns and rows
    // they are not multiplied by s.
    EXPECT_NEAR(m->twipsOf(m->imgResize).left, c.gripLeft, 0.01);
    EXPECT_NEAR(m->twipsOf(m->imgResize).top, c.gripTop, 0.01);
    // The pixels follow the twips through the one conversion.
    EXPECT_EQ(m->imgHelpUp->x(), pf::Twips::toPx(m->twipsOf(m->imgHelpUp).left));
    EXPECT_EQ(m->imgHelpUp->y(), pf::Twips::toPx(m->twipsOf(m->imgHelpUp).top));
}

// Traced for "startup": the extra width is 4440 - 4430 = 10, so the column gap is 5 and the
// columns start at 1000 + 5 = 1005 and 2950 + 2 * 5 = 2960. The extra height is 3540 - 3360 = 180,
// so the row gap is 60 and the rows start at 100, 885, 1670 and 2455. The grip keeps its designed
// distance from the corner, 4332 - 4200 = 132 across and 3048 - 2900 = 148 down. In "tiny" the
// width of 120 is less than 132, so the grip's left stays at 4308.
INSTANTIATE_TEST_SUITE_P(
    Sizes, MenuLayoutTest,
    ::testing::Values(
        // Start-up's size at scale 1: the columns and rows spread a little.
        LayoutCase{"startup",
                   1.0f,
                   10,
                   {{4440, 3540}},
                   1005,
                   2960,
                   {100, 885, 1670, 2455},
                   4440 - 132,
                   3540 - 148},
        // Start-up's size at 96 dpi.
        LayoutCase{"startup125",
                   1.25f,
                   15,
                   {{4440 * 1.25f, 3540 * 1.25f}},
                   1005,
                   2960,
                   {100, 885, 1670, 2455},
                   (4440 - 132) * 1.25f,
                   (3540 - 148) * 1.25f},
        // Back to exactly the minimum: design places.
        LayoutCase{"minimum",
                   1.0f,
                   10,
                   {{5430, 4560}, {4430, 3360}},
                   1000,
                   2950,
                   {100, 825, 1550, 2275},
                   4430 - 132,
                   3360 - 148},
        // Wider and taller, then smaller than the minimum: the buttons stay where
        // they were, the grip follows the corner.
        LayoutCase{"shrunk",
                   1.0f,
                   10,
                   {{5430, 4560}, {3000, 2000}},
                   1500,
                   3950,
                   {100, 1225, 2350, 3475},
                   3000 - 132,
                   2000 - 148},
        // No wider than the grip's distance: the grip keeps its place on that axis.
        LayoutCase{"tiny",
                   1.0f,
                   10,
                   {{4440, 3540}, {120, 3540}},
                   1005,
                   2960,
                   {100, 885, 1670, 2455},
                   4440 - 132,
                   3540 - 148}),
    [](const auto& info) { return std::string(info.param.name); });

// Start-up sizes the window while it is hidden and has no frame yet: once shown
// with its frame, its outer size is still the one asked for, and the layout
// follows that size.
TEST_F(MenuTest, KeepsTheOuterSizeSetWhileHiddenOnceShown)
{
    frmMenu* m = load(1.25f);
    m->setWidth(4440 * 1.25f);
    m->setHeight(3540 * 1.25f);
    m->show();
    // Measured from the shown window, as the frame's thickness depends on the window system. Where
    // there is no frame both are 0 and the checks below still hold.
    const int frameW = m->frameGeometry().width() - m->width();
    const int frameH = m->frameGeometry().height() - m->height();
    EXPECT_FLOAT_EQ(m->Width(), 5550);
    EXPECT_FLOAT_EQ(m->Height(), 4425);
    // The outer size is what was asked for, so the client area has to give up the frame's share.
    EXPECT_EQ(m->width(), pf::Twips::toPx(5550) - frameW);
    EXPECT_EQ(m->height(), pf::Twips::toPx(4425) - frameH);
    // The gaps come from the outer size: (5550 - 5537.5) / 2 = 6.25 across and (4425 - 4200) / 3 =
    // 75 down. The grip below goes by the client area instead, because it has to stay inside the
    // frame.
    EXPECT_NEAR(m->ExtraColumnGap, (5550 - 4430 * 1.25f) / 2, 0.01);
    EXPECT_NEAR(m->ExtraRowGap, (4425 - 3360 * 1.25f) / 3, 0.01);
    // The grip keeps its designed distance from the client area's corner.
    EXPECT_NEAR(m->twipsOf(m->imgResize).left, pf::Twips::fromPx(m->width()) - 132 * 1.25f, 0.01);
    EXPECT_NEAR(m->twipsOf(m->imgResize).top, pf::Twips::fromPx(m->height()) - 148 * 1.25f, 0.01);

    // A size set while shown is the outer size at once.
    m->setWidth(6000);
    m->setHeight(4500);
    EXPECT_FLOAT_EQ(m->Width(), 6000);
    EXPECT_FLOAT_EQ(m->Height(), 4500);

    // Hidden and shown again, the window keeps the size it had.
    m->hide();
    // Showing the window a second time must not take the frame off its size again; otherwise it
    // would shrink with each hide and show.
    m->show();
    EXPECT_FLOAT_EQ(m->Width(), 6000);
    EXPECT_FLOAT_EQ(m->Height(), 4500);
}

TEST_F(MenuTest, MaximisingLaysOutAndAddsNoIcon)
{
    frmMenu* m = load();
    m->show();
    m->setWindowState(Qt::WindowMaximized);
    m->resize(800, 600); // what a window manager would give it
    // Only minimising sends the menu to the notification area; a change to another window state
    // must leave the icon off and the window visible.
    EXPECT_FALSE(m->trayIcon()->isShown());
    EXPECT_FALSE(m->InTray);
    EXPECT_TRUE(m->isVisible());
    EXPECT_NEAR(m->ExtraColumnGap, (m->Width() - m->MinGridWidth) / 2, 0.01);
    EXPECT_GT(m->ExtraColumnGap, 0);
}

// --- buttons ---

TEST_F(MenuTest, APressShowsThePressedLookWhileTheCommandRuns)
{
    frmMenu* m = load();
    m->show();
    // One row for each way in: a press on the picture, a press on the caption, and a button that
    // also sets a busy flag while its command runs.
    struct Case {
        const char* name;
        QLabel *up, *down, *lbl, *pressOn;
        Command command;
    };
    const Case cases[] = {
        {"picture", m->imgNewUp, m->imgNewDown, m->lblNew, m->imgNewUp, Command::NewNote},
        {"caption", m->imgHelpUp, m->imgHelpDown, m->lblHelp, m->lblHelp, Command::ShowHelp},
        {"guarded", m->imgSaveUp, m->imgSaveDown, m->lblSave, m->lblSave, Command::SaveAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<Command> ran;
        Pressed during{};
        // Called from inside the press, before mousePress() returns, so it catches the look while
        // the command runs. Returning true keeps the command itself from being carried out.
        frmMenu::commandInterceptor() = [&](Command cmd) {
            ran << cmd;
            during = lookOf(c.up, c.down, c.lbl);
            return true;
        };
        // There is no matching mouse release: the command runs on the press, and the button goes
        // back to its released look by itself once the command is over.
        QTest::mousePress(c.pressOn, Qt::LeftButton);
        ASSERT_EQ(ran, QList<Command>{c.command});
        EXPECT_TRUE(during.downVisible);
        EXPECT_FALSE(during.upVisible);
        EXPECT_EQ(during.caption, kCyan);
        const Pressed after = lookOf(c.up, c.down, c.lbl);
        EXPECT_FALSE(after.downVisible);
        EXPECT_TRUE(after.upVisible);
        EXPECT_EQ(after.caption, kButtonText);
        // A flag left set would keep the other guarded buttons from working after the first press.
        EXPECT_FALSE(m->SaveBusy);
    }
}

TEST_F(MenuTest, OtherMouseButtonsDoNothing)
{
    frmMenu* m = load();
    m->show();
    int ran = 0;
    frmMenu::commandInterceptor() = [&](Command) {
        ++ran;
        return true;
    };
    for (QLabel* target : {m->imgNewUp, m->lblNew, m->imgExitUp, m->lblSave})
        for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton})
            QTest::mousePress(target, b);
    // The handler's first argument is the mouse button. The exclusion test passes 1 to act as the
    // left button, so 2 must be ignored here just as the mouse events above are.
    m->imgNtoDUp_MouseDown(2, 0, 0, 0);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(m->imgNewDown->isVisibleTo(m));
    EXPECT_EQ(m->lblNew->palette().color(QPalette::WindowText), kButtonText);
    EXPECT_EQ(ends, 0);
}

// While one of the three guarded buttons is between press and release, each
// button is pressed once (its own last: its release clears its flag).
struct ExclusionCase {
    const char* name;
    int busy; // index into the button order below
    int via;  // 0 handler, 1 caption, 2 picture
    // The commands that get through, in the order of the presses: the five unguarded buttons
    // first, then the busy button itself. The other two guarded buttons are missing because their
    // presses are swallowed.
    QList<Command> expected;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ExclusionCase& c, std::ostream* os)
{
    *os << c.name;
}

// Combines the menu fixture with one ExclusionCase, so no flag is carried over from one case to
// the next.
class MenuExclusionTest : public MenuTest, public ::testing::WithParamInterface<ExclusionCase>
{
};

TEST_P(MenuExclusionTest, ExcludesTheOtherTwoOnly)
{
    const ExclusionCase& c = GetParam();
    frmMenu* m = load();
    m->show();
    // One button with its three ways in: the handler as a member function pointer, the picture and
    // the caption. The order in the array below is what ExclusionCase::busy indexes, so moving a
    // row changes the meaning of the cases.
    struct B {
        Command command;
        void (frmMenu::*handler)(int, int, float, float);
        QLabel* up;
        QLabel* lbl;
    };
    const B buttons[] = {
        {Command::NewNote, &frmMenu::imgNewUp_MouseDown, m->imgNewUp, m->lblNew},
        {Command::ViewNoteStack, &frmMenu::imgNoteStackUp_MouseDown, m->imgNoteStackUp,
         m->lblNoteStack},
        {Command::ShowOptions, &frmMenu::imgOptionsUp_MouseDown, m->imgOptionsUp, m->lblOptions},
        {Command::SaveAll, &frmMenu::imgSaveUp_MouseDown, m->imgSaveUp, m->lblSave},
        {Command::AllToDesktop, &frmMenu::imgNtoDUp_MouseDown, m->imgNtoDUp, m->lblNtoD},
        {Command::AllToNoteStack, &frmMenu::imgDtoNUp_MouseDown, m->imgDtoNUp, m->lblDtoN},
        {Command::ExitProgram, &frmMenu::imgExitUp_MouseDown, m->imgExitUp, m->lblExit},
        {Command::ShowHelp, &frmMenu::imgHelpUp_MouseDown, m->imgHelpUp, m->lblHelp},
    };
    // Sends a left press by the way the case asks for. All three ways must lead to the same flags,
    // so the expected commands don't depend on which one is used.
    auto press = [&](const B& b) {
        if (c.via == 0)
            (m->*b.handler)(1, 0, 0, 0);
        else
            QTest::mousePress(c.via == 1 ? b.lbl : b.up, Qt::LeftButton);
    };
    QList<Command> inner;
    // Tells the outer press from those made inside it. At depth 0 the interceptor is standing in
    // the busy button's command and presses the others; deeper calls are only recorded, which
    // keeps the presses from nesting without end.
    int depth = 0;
    frmMenu::commandInterceptor() = [&](Command cmd) {
        if (depth > 0) {
            inner << cmd;
            return true;
        }
        // For "NtoDBusy", buttons 0, 1, 2, 6 and 7 are recorded, while 3 and 5 do nothing because
        // the flag of button 4 is set. Button 4 then comes last and is recorded too, since a
        // button doesn't exclude itself.
        ++depth;
        for (int i = 0; i < 8; ++i)
            if (i != c.busy)
                press(buttons[i]);
        press(buttons[c.busy]);
        --depth;
        return true;
    };
    press(buttons[c.busy]);
    EXPECT_EQ(inner, c.expected);
    // The busy button was released twice, once by the inner press and once by the outer one, and
    // all the flags must end up clear.
    EXPECT_FALSE(m->NtoDBusy || m->DtoNBusy || m->SaveBusy);
    // The exit command was among those recorded, but the interceptor answered true, so the program
    // didn't end.
    EXPECT_EQ(ends, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Matrix, MenuExclusionTest,
    ::testing::Values(
        ExclusionCase{"NtoDBusy",
                      4,
                      0,
                      {Command::NewNote, Command::ViewNoteStack, Command::ShowOptions,
                       Command::ExitProgram, Command::ShowHelp, Command::AllToDesktop}},
        ExclusionCase{"DtoNBusyByCaption",
                      5,
                      1,
                      {Command::NewNote, Command::ViewNoteStack, Command::ShowOptions,
                       Command::ExitProgram, Command::ShowHelp, Command::AllToNoteStack}},
        ExclusionCase{"SaveBusyByPicture",
                      3,
                      2,
                      {Command::NewNote, Command::ViewNoteStack, Command::ShowOptions,
                       Command::ExitProgram, Command::ShowHelp, Command::SaveAll}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, ExitButtonShowsItsPressedLookThenEndsReleased)
{
    frmMenu* m = load();
    m->show();
    Pressed duringPause{};
    // A timer of 0 ms fires as soon as events are processed, which happens during the pause the
    // exit button makes before its command. That is how the pressed look is caught from outside
    // the handler.
    QTimer::singleShot(0, m,
                       [&] { duringPause = lookOf(m->imgExitUp, m->imgExitDown, m->lblExit); });
    Pressed atExit{};
    // When the command arrives the button must already be released, because the window goes away
    // during it. Returning false lets the exit really happen, which ends and ifLoaded() confirm
    // below.
    frmMenu::commandInterceptor() = [&](Command cmd) {
        if (cmd == Command::ExitProgram)
            atExit = lookOf(m->imgExitUp, m->imgExitDown, m->lblExit);
        return false;
    };
    QPointer<frmMenu> guard(m);
    // The menu is unloaded during this press, so m must not be used afterwards; the checks read
    // only the looks copied earlier.
    QTest::mousePress(m->lblExit, Qt::LeftButton);
    EXPECT_TRUE(duringPause.downVisible);
    EXPECT_EQ(duringPause.caption, kCyan);
    EXPECT_FALSE(atExit.downVisible);
    EXPECT_TRUE(atExit.upVisible);
    EXPECT_EQ(atExit.caption, kButtonText);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(frmMenu::ifLoaded(), nullptr);
}

// --- commands ---

TEST_F(MenuTest, MoveCommandsDoNothingWhileAMoveRuns)
{
    frmMenu* m = load();
    auto* a = new FakeNote(1);
    auto* b = new FakeNote(2);
    Q_UNUSED(b);
    // Inside the move, both move commands are chosen again from the popup menu.
    a->duringMove = [m] {
        EXPECT_TRUE(m->AllToNoteStackRunning);
        m->mnuAllNoteStack_Click();
        m->mnuAllDesktop_Click();
    };
    m->mnuAllNoteStack_Click();
    // Each note is moved once. Had a nested click got through, further moves would appear in the
    // log.
    EXPECT_EQ(eventLog(), (QStringList{"move:1", "move:2"}));
    EXPECT_FALSE(m->AllToNoteStackRunning);

    // A move started elsewhere keeps the popup's move from running.
    eventLog().clear();
    new FakeNote(3);
    // Sets the other direction's flag by hand: either flag blocks a move, not just the one of the
    // same direction.
    m->AllToDesktopRunning = vbTrue;
    m->mnuAllNoteStack_Click();
    EXPECT_TRUE(eventLog().isEmpty());
    m->AllToDesktopRunning = vbFalse;
}

TEST_F(MenuTest, NewNoteMakesADesktopJotlingFromTheTemplate)
{
    frmMenu* m = load();
    // Distinct values in the template, so that a jotling made from defaults would be told apart
    // from one made from the template.
    gNewNoteProps->BackColor = 0x123456;
    gNewNoteProps->TitleBarTitle = "template";
    QList<Command> seen;
    // Records the command and lets it through, as this test needs the jotling to be really made.
    frmMenu::commandInterceptor() = [&](Command c) {
        seen << c;
        return false;
    };
    const int before = modForms::CountJotlingWindows();
    m->TrayIcon_Message(pf::TrayIcon::LeftButtonDoubleClick);
    ASSERT_EQ(modForms::CountJotlingWindows(), before + 1);
    EXPECT_EQ(seen, QList<Command>{Command::NewNote});
    // Searches the loaded windows for the new jotling. IsJotlingWindow() may accept other types as
    // well, so the cast picks out those that have note properties to hand over.
    NotePropsPtr made;
    for (QObject* f : pf::Forms::loaded())
        if (modForms::IsJotlingWindow(f))
            if (auto* note = qobject_cast<frmNote*>(f))
                made = note->GetThisNoteProps();
    ASSERT_TRUE(made);
    // The jotling needs its own properties object with the template's values. If it shared the
    // template's object, editing the jotling would change every later one.
    EXPECT_NE(made.get(), gNewNoteProps.get());
    EXPECT_EQ(made->BackColor, 0x123456);
    EXPECT_EQ(made->NoteStackOn, vbFalse);
    EXPECT_EQ(gNewNoteProps->SaveTag, 0);
}

TEST_F(MenuTest, ViewNoteStackShowsTheStack)
{
    frmMenu* m = load();
    m->mnuNotestack_Click();
    frmNoteStack* stack = frmNoteStack::ifLoaded();
    ASSERT_NE(stack, nullptr);
    EXPECT_TRUE(stack->isVisible());
    EXPECT_FALSE(stack->windowState() & Qt::WindowMinimized);
}

// --- notification area ---

TEST_F(MenuTest, MinimisingGoesToTheNotificationAreaAndShowMenuComesBack)
{
    frmMenu* m = load();
    m->show();
    // Minimising hides the window and puts the icon in its place, so InTray, the icon and the
    // window's visibility have to change together.
    m->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(m->InTray);
    EXPECT_TRUE(m->trayIcon()->isShown());
    EXPECT_EQ(m->trayIcon()->toolTip(), "Razozodi");

    // Cancel only brings the window forward: it stays hidden.
    QAction* cancel = m->mnuPopup->findChild<QAction*>("mnuCancel");
    // Picks Cancel without opening a menu, which would otherwise wait for a user.
    frmMenu::popupRunner() = [&](QMenu*, const QPoint&) { return cancel; };
    m->TrayIcon_Message(pf::TrayIcon::RightButtonUp);
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(m->InTray);

    m->mnuShow_Click();
    EXPECT_TRUE(m->isVisible());
    // Only the minimised and maximised bits are compared, since the state may also hold the active
    // bit.
    EXPECT_EQ(m->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowNoState);
    EXPECT_FALSE(m->InTray);
    EXPECT_FALSE(m->trayIcon()->isShown());
}

TEST_F(MenuTest, WithoutANotificationAreaMinimisingKeepsTheWindow)
{
    // Acts as a desktop without a notification area. Hiding the window there would leave the user
    // no icon to bring it back with.
    pf::TrayIcon::setAvailableOverride(0);
    frmMenu* m = load();
    m->show();
    m->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(m->isVisible());
    EXPECT_FALSE(m->InTray);
    EXPECT_FALSE(m->trayIcon()->isShown());
}

TEST_F(MenuTest, PopupMenuHasItsElevenItemsInOrder)
{
    frmMenu* m = load();
    const QStringList names = {"mnuAbout",        "mnuShow",       "mnuExit",  "mnuHelp",
                               "mnuAllNoteStack", "mnuAllDesktop", "mnuSave",  "mnuOptions",
                               "mnuNotestack",    "mnuNew",        "mnuCancel"};
    const QStringList captions = {
        "About Razozodi",   "Show Menu",      "Exit Program", "Help",
        "All to NoteStack", "All to Desktop", "Save",         "View Options",
        "View Notestack",   "New Jotling",    "Cancel"};
    const auto actions = m->mnuPopup->actions();
    ASSERT_EQ(actions.size(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(actions[i]->objectName(), names[i]);
        EXPECT_EQ(actions[i]->text(), captions[i]);
        EXPECT_FALSE(actions[i]->isSeparator());
        EXPECT_TRUE(actions[i]->isEnabled());
        EXPECT_TRUE(actions[i]->isVisible());
    }
    EXPECT_EQ(m->mnuPopup->title(), "Popup");
}

TEST_F(MenuTest, PopupItemsRunTheirCommandsWithoutButtonFlags)
{
    frmMenu* m = load();
    // The expected commands for each popup item. mnuCancel runs none, and mnuShow is not listed
    // because the minimising test covers it.
    const std::pair<const char*, QList<Command>> cases[] = {
        {"mnuAbout", {Command::ShowAbout}},
        {"mnuExit", {Command::ExitProgram}},
        {"mnuHelp", {Command::ShowHelp}},
        {"mnuAllNoteStack", {Command::AllToNoteStack}},
        {"mnuAllDesktop", {Command::AllToDesktop}},
        {"mnuSave", {Command::SaveAll}},
        {"mnuOptions", {Command::ShowOptions}},
        {"mnuNotestack", {Command::ViewNoteStack}},
        {"mnuNew", {Command::NewNote}},
        {"mnuCancel", {}},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        QList<Command> ran;
        bool flagsClear = true;
        frmMenu::commandInterceptor() = [&](Command c) {
            ran << c;
            // The busy flags belong to the buttons. Choosing Save from the popup must not set
            // SaveBusy, although the Save button does so for the same command.
            flagsClear = !m->SaveBusy && !m->NtoDBusy && !m->DtoNBusy;
            return true;
        };
        QAction* item = m->mnuPopup->findChild<QAction*>(QString::fromLatin1(name));
        QPoint shownAt;
        QMenu* shownMenu = nullptr;
        // Notes which menu was asked for and where, then answers with the item under test as if
        // the user had clicked it.
        frmMenu::popupRunner() = [&](QMenu* menu, const QPoint& at) {
            shownMenu = menu;
            shownAt = at;
            return item;
        };
        m->TrayIcon_Message(pf::TrayIcon::RightButtonUp);
        EXPECT_EQ(shownMenu, m->mnuPopup);
        EXPECT_EQ(shownAt, QCursor::pos());
        EXPECT_EQ(ran, expected);
        EXPECT_TRUE(flagsClear);
    }
    EXPECT_EQ(ends, 0);
}

TEST_F(MenuTest, OnlyADoubleClickOnTheIconMakesAJotling)
{
    frmMenu* m = load();
    QList<Command> ran;
    frmMenu::commandInterceptor() = [&](Command c) {
        ran << c;
        return true;
    };
    bool popped = false;
    // Returning null stands for a menu closed without a choice.
    frmMenu::popupRunner() = [&](QMenu*, const QPoint&) {
        popped = true;
        return nullptr;
    };
    for (int msg :
         {0x200, int(pf::TrayIcon::LeftButtonUp), 0x201, int(pf::TrayIcon::MiddleButtonUp)})
        m->TrayIcon_Message(msg);
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_FALSE(popped);
    m->TrayIcon_Message(pf::TrayIcon::LeftButtonDoubleClick);
    EXPECT_EQ(ran, QList<Command>{Command::NewNote});
    // A menu closed without a choice runs nothing.
    m->TrayIcon_Message(pf::TrayIcon::RightButtonUp);
    EXPECT_TRUE(popped);
    // Still the single command from the double click, so the popup added nothing.
    EXPECT_EQ(ran.size(), 1);
}

TEST_F(MenuTest, TheGripSizesTheWindowFromItsCorner)
{
    frmMenu* m = load();
    m->show();
    // A press with another button than the left must not start sizing; the size is taken after it
    // and has to be the starting point for the drag.
    m->imgResize_MouseDown(2, 0, 0, 0);
    EXPECT_EQ(m->imgResize->cursor().shape(), Qt::SizeFDiagCursor);
    const QSize before = m->size();
    // Without a window manager the window follows the mouse itself.
    QTest::mousePress(m->imgResize, Qt::LeftButton, {}, QPoint(2, 2));
    // From (2, 2) to (62, 47) the mouse travels 60 x 45 pixels, and the window has to grow by
    // exactly that much.
    QTest::mouseMove(m->imgResize, QPoint(2 + 60, 2 + 45));
    QTest::mouseRelease(m->imgResize, Qt::LeftButton, {}, QPoint(2 + 60, 2 + 45));
    ASSERT_EQ(m->size(), before + QSize(60, 45));
    // The grip went along with the corner.
    EXPECT_NEAR(m->twipsOf(m->imgResize).left, pf::Twips::fromPx(m->width()) - (4332 - 4200) * 1.25,
                0.01);
    EXPECT_NEAR(m->twipsOf(m->imgResize).top, pf::Twips::fromPx(m->height()) - (3048 - 2900) * 1.25,
                0.01);
}
