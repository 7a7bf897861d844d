// The note stack window itself: its single instance, building and loading it,
// routing its controls' events to their handlers, and unloading it.
#include "notestack/frmNoteStack.h"

#include "core/modGlobals.h"
#include "notestack/StackTabStrip.h"
#include "notestack/frmNoteStackControls.h"
#include "notewindow/modForms.h"
#include "platform/Twips.h"
#include "platformgui/Color.h"
#include "platformgui/EventRoutes.h"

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
    Form_Load();
}

frmNoteStack::~frmNoteStack() = default;

// ---------------------------------------------------------------------------
// Building the window

void frmNoteStack::buildControls()
{
    setWindowTitle(QStringLiteral("NoteStack - Razozodi"));
    setWindowIcon(QIcon(QPixmap(gImagesPath + QStringLiteral("/razozodi.ico"))));
    setDesignFont(this, QLatin1String(kPanelFont), 8, false);

    tabNotes = new StackTabStrip(this);
    setDesignFont(tabNotes, QLatin1String(kStackFont), 7.8f, false);
    tabNotes->addTab();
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
    linTitleBar->setAutoFillBackground(true);
    setTitleLineColor(0);
    place(linTitleBar, {0, 200, 2630, 0});
    txtTitle = new QLineEdit(fraTitleBar);
    txtTitle->setFrame(false);
    pf::Color::paintBack(txtTitle, 0x00C0FFFF);

    // Control set 0 is part of the design.
    fraDisplay.append(makeFrame(this));
    place(fraDisplay[0], {30, 515, 2600, 1500});
    pf::Color::paintBack(fraDisplay[0], 0x00C0FFFF);
    imgDisplay.append(makePicture(fraDisplay[0]));
    lblDisplay.append(makeTextLabel(fraDisplay[0]));
    fraText.append(makeFrame(this));
    txtText.append(new QPlainTextEdit(fraText[0]));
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
    imgResize->setMouseTracking(true);
    imgResize->installEventFilter(this);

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
    lblDisplay[i]->setTextFormat(Qt::PlainText);
    imgDisplay[i]->setScaledContents(true);
    imgDisplay[i]->lower();
}

void frmNoteStack::Form_Load()
{
    // 1. The model's initial state.
    NoteProps = {newNoteProps(), nullptr};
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
    place(fraText[0], d);
    place(txtText[0], {0, 0, d.width(), d.height()});
    place(imgDisplay[0], {0, 0, d.width(), d.height()});
    place(lblDisplay[0], {0, 0, d.width(), d.height()});

    // 8.
    place(txtTitle, m_geo.value(lblTitle));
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
        const QRectF l = m_geo.value(linTitleBar);
        m_geo.remove(linTitleBar);
        place(linTitleBar, {l.left() * s, l.top() * s, l.width() * s, 0});
    }

    // 10. The window's frame does not grow with the scale: keep its client area.
    if (!(s >= 0.98f && s <= 1.02f)) {
        m_outerHeight -= 90;
        m_outerWidth -= 30;
    }

    // 11.
    const float H = m_outerHeight;
    const float W = m_outerWidth;
    DisplayHeightReserve = (H - 1500) * s;
    DisplayWidthReserve = (W - 2600) * s;
    TabsHeightReserve = (H - 2050) * s;
    TabsWidthReserve = (W - 2660) * s;
    TitleWidthReserve = (W - 2000) * s;
    DeleteButtonOffset = (W - 2400) * s;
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
    tabNotes->setCaptionWidthPx(pf::Twips::toPx(std::nearbyint(TabWidth)));
    MenuOffsetY = MenuOffsetY * s;

    // 16.-20.
    lblEdit->setText(QStringLiteral("Razozodi"));
    lblEdit->repaint();
    NoteCount = 1;
    SetActivatedForm();
    tabNotes->lower();
    imgResize->raise();
    buildMenus();
    FormLoading = false;
}

// ---------------------------------------------------------------------------
// Subclassing and unloading

bool frmNoteStack::Initialize()
{
    SubclassHwnd = this;
    lpPrevWndProc = 0;
    modForms::HookWindow(this, lpPrevWndProc);
    Subclassed = true;
    return true;
}

