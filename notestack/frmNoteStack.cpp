// The note stack window itself: its single instance, building and loading it,
// routing its controls' events to their handlers, and unloading it.
#include "notestack/frmNoteStack.h"

#include "core/modGlobals.h"
#include "notestack/StackTabStrip.h"
#include "notestack/frmNoteStackControls.h"
#include "notewindow/modForms.h"
#include "platform/Twips.h"
#include "platformgui/Color.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>

#include <cmath>

namespace
{

// The window's outer size at design (twips).
constexpr float kDesignWidth = 2784;
constexpr float kDesignHeight = 2880;
// The tab strip's own tab width at design (twips); captions are fitted to it.
constexpr float kDesignTabWidth = 700;

// Tabs, the title and the status line use this font; the form itself and the locked and empty
// panels use the one below.
const char* const kStackFont = "Times New Roman";
const char* const kPanelFont = "MS Sans Serif";

} // namespace

using stackControls::makeFrame;
using stackControls::makePicture;
using stackControls::makeTextLabel;

// ---------------------------------------------------------------------------
frmNoteStack::frmNoteStack()
    : pf::Form(QStringLiteral("frmNoteStack"), nullptr,
               Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint)
{
    // Loading runs inside the constructor, so a finished object already has control set 0, its
    // menus and one entry counted in NoteCount. Hooking the window is left to a separate call of
    // Initialize().
    Form_Load();
}

// Unhooking and stopping the alarms are not done here: that is Destroy's work, reached from
// Form_Unload.
frmNoteStack::~frmNoteStack() = default;

// ---------------------------------------------------------------------------
// Building the window

void frmNoteStack::buildControls()
{
    setWindowTitle(QStringLiteral("NoteStack - Razozodi"));
    // gImagesPath must be set before the window is constructed, since the icon and the button
    // pictures are loaded from it here.
    setWindowIcon(QIcon(QPixmap(gImagesPath + QStringLiteral("/razozodi.ico"))));
    setDesignFont(this, QLatin1String(kPanelFont), 8, false);

    // The strip starts with one tab to match control set 0. Tabs count from 1 and control sets
    // from 0, so set 0 belongs to position 1.
    tabNotes = new StackTabStrip(this);
    setDesignFont(tabNotes, QLatin1String(kStackFont), 7.8f, false);
    tabNotes->addTab();
    // Rectangles are left, top, width and height in unscaled design twips. They can be read back
    // from m_geo, which Form_Load relies on when it lays other controls over these.
    place(tabNotes, {10, 275, 2660, 2050});
    connect(tabNotes, &StackTabStrip::clicked, this, [this] { tabNotes_Click(); });

    fraToolBar = makeFrame(this);
    place(fraToolBar, {0, 0, 2725, 250});
    struct Button {
        QLabel** slot;
        float left;
        const char* tip;
        const char* picture;
    };
    // Each row holds the address of a member pointer, so the loop below both creates the label and
    // stores it in its member. A new button also needs a row in one of eventFilter's tables, or a
    // branch there, before it reacts.
    const Button buttons[] = {
        {&imgAdd, 10, "Add A Jotling", "addup.gif"},
        {&imgDelete, 270, "Delete A Jotling", "deleteup.gif"},
        {&imgPassword, 590, "Password Settings", "passwordup.gif"},
        {&imgAlarm, 834, "Alarm Settings", "alarmup.gif"},
        {&imgSettings, 1088, "Jotling Settings", "settingsup.gif"},
        {&imgSend, 1342, "Send A Jotling", "sendup.gif"},
        {&imgEmail, 1596, "E-mail Jotling", "emailup.gif"},
        {&imgHelp, 1850, "Help", "helpup.gif"},
        {&imgToDesktop, 2160, "Transfer Jotling To Desktop", "desktopup.gif"},
        {&imgHide, 2420, "Hide NoteStack", "hideup.gif"},
    };
    for (const Button& b : buttons) {
        *b.slot = makePicture(fraToolBar, QString::fromLatin1(b.tip));
        place(*b.slot, {b.left, 0, 250, 240});
        showPicture(*b.slot, QString::fromLatin1(b.picture));
        (*b.slot)->installEventFilter(this);
    }

    fraTitleBar = makeFrame(this);
    place(fraTitleBar, {30, 315, 2600, 220});
    pf::Color::paintBack(fraTitleBar, 0x00C0FFFF);
    imgMenu = makePicture(fraTitleBar);
    place(imgMenu, {20, 10, 175, 175});
    imgMenu->setPixmap(QPixmap(gImagesPath + QStringLiteral("/razozodi.ico")));
    lblTitle = makeTextLabel(fraTitleBar);
    lblTitle->setText(QStringLiteral("Razozodi"));
    setDesignFont(lblTitle, QLatin1String(kStackFont), 6.6f, false);
    place(lblTitle, {240, 25, 2004, 156});
    imgExit = makePicture(fraTitleBar, QStringLiteral("Delete"));
    place(imgExit, {2400, 10, 175, 175});
    showPicture(imgExit, QStringLiteral("minimizeup.gif"));
    linTitleBar = new QFrame(fraTitleBar);
    linTitleBar->setFrameShape(QFrame::NoFrame);
    // The line has no frame of its own: what shows is its filled background, in the palette colour
    // that setTitleLineColor sets.
    linTitleBar->setAutoFillBackground(true);
    setTitleLineColor(0);
    place(linTitleBar, {0, 200, 2630, 0});
    // The title editor gets no place here; Form_Load lays it over lblTitle once that label's
    // rectangle is known.
    txtTitle = new QLineEdit(fraTitleBar);
    txtTitle->setFrame(false);
    pf::Color::paintBack(txtTitle, 0x00C0FFFF);

    // Control set 0 is part of the design.
    fraDisplay.append(makeFrame(this));
    // This rectangle is the master for the note area: Form_Load reads it back for the text frame
    // and for the locked and empty panels.
    place(fraDisplay[0], {30, 515, 2600, 1500});
    pf::Color::paintBack(fraDisplay[0], 0x00C0FFFF);
    imgDisplay.append(makePicture(fraDisplay[0]));
    lblDisplay.append(makeTextLabel(fraDisplay[0]));
    fraText.append(makeFrame(this));
    txtText.append(new QPlainTextEdit(fraText[0]));
    // Call this only after the picture, label and text lists have their entry, because it indexes
    // all three.
    prepareSetWidgets(0);

    fraPassword = makeFrame(this);
    lblPassword = makeTextLabel(fraPassword);
    lblPassword->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblPassword->setWordWrap(true);
    setDesignFont(lblPassword, QLatin1String(kPanelFont), 7.8f, true);

    fraEmpty = makeFrame(this);
    lblEmpty = makeTextLabel(fraEmpty);
    lblEmpty->setText(QStringLiteral("NoteStack is empty"));
    lblEmpty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblEmpty->setWordWrap(true);
    setDesignFont(lblEmpty, QLatin1String(kPanelFont), 7.8f, true);

    lblEdit = makeTextLabel(this);
    setDesignFont(lblEdit, QLatin1String(kStackFont), 6, false);
    place(lblEdit, {10, 2350, 2320, 190});

    lblTest = makeTextLabel(this);
    place(lblTest, {2040, 2160, 36, 192});
    lblTest->hide();

    imgResize = makePicture(this);
    place(imgResize, {2540, 2410, 144, 144});
    imgResize->setPixmap(QPixmap(gImagesPath + QStringLiteral("/grip.png")));
    imgResize->setCursor(Qt::SizeFDiagCursor);
    // Tracking reports moves with no button held as well, which is why the move handler is also
    // given the button state.
    imgResize->setMouseTracking(true);
    imgResize->installEventFilter(this);

    // eventFilter sees only objects it is installed on. The toolbar buttons and the grip got
    // theirs above, and each set's text, label and picture get theirs in prepareSetWidgets.
    for (QWidget* w : {static_cast<QWidget*>(imgMenu), static_cast<QWidget*>(lblTitle),
                       static_cast<QWidget*>(imgExit), static_cast<QWidget*>(lblPassword),
                       static_cast<QWidget*>(lblEdit), static_cast<QWidget*>(txtTitle)})
        w->installEventFilter(this);
}