void frmNoteStack::Destroy()
{
    if (Subclassed) {
        modForms::UnhookWindow(this, lpPrevWndProc);
        Subclassed = false;
    }
    for (int i = 0; i < NoteCount && i < NoteProps.size(); ++i) {
        const NotePropsPtr p = NoteProps[i];
        if (!p)
            continue;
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
    Destroy();
    while (fraDisplay.size() > 1)
        destroySet(int(fraDisplay.size()) - 1);
}

// ---------------------------------------------------------------------------
// Routing the controls' events

bool frmNoteStack::eventFilter(QObject* watched, QEvent* event)
{
    // Read on mouse routes only.
    const auto* me = static_cast<const QMouseEvent*>(event);
    const auto button = [me] { return int(me->button()); };
    using pf::On;
    using pf::Routed;
    // The grip sizes the window, and its events all reach it as well.
    if (pf::route(watched, event,
                  {
                      {imgResize, On::Press,
                       [&] { imgResize_MouseDown(button(), me->globalPosition().toPoint()); }},
                      {imgResize, On::Move,
                       [&] { imgResize_MouseMove(me->globalPosition().toPoint(), me->buttons()); }},
                      {imgResize, On::LeftRelease, [&] { m_grip.release(); }},
                  }) != Routed::None)
        return false;
    if (pf::route(watched, event, {{imgHide, On::Press, [&] { imgHide_MouseDown(button()); }}}) ==
        Routed::Ran)
        return true;
    // Every handler below may wait and see this window go: nothing of it is
    // touched after one ran. What a route ran is the window's; a press or
    // release on a toolbar or title-bar control is the window's too, as the
    // empty routes say.
    const bool click = m_clicks.see(watched, event);
    const auto keep = [] {};
    const QObject* const pressOnly[] = {imgAlarm, imgPassword, imgSettings, imgSend,
                                        imgEmail, imgHelp,     imgMenu,     lblTitle};
    const QObject* const clickOnly[] = {imgAdd, imgDelete, imgToDesktop, lblPassword, lblEdit};
    if (pf::route(watched, event, click,
                  {
                      {imgAlarm, On::Press, [&] { imgAlarm_MouseDown(button()); }},
                      {imgPassword, On::Press, [&] { imgPassword_MouseDown(button()); }},
                      {imgSettings, On::Press, [&] { imgSettings_MouseDown(button()); }},
                      {imgSend, On::Press, [&] { imgSend_MouseDown(button()); }},
                      {imgEmail, On::Press, [&] { imgEmail_MouseDown(button()); }},
                      {imgHelp, On::Press, [&] { imgHelp_MouseDown(button()); }},
                      {imgMenu, On::Press, [&] { imgMenu_MouseDown(button()); }},
                      {lblTitle, On::Press, [&] { lblTitle_MouseDown(button()); }},
                      {pressOnly, On::Release, keep},
                      {imgAdd, On::Click, [&] { imgAdd_Click(); }},
                      {imgDelete, On::Click, [&] { imgDelete_Click(); }},
                      {imgToDesktop, On::Click, [&] { imgToDesktop_Click(); }},
                      {lblPassword, On::Click, [&] { lblPassword_Click(); }},
                      {lblEdit, On::Click, [&] { lblEdit_Click(); }},
                      {clickOnly, On::Press, keep},
                      {clickOnly, On::Release, keep},
                      {imgExit, On::Press, [&] { imgExit_MouseDown(button()); }},
                      {imgExit, On::Release,
                       [&] {
                           QPointer<frmNoteStack> self(this);
                           imgExit_MouseUp(button());
                           if (self && click)
                               imgExit_Click();
                       }},
                      {lblDisplay, On::Press, [&](int i) { lblDisplay_MouseDown(i, button()); }},
                      {imgDisplay, On::Press, [&](int i) { imgDisplay_MouseDown(i, button()); }},
                  }) == Routed::Ran)
        return true;
    if (watched == txtTitle && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && txtTitle_KeyPress(13))
            return true;
    }
    // The focus reaches the boxes.
    pf::route(watched, event,
              {
                  {txtTitle, On::FocusIn, [&] { txtTitle_GotFocus(); }},
                  {txtTitle, On::FocusOut, [&] { txtTitle_LostFocus(); }},
                  {txtText, On::FocusIn, [&](int i) { txtText_GotFocus(i); }},
                  {txtText, On::FocusOut,
                   [&](int i) {
                       if (isEditing(i))
                           commitText(i);
                   }},
              });
    return pf::Form::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Pictures and colours

void frmNoteStack::showPicture(QLabel* img, const QString& fileName)
{
    if (!img)
        return;
    const QPixmap pm(gImagesPath + QLatin1Char('/') + fileName);
    if (pm.isNull())
        img->clear();
    else
        img->setPixmap(pm);
}

void frmNoteStack::setTitleLineColor(qint32 colorValue)
{
    QPalette pal = linTitleBar->palette();
    pal.setColor(QPalette::Window, pf::Color::toQColor(colorValue));
    linTitleBar->setPalette(pal);
}