void frmNoteStack::prepareSetWidgets(int i)
{
    txtText[i]->setFrameShape(QFrame::NoFrame);
    txtText[i]->installEventFilter(this);
    lblDisplay[i]->installEventFilter(this);
    imgDisplay[i]->installEventFilter(this);
    lblDisplay[i]->setWordWrap(true);
    lblDisplay[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A note containing something like <b> must show as typed instead of being taken for rich
    // text.
    lblDisplay[i]->setTextFormat(Qt::PlainText);
    imgDisplay[i]->setScaledContents(true);
    // Picture and text label share one parent and one rectangle, so the picture has to lie at the
    // back or it would cover the text.
    imgDisplay[i]->lower();
}

void frmNoteStack::Form_Load()
{
    // 1. The model's initial state.
    NoteProps = {newNoteProps(), nullptr};
    // These lists start with two entries while NoteCount becomes 1, and the second entry of
    // NoteProps is null. Loops over the notes must therefore go by NoteCount and expect null
    // entries, as Destroy does.
    NoteEditing = {false, false};
    MenuShown = {false, false};
    NoteLocked = {false, false};
    AlarmActive = {false, false};
    FormLoading = true;

    buildControls();
    m_outerWidth = kDesignWidth;
    m_outerHeight = kDesignHeight;

    // 2. No Close in the system menu: the window is hidden, never closed.
    modForms::RemoveSysMenuItems(this, vbFalse, vbFalse, vbFalse, vbFalse, vbFalse, vbTrue, vbTrue);

    // 3.
    StackEmpty = true;
    TabWidth = kDesignTabWidth;
    MenuOffsetY = 500;
    // The strip spans 275 to 2325 from the top, and the title bar and note frames lie inside that
    // span as its siblings. Anywhere but at the back it would cover them.
    tabNotes->lower();

    // 4., 5.
    fraPassword->hide();
    fraToolBar->show();
    txtTitle->hide();
    fraTitleBar->hide();
    fraEmpty->hide();

    // 6.
    InitNoteControls(0);

    // 7.
    const QRectF d = m_geo.value(fraDisplay[0]);
    // The text frame takes the display frame's rectangle, so both occupy the same spot. The
    // widgets inside start at 0, 0 because their places are relative to their own frame.
    place(fraText[0], d);
    place(txtText[0], {0, 0, d.width(), d.height()});
    place(imgDisplay[0], {0, 0, d.width(), d.height()});
    place(lblDisplay[0], {0, 0, d.width(), d.height()});

    // 8.
    place(txtTitle, m_geo.value(lblTitle));
    // With the label's place and font, the title being edited appears where the title is read.
    txtTitle->setFont(lblTitle->font());
    place(fraPassword, d);
    place(lblPassword, {0, 0, d.width(), d.height()});
    lblPassword->setText(
        QStringLiteral("\r\nThis Jotling is locked.\r\nPlease click here to proceed."));
    place(fraEmpty, d);
    place(lblEmpty, {0, 0, d.width(), d.height()});
    lblEdit->setText(QStringLiteral("Razozodi"));

    // 9. The line is not a control the scaling below sees.
    const float s = gScaleFactor;
    {
        // The line is scaled by hand: with s = 1.5 its top goes from 200 to 300 and its width from
        // 2630 to 3945.
        const QRectF l = m_geo.value(linTitleBar);
        m_geo.remove(linTitleBar);
        place(linTitleBar, {l.left() * s, l.top() * s, l.width() * s, 0});
    }

    // 10. The window's frame does not grow with the scale: keep its client area.
    if (!(s >= 0.98f && s <= 1.02f)) {
        // This has to precede the reading of H and W, since every reserve derives from them. With
        // s = 1.25 they become 2790 and 2754, and DisplayHeightReserve is (2790 - 1500) * 1.25 =
        // 1612.5.
        m_outerHeight -= 90;
        m_outerWidth -= 30;
    }

    // 11.
    const float H = m_outerHeight;
    const float W = m_outerWidth;
    // Reserves are what the window needs besides a control: at scale 1 the display frame leaves
    // 2880 - 1500 = 1380 in height. The numbers repeat places from buildControls (1500 and 2600
    // the display frame, 2050 and 2660 the strip), so change them together.
    DisplayHeightReserve = (H - 1500) * s;
    DisplayWidthReserve = (W - 2600) * s;
    TabsHeightReserve = (H - 2050) * s;
    TabsWidthReserve = (W - 2660) * s;
    TitleWidthReserve = (W - 2000) * s;
    DeleteButtonOffset = (W - 2400) * s;
    // Offsets count back from the window's right and bottom edges. At scale 1 the grip's left edge
    // lies 2784 - 2540 = 244 from the right and its top 2880 - 2410 = 470 from the bottom.
    GripOffsetX = (W - 2540) * s;
    GripOffsetY = (H - 2410) * s;
    StatusOffsetY = (H - 2350) * s;
    StatusWidthReserve = (W - 2320) * s;
    InnerHeightMargin = 40 * s;
    InnerWidthMargin = 20 * s;
    InnerTop = 20 * s;
    InnerLeft = 10 * s;

    // 12.
    scaleForm();

    // 13.-15.
    MinLayoutWidth = 2500 * s;
    MinLayoutHeight = 2000 * s;
    TabWidth = TabWidth * s;
    // TabWidth stays in twips while the strip wants pixels. It must be scaled first: with s = 1.25
    // the 700 becomes 875, and that is what gets converted.
    tabNotes->setCaptionWidthPx(pf::Twips::toPx(std::nearbyint(TabWidth)));
    MenuOffsetY = MenuOffsetY * s;

    // 16.-20.
    lblEdit->setText(QStringLiteral("Razozodi"));
    lblEdit->repaint();
    NoteCount = 1;
    SetActivatedForm();
    // The stacking order is settled again at the end: the strip at the back, the grip in front so
    // that nothing overlapping it takes its mouse presses.
    tabNotes->lower();
    imgResize->raise();
    buildMenus();
    FormLoading = false;
}

// ---------------------------------------------------------------------------
// Subclassing and unloading

bool frmNoteStack::Initialize()
{
    // Pair each call with one Destroy(): Subclassed is set here but not tested. The result is
    // always true.
    SubclassHwnd = this;
    lpPrevWndProc = 0;
    modForms::HookWindow(this, lpPrevWndProc);
    Subclassed = true;
    return true;
}

void frmNoteStack::Destroy()
{
    // Clearing the flag makes a second Destroy() skip the unhooking.
    if (Subclassed) {
        modForms::UnhookWindow(this, lpPrevWndProc);
        Subclassed = false;
    }
    for (int i = 0; i < NoteCount && i < NoteProps.size(); ++i) {
        const NotePropsPtr p = NoteProps[i];
        if (!p)
            continue;
        // AlarmSet runs while the note says its alarm is off, then the old value is put back.
        // Unloading thus leaves the note's own alarm setting as it was.
        const VBBool was = p->AlarmOn;
        p->AlarmOn = vbFalse;
        qint32 none = 0;
        AlarmSet(none, i);
        p->AlarmOn = was;
    }
}

void frmNoteStack::closeEvent(QCloseEvent* event)
{
    // The window has no Close: a close request (a key, a window manager that
    // keeps its close button whatever the hints say) does nothing; Hide and
    // minimising hide it. Unloading goes through Unload().
    if (!isUnloading()) {
        event->ignore();
        return;
    }
    pf::Form::closeEvent(event);
}

void frmNoteStack::Form_Unload()
{
    // Destroy comes first, while every note's set still exists. The sets then go from the highest
    // index down, so no remaining index shifts: with four sets, 3, 2 and 1 go and set 0 stays. The
    // loop ends only because destroySet shortens fraDisplay.
    Destroy();
    while (fraDisplay.size() > 1)
        destroySet(int(fraDisplay.size()) - 1);
}

// ---------------------------------------------------------------------------
// Routing the controls' events

bool frmNoteStack::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgResize) {
        const QEvent::Type t = event->type();
        if (t == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            // Screen coordinates are used because the grip itself moves as the window is resized,
            // which would shift positions measured within it.
            imgResize_MouseDown(int(me->button()), me->globalPosition().toPoint());
        } else if (t == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(event);
            imgResize_MouseMove(me->globalPosition().toPoint(), me->buttons());
        } else if (t == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_grip.release();
        }
        return false;
    }
    // Hide acts on the press, before m_pressed is recorded, and returns at once.
    if (watched == imgHide && event->type() == QEvent::MouseButtonPress) {
        imgHide_MouseDown(int(static_cast<QMouseEvent*>(event)->button()));
        return true;
    }
    // Every handler below may wait and see this window go: nothing of it is
    // touched after one ran.
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        // This is null when the watched object is no widget; the test of w below then rules out a
        // click, even though m_pressed may be null too.
        auto* w = qobject_cast<QWidget*>(watched);
        auto* me = static_cast<QMouseEvent*>(event);
        const int button = int(me->button());
        const bool press = type == QEvent::MouseButtonPress;
        // A click is a left press and release on the same control.
        const bool click = !press && button == Qt::LeftButton && m_pressed == w && w &&
                           w->rect().contains(me->position().toPoint());
        // m_pressed is updated only after `click` was worked out from it, and before any handler
        // runs. Qt reports the second press of a double click as another event type, so its
        // release finds m_pressed null and a double click counts once.
        if (press)
            m_pressed = w;
        else if (m_pressed == w)
            m_pressed = nullptr;
        using Down = void (frmNoteStack::*)(int);
        // These controls act on the press, whichever button it was, and the handler sorts the
        // buttons out. Their release is swallowed. The table is a local copy, so returning after a
        // handler reads no member.
        const std::pair<QWidget*, Down> downs[] = {
            {imgAlarm, &frmNoteStack::imgAlarm_MouseDown},
            {imgPassword, &frmNoteStack::imgPassword_MouseDown},
            {imgSettings, &frmNoteStack::imgSettings_MouseDown},
            {imgSend, &frmNoteStack::imgSend_MouseDown},
            {imgEmail, &frmNoteStack::imgEmail_MouseDown},
            {imgHelp, &frmNoteStack::imgHelp_MouseDown},
            {imgMenu, &frmNoteStack::imgMenu_MouseDown},
            {lblTitle, &frmNoteStack::lblTitle_MouseDown},
        };
        for (const auto& [control, handler] : downs) {
            if (watched != control)
                continue;
            if (press)
                (this->*handler)(button);
            return true;
        }
        using Click = void (frmNoteStack::*)();
        // These act on a completed left click. Other presses and releases on them are swallowed
        // without effect, as is a release after dragging off the control.
        const std::pair<QWidget*, Click> clicks[] = {
            {imgAdd, &frmNoteStack::imgAdd_Click},
            {imgDelete, &frmNoteStack::imgDelete_Click},
            {imgToDesktop, &frmNoteStack::imgToDesktop_Click},
            {lblPassword, &frmNoteStack::lblPassword_Click},
            {lblEdit, &frmNoteStack::lblEdit_Click},
        };
        for (const auto& [control, handler] : clicks) {
            if (watched != control)
                continue;
            if (click)
                (this->*handler)();
            return true;
        }
        if (watched == imgExit) {
            // Two handlers can run for one release, and the first may destroy the window. The
            // guarded pointer then turns null and the click is dropped.
            QPointer<frmNoteStack> self(this);
            if (press) {
                imgExit_MouseDown(button);
            } else {
                imgExit_MouseUp(button);
                if (self && click)
                    imgExit_Click();
            }
            return true;
        }
        if (press) {
            // The cast serves only to compare pointers: an object that is not in the list gives
            // -1. The index found is the number of the control set.
            if (const int i = int(lblDisplay.indexOf(static_cast<QLabel*>(watched))); i >= 0) {
                lblDisplay_MouseDown(i, button);
                return true;
            }
            if (const int i = int(imgDisplay.indexOf(static_cast<QLabel*>(watched))); i >= 0) {
                imgDisplay_MouseDown(i, button);
                return true;
            }
        }
    }
    if (watched == txtTitle) {
        if (type == QEvent::FocusIn) {
            txtTitle_GotFocus();
        } else if (type == QEvent::FocusOut) {
            txtTitle_LostFocus();
        } else if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Return and the keypad's Enter both arrive as character 13. The key is kept from the
            // editor only if the handler returns true.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && txtTitle_KeyPress(13))
                return true;
        }
        return pf::Form::eventFilter(watched, event);
    }
    if (type == QEvent::FocusIn) {
        const int index = int(txtText.indexOf(static_cast<QPlainTextEdit*>(watched)));
        if (index >= 0)
            txtText_GotFocus(index);
    }
    // Qt also sends this when the window is deactivated or a popup opens, so the text is committed
    // then too. The isEditing test leaves sets alone that are not being edited.
    if (type == QEvent::FocusOut) {
        const int index = int(txtText.indexOf(static_cast<QPlainTextEdit*>(watched)));
        if (index >= 0 && isEditing(index))
            commitText(index);
    }
    return pf::Form::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Pictures and colours

void frmNoteStack::showPicture(QLabel* img, const QString& fileName)
{
    if (!img)
        return;
    const QPixmap pm(gImagesPath + QLatin1Char('/') + fileName);
    // A picture that cannot be loaded empties the label, so the previous one does not linger. The
    // label keeps its place and still takes the mouse.
    if (pm.isNull())
        img->clear();
    else
        img->setPixmap(pm);
}

void frmNoteStack::setTitleLineColor(qint32 colorValue)
{
    // palette() gives a read-only reference, so a copy is changed and set back. linTitleBar must
    // exist by then.
    QPalette pal = linTitleBar->palette();
    pal.setColor(QPalette::Window, pf::Color::toQColor(colorValue));
    linTitleBar->setPalette(pal);
}
