#include "notewindow/frmNote.h"

#include "core/modFileIO.h"
#include "core/modGlobals.h"
#include "core/modPassword.h"
#include "core/modTimers.h"
#include "mainwindow/modHelp.h"
#include "network/frmEmail.h"
#include "network/frmSend.h"
#include "network/modEmail.h"
#include "notedialogs/frmAlarmSettings.h"
#include "notedialogs/frmEnterPwd.h"
#include "notedialogs/frmPwdSettings.h"
#include "notedialogs/frmSettings.h"
#include "notewindow/NoteBorder.h"
#include "notewindow/modAlarm.h"
#include "notewindow/modCreateNote.h"
#include "notewindow/modForms.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Color.h"
#include "platform/Forms.h"
#include "platform/Modal.h"
#include "platform/Mouse.h"
#include "platform/MsgBox.h"
#include "platform/PopupMenu.h"
#include "platform/Printer.h"
#include "platform/Sound.h"
#include "platform/Timers.h"
#include "platform/Twips.h"
#include "platform/WindowSystem.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace
{

// Largest size or distance a window takes, in twips (100 inches); a damaged
// file or a peer cannot hand the window system anything larger.
constexpr double kMaxTwips = 144000.0;

double saneTwips(double v, double lo, double hi, double fallback)
{
    if (!std::isfinite(v))
        return fallback;
    return std::clamp(v, lo, hi);
}

float saneFontSize(float size)
{
    if (!std::isfinite(size) || size < 1.0f)
        return 8.25f;
    return std::min(size, 500.0f);
}

Qt::Edges edgesOf(int hitTest)
{
    switch (hitTest) {
    case 10:
        return Qt::LeftEdge;
    case 11:
        return Qt::RightEdge;
    case 12:
        return Qt::TopEdge;
    case 13:
        return Qt::TopEdge | Qt::LeftEdge;
    case 14:
        return Qt::TopEdge | Qt::RightEdge;
    case 15:
        return Qt::BottomEdge;
    case 16:
        return Qt::BottomEdge | Qt::LeftEdge;
    case 17:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return {};
    }
}

// Data keeps CR LF line ends; the editor and the label work with LF.
QString toEditor(const QString& data)
{
    QString t = data;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString imagePath(const QString& fileName)
{
    return gImagesPath + QLatin1Char('/') + fileName;
}

// The program's own pictures and pointers are read from disk once; a missing
// one is remembered as missing.
const QPixmap& programPicture(const QString& fileName)
{
    static QHash<QString, QPixmap> cache;
    const QString path = imagePath(fileName);
    auto it = cache.find(path);
    if (it == cache.end()) {
        QPixmap pm;
        pm.load(path);
        it = cache.insert(path, pm);
    }
    return *it;
}

QCursor cursorFromFile(const QString& fileName, Qt::CursorShape fallback)
{
    const QPixmap& pm = programPicture(fileName);
    if (!pm.isNull())
        return QCursor(pm, 0, 0);
    return QCursor(fallback);
}

qint16 nextTimerId(QObject* owner)
{
    // Ids only need to be unique among one window's running timers.
    do {
        if (gTimerIdCounter >= 32767)
            gTimerIdCounter = 0;
        ++gTimerIdCounter;
    } while (pf::Timers::isActive(owner, gTimerIdCounter));
    return gTimerIdCounter;
}

const char* const kPicture = "rzPicture";

const QString kReadOnlyPrompt = QStringLiteral("This Jotling is Read-only.");

// Printed lines break at a blank once they pass this width (twips, not scaled).
constexpr double kPrintLineWidth = 8600;
constexpr double kPrintMargin = 720;

} // namespace

frmNote::frmNote()
    : pf::Form(QStringLiteral("frmNote"), nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    Form_Load();
    new NoteBorder(this);
    m_drag.follow = [this](pf::WindowDrag::Kind kind, Qt::Edges edges, const QPoint& delta) {
        followDrag(kind, edges, delta);
    };
    m_drag.systemStarted = [this](pf::WindowDrag::Kind kind) {
        // The release goes to the window system: what it did arrives as move
        // and resize events.
        if (kind == pf::WindowDrag::Move)
            lblTitle->setCursor(
                cursorFromFile(QStringLiteral("handbefore.ico"), Qt::OpenHandCursor));
        if (ThisNoteProps)
            ThisNoteProps->SaveTag = 1;
    };
}

frmNote::~frmNote() = default;

frmNote* frmNote::templateWindow()
{
    return pf::GlobalForm<frmNote>::get();
}

// ---------------------------------------------------------------- loading

void frmNote::Form_Load()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    setControlBack(this, m_backColor);
    QFont windowFont(m_fontName);
    windowFont.setPointSizeF(m_fontSize);
    setFont(windowFont);

    auto label = [this](QWidget* parent) {
        auto* l = new QLabel(parent);
        l->setTextFormat(Qt::PlainText);
        l->installEventFilter(this);
        l->setMouseTracking(true);
        return l;
    };
    auto picture = [&](QWidget* parent, const QString& tip) {
        QLabel* l = label(parent);
        l->setScaledContents(true);
        if (!tip.isEmpty())
            l->setToolTip(tip); // fixed texts, never a Jotling's
        return l;
    };
    auto frame = [this](QWidget* parent) {
        auto* f = new QFrame(parent);
        f->setFrameShape(QFrame::NoFrame);
        f->installEventFilter(this);
        f->setMouseTracking(true);
        return f;
    };
    auto lineCtl = [](QWidget* parent) {
        auto* f = new QFrame(parent);
        f->setFrameShape(QFrame::NoFrame);
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        return f;
    };

    // Window-level handles lie below every frame.
    lblResize[1] = label(this);
    lblResize[3] = label(this);
    lblResizeh[0] = label(this);
    lblResizeh[1] = label(this);
    lblResizev[0] = label(this);
    lblTest = label(this);
    lblTest->hide();

    fraTitleBar = frame(this);
    lblResize[5] = label(fraTitleBar);
    lblResize[4] = label(fraTitleBar);
    lblResizev[1] = label(fraTitleBar);
    imgMenu = picture(fraTitleBar, QString());
    lblTitle = label(fraTitleBar);
    lblTitle->setText(QStringLiteral("Razozodi"));
    imgMinimize = picture(fraTitleBar, QStringLiteral("Delete"));
    imgExit = picture(fraTitleBar, QStringLiteral("To NoteStack"));
    linTitleBar = lineCtl(fraTitleBar);

    fraButtons = frame(this);
    lblResize[2] = label(fraButtons);
    lblResize[0] = label(fraButtons);
    imgSend = picture(fraButtons, QStringLiteral("Send A Jotling"));
    imgPassword = picture(fraButtons, QStringLiteral("Password Settings"));
    imgAlarm = picture(fraButtons, QStringLiteral("Alarm Settings"));
    imgEmail = picture(fraButtons, QStringLiteral("E-mail A Jotling"));
    imgSettings = picture(fraButtons, QStringLiteral("Jotling Settings"));
    imgHelp = picture(fraButtons, QStringLiteral("Help"));
    lblEdit = label(fraButtons);
    lblEdit->setText(QStringLiteral("Editing ..."));
    linToolBar = lineCtl(fraButtons);

    fraDisplay = frame(this);
    imgDisplay = picture(fraDisplay, QString());
    lblDisplay = label(fraDisplay);
    lblDisplay->setWordWrap(true);
    lblDisplay->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDisplay->setAttribute(Qt::WA_TranslucentBackground);

    fraText = frame(this);

    QFont titleFont(QStringLiteral("Times New Roman"));
    titleFont.setPointSizeF(6.6);
    lblTitle->setFont(titleFont);
    QFont editFont(QStringLiteral("Times New Roman"));
    editFont.setPointSizeF(6);
    lblEdit->setFont(editFont);

    // Pointers of the handles.
    for (int i : {0, 1, 4})
        lblResize[i]->setCursor(Qt::SizeFDiagCursor);
    for (int i : {2, 3, 5})
        lblResize[i]->setCursor(Qt::SizeBDiagCursor);
    for (QLabel* h : lblResizeh)
        h->setCursor(Qt::SizeHorCursor);
    for (QLabel* v : lblResizev)
        v->setCursor(Qt::SizeVerCursor);
    static const QCursor hand =
        cursorFromFile(QStringLiteral("handbefore.ico"), Qt::OpenHandCursor);
    static const QCursor pencil = cursorFromFile(QStringLiteral("pencil.ico"), Qt::IBeamCursor);
    lblTitle->setCursor(hand);
    imgDisplay->setCursor(pencil);
    lblDisplay->setCursor(pencil);

    // Design back colours.
    const qint32 lightYellow = 0x00C0FFFF;
    setControlBack(fraTitleBar, lightYellow);
    setControlBack(fraButtons, lightYellow);
    setControlBack(fraDisplay, pf::Color::system(pf::Color::Window));
    m_lineColor[linTitleBar] = 0;
    m_lineColor[linToolBar] = 0;

    // Released button pictures.
    LoadPicture(imgMinimize, QStringLiteral("minimizeup.gif"));
    LoadPicture(imgExit, QStringLiteral("closeup.gif"));
    LoadPicture(imgPassword, QStringLiteral("passwordupsmall.gif"));
    LoadPicture(imgAlarm, QStringLiteral("alarmupsmall.gif"));
    LoadPicture(imgSettings, QStringLiteral("settingsupsmall.gif"));
    LoadPicture(imgSend, QStringLiteral("sendupsmall.gif"));
    LoadPicture(imgEmail, QStringLiteral("emailupsmall.gif"));
    LoadPicture(imgHelp, QStringLiteral("helpupsmall.gif"));
    LoadPicture(imgMenu, QStringLiteral("razozodi.ico"));

    // Design geometry, unscaled; the first layout scales what it needs.
    setTw(fraTitleBar, 0, 0, 2675, 220);
    setTw(lblResize[5], 0, 0, 150, 150);
    setTw(lblResize[4], 0, 0, 150, 150);
    setTw(lblResizev[1], 0, 0, 2660, 20);
    setTw(imgMenu, 20, 10, 175, 175);
    setTw(lblTitle, 245, 25, 1880, 156);
    setTw(imgMinimize, 2220, 10, 175, 175);
    setTw(imgExit, 2440, 10, 175, 175);
    setTwLine(linTitleBar, 0, 200, 2630, 200, 1);
    setTw(fraButtons, 0, 1740, 2650, 220);
    setTw(lblResize[2], 0, 0, 204, 230);
    setTw(lblResize[0], 2520, 0, 204, 228);
    setTw(imgPassword, 36, 12, 216, 204);
    setTw(lblEdit, 1380, 22, 1210, 190);
    setTwLine(linToolBar, 0, 0, 2630, 0, 1);
    setTw(fraDisplay, 10, 230, 2600, 1500);
    setTw(imgDisplay, 0, 0, 2600, 1500);
    setTw(lblDisplay, 0, 0, 2600, 1500);
    setTw(fraText, 10, 230, 2600, 1500);
    setTw(lblResize[1], 0, 0, 204, 250);
    setTw(lblResize[3], 0, 740, 204, 250);
    setTw(lblResizeh[0], 2620, 0, 60, 2100);
    setTw(lblResizeh[1], 0, 0, 60, 2100);
    setTw(lblResizev[0], 0, 1920, 2660, 100);

    // Step 6: visibility.
    fraDisplay->show();
    fraText->hide();

    // Step 7: members and metrics.
    IsEditing = IsLocked = IsHooked = AlarmTimerOn = MenuShown = vbFalse;
    TimerId = 0;
    const float s = gScaleFactor;
    MenuDropOffset = 190 * s;
    TitleReserve = 770 * s;
    MinimizeOffset = 430 * s;
    ExitOffset = 210 * s;
    DisplayRightMargin = 50 * s;
    ToolBarOffset = 260 * s;
    ToolBarRightMargin = 0;
    CornerGripOffset = 200 * s;
    EditLabelReserve = 1440 * s;
    RolledHeight = 240 * s;
    MinWidth = 800 * s;
    MinHeightMargin = 10 * s;
    NoToolBarMargin = 10 * s;
    ToolBarOnReserve = 500 * s;
    ToolBarOffReserve = 270 * s;
    ToolBarGap = 20 * s;
    IconFitMargin = 75;
    HandleInset = 100 * s;
    TopRightGripOffset = 120 * s;

    m_width = 2675;
    m_height = 2010;
    m_settingSize = true;
    resize(pf::Twips::toPx(m_width), pf::Twips::toPx(m_height));
    m_settingSize = false;
}

void frmNote::ensureMenus()
{
    if (mnuPopup)
        return;
    mnuPopup = new QMenu(QStringLiteral("Popup"), this);
    mnuNoteStack0 = mnuPopup->addAction(QStringLiteral("To NoteStack"));
    mnuPrint0 = mnuPopup->addAction(QStringLiteral("Print"));
    mnuPopup->addSeparator();
    mnuCopy = mnuPopup->addAction(QStringLiteral("Copy"));
    mnuPaste = mnuPopup->addAction(QStringLiteral("Paste"));

    mnuPopupIco = new QMenu(QStringLiteral("Popup2"), this);
    mnuNoteStack1 = mnuPopupIco->addAction(QStringLiteral("To NoteStack"));
    mnuPrint1 = mnuPopupIco->addAction(QStringLiteral("Print"));
    mnuPopupIco->addSeparator();
    mnuTitle = mnuPopupIco->addAction(QStringLiteral("Title"));
    mnuPopupIco->addSeparator();
    mnuProps = mnuPopupIco->addMenu(QStringLiteral("Properties"));
    mnuPassword = mnuProps->addAction(QStringLiteral("Password"));
    mnuAlarm = mnuProps->addAction(QStringLiteral("Alarm"));
    mnuToolBarOn = mnuProps->addAction(QStringLiteral("Toolbar"));
    mnuScrolled = mnuProps->addAction(QStringLiteral("Scrolled"));
    mnuOnTop = mnuProps->addAction(QStringLiteral("On Top"));
    mnuLocked = mnuProps->addAction(QStringLiteral("Locked"));
    for (QAction* a : {mnuPassword, mnuAlarm, mnuToolBarOn, mnuScrolled, mnuOnTop, mnuLocked}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    mnuPopupIco->addSeparator();
    mnuActions = mnuPopupIco->addMenu(QStringLiteral("Actions"));
    mnuSettings = mnuActions->addAction(QStringLiteral("Settings"));
    mnuSend = mnuActions->addAction(QStringLiteral("Send"));
    mnuEmail = mnuActions->addAction(QStringLiteral("E-mail"));
    mnuPopupIco->addSeparator();
    mnuDelete = mnuPopupIco->addAction(QStringLiteral("Delete"));
    mnuHelp = mnuPopupIco->addAction(QStringLiteral("Help"));

    // A chosen item's handler runs after the menu has closed. A check item keeps
    // the mark it was shown with: the handlers read it as the state shown.
    auto on = [this](QAction* a, void (frmNote::*handler)()) {
        if (a->isCheckable())
            connect(a, &QAction::triggered, a, [a](bool checked) { a->setChecked(!checked); });
        connect(a, &QAction::triggered, this, handler, Qt::QueuedConnection);
    };
    on(mnuNoteStack0, &frmNote::mnuNoteStack0_Click);
    on(mnuNoteStack1, &frmNote::mnuNoteStack1_Click);
    on(mnuPrint0, &frmNote::mnuPrint0_Click);
    on(mnuPrint1, &frmNote::mnuPrint1_Click);
    on(mnuCopy, &frmNote::mnuCopy_Click);
    on(mnuPaste, &frmNote::mnuPaste_Click);
    on(mnuTitle, &frmNote::mnuTitle_Click);
    on(mnuPassword, &frmNote::mnuPassword_Click);
    on(mnuAlarm, &frmNote::mnuAlarm_Click);
    on(mnuScrolled, &frmNote::mnuScrolled_Click);
    on(mnuToolBarOn, &frmNote::mnuToolBarOn_Click);
    on(mnuOnTop, &frmNote::mnuOnTop_Click);
    on(mnuLocked, &frmNote::mnuLocked_Click);
    on(mnuSettings, &frmNote::mnuSettings_Click);
    on(mnuSend, &frmNote::mnuSend_Click);
    on(mnuEmail, &frmNote::mnuEmail_Click);
    on(mnuDelete, &frmNote::mnuDelete_Click);
    on(mnuHelp, &frmNote::mnuHelp_Click);
}

QPlainTextEdit* frmNote::editBox()
{
    if (txtText)
        return txtText;
    txtText = new QPlainTextEdit(fraText);
    txtText->setFrameShape(QFrame::NoFrame);
    txtText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtText->installEventFilter(this);
    txtText->viewport()->installEventFilter(this);
    txtText->viewport()->setMouseTracking(true);
    if (txtTitle)
        setTabOrder(txtText, txtTitle);
    // The box fills the text area and takes the look the display was given.
    const TwRect area = tw(fraText);
    setTw(txtText, 0, 0, area.Width, area.Height);
    txtText->setFont(lblDisplay->font());
    if (m_fore.contains(lblDisplay))
        setControlFore(txtText, m_fore.value(lblDisplay));
    if (m_back.contains(fraText))
        setControlBack(txtText, m_back.value(fraText));
    txtText->setPlainText(m_editorPlain);
    txtText->show();
    return txtText;
}

QLineEdit* frmNote::titleEditor()
{
    if (txtTitle)
        return txtTitle;
    txtTitle = new QLineEdit(fraTitleBar);
    txtTitle->setFrame(false);
    txtTitle->setMaxLength(255);
    txtTitle->installEventFilter(this);
    txtTitle->hide();
    if (txtText)
        setTabOrder(txtText, txtTitle);
    // It lies over the title, in the title's size once the window is laid out,
    // and in the Jotling's colours.
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(ThisNoteProps ? lblTitle->font().pointSizeF() : 7.8);
    txtTitle->setFont(f);
    const TwRect t = tw(lblTitle);
    setTw(txtTitle, t.Left, t.Top, t.Width, t.Height);
    if (ThisNoteProps) {
        setControlBack(txtTitle, ThisNoteProps->BackColor);
        setControlFore(txtTitle, ThisNoteProps->ForeColor);
    } else {
        setControlBack(txtTitle, 0x00C0FFFF);
    }
    return txtTitle;
}

QFrame* frmNote::lockedPanel()
{
    if (fraPassword)
        return fraPassword;
    fraPassword = new QFrame(this);
    fraPassword->setFrameShape(QFrame::NoFrame);
    fraPassword->installEventFilter(this);
    fraPassword->setMouseTracking(true);
    fraPassword->hide();
    lblPassword = new QLabel(fraPassword);
    lblPassword->setTextFormat(Qt::PlainText);
    lblPassword->installEventFilter(this);
    lblPassword->setMouseTracking(true);
    lblPassword->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont pwdFont(QStringLiteral("MS Sans Serif"));
    pwdFont.setPointSizeF(7.8);
    pwdFont.setBold(true);
    lblPassword->setFont(pwdFont);
    lblPassword->setText(
        QStringLiteral("\r\nThis Jotling is locked.\r\nPlease click here to proceed.")
            .replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // It covers the window below the title bar, coloured as the title bar is
    // (flashing included) and written in the title's colour.
    if (ThisNoteProps) {
        const TwRect bar = tw(fraTitleBar);
        setTw(fraPassword, 0, bar.Top + bar.Height, m_width, m_height);
        setTw(lblPassword, 0, 0, m_width, m_height);
    }
    setControlBack(fraPassword, m_back.value(fraTitleBar));
    if (m_fore.contains(lblTitle))
        setControlFore(lblPassword, m_fore.value(lblTitle));
    return fraPassword;
}

const QWidget* frmNote::textViewport() const
{
    return txtText ? txtText->viewport() : nullptr;
}

void frmNote::InitiateNote(const NotePropsPtr& props)
{
    HookedHwnd = this;
    lpPrevWndProc = 0;
    modForms::HookWindow(this, lpPrevWndProc);
    IsHooked = vbTrue;
    ThisNoteProps = props;
    if (!ThisNoteProps)
        return;
    lblEdit->setText(ThisNoteProps->DateCreated);
    InitLayout();
    SetToolbarPictures();
}

void frmNote::InitLayout()
{
    const double s = gScaleFactor;
    setHeight(2000 * s);
    setWidth(2650 * s);

    auto scaled = [&](QWidget* c) {
        const TwRect r = tw(c);
        setTw(c, r.Left * s, r.Top * s, r.Width * s, r.Height * s);
    };
    setTw(fraButtons, 0, 1740 * s, 2650 * s, 220 * s);
    setTw(fraDisplay, 10 * s, 230 * s, 2600 * s, 1500 * s);
    setTw(fraTitleBar, 0, 0, 2675 * s, 220 * s);
    {
        const TwRect d = tw(fraDisplay);
        setTw(fraText, d.Left, d.Top, d.Width, d.Height);
    }
    if (fraPassword)
        setTw(fraPassword, 0, tw(fraTitleBar).Top + tw(fraTitleBar).Height, m_width, m_height);

    setTw(imgPassword, 36 * s, 12 * s, 216 * s, 204 * s);
    const TwRect p = tw(imgPassword);
    QLabel* chain[] = {imgPassword, imgAlarm, imgSettings, imgSend, imgEmail, imgHelp};
    for (int i = 1; i < 6; ++i) {
        const TwRect prev = tw(chain[i - 1]);
        setTw(chain[i], prev.Left + prev.Width, p.Top, p.Width, p.Height);
    }
    setTw(imgMenu, 20 * s, 10 * s, 175 * s, 175 * s);
    setTw(imgExit, 2440 * s, 10 * s, 175 * s, 175 * s);
    setTw(imgMinimize, 2220 * s, 10 * s, 175 * s, 175 * s);
    {
        const TwRect d = tw(fraDisplay);
        setTw(imgDisplay, 0, 0, d.Width, d.Height);
    }
    if (lblPassword)
        setTw(lblPassword, 0, 0, m_width, m_height);
    setTw(lblResize[0], 2520 * s, 0, 204 * s, 228 * s);
    setTw(lblResize[1], 0, 0, 204 * s, 250 * s);
    setTw(lblResize[2], 0, 0, 204 * s, 230 * s);
    setTw(lblResize[3], 0, 740 * s, 204 * s, 250 * s);
    setTw(lblResize[4], 0, 0, 150 * s, 150 * s);
    setTw(lblResize[5], 0, 0, 150 * s, 150 * s);
    setTw(lblEdit, 1380 * s, p.Top + 10 * s, 1210 * s, 190 * s);
    {
        const TwRect d = tw(fraDisplay);
        const TwRect i = tw(imgDisplay);
        setTw(lblDisplay, i.Left, i.Top, d.Width, d.Height);
    }
    setTw(lblTitle, 245 * s, 25 * s, 1880 * s, 156 * s);
    setTw(lblResizeh[0], 2620 * s, 0, 60 * s, 2100 * s);
    setTw(lblResizeh[1], 0, 0, 60 * s, 2100 * s);
    setTw(lblResizev[0], 0, 1920 * s, 2660 * s, 100 * s);
    setTw(lblResizev[1], 0, 0, 2660 * s, 20 * s);
    {
        const TwRect d = tw(fraDisplay);
        const TwRect i = tw(imgDisplay);
        if (txtText)
            setTw(txtText, i.Left, i.Top, d.Width, d.Height);
        const TwRect t = tw(lblTitle);
        if (txtTitle)
            setTw(txtTitle, t.Left, t.Top, t.Width, t.Height);
    }
    (void)scaled;

    auto scaleFont = [&](QWidget* w, double designPt) {
        QFont f = w->font();
        f.setPointSizeF(designPt * s);
        w->setFont(f);
    };
    scaleFont(lblEdit, 6);
    scaleFont(lblTitle, 6.6);
    if (txtTitle) {
        QFont f = txtTitle->font();
        f.setPointSizeF(lblTitle->font().pointSizeF());
        txtTitle->setFont(f);
    }

    const int lineWidth = int(std::nearbyint(1 * s));
    setTwLine(linToolBar, 0, 0 * s, 2630 * s, 0 * s, lineWidth);
    setTwLine(linTitleBar, 0, 200 * s, 2630 * s, 200 * s, lineWidth);

    fraDisplay->show();
    fraText->hide();

    const qint32 templateBack = templateWindow()->BackColor();
    setControlBack(fraText, templateBack);
    setControlBack(fraDisplay, templateBack);
    setControlBack(txtText, templateBack);

    setHeight(2010 * s);
    setWidth(2660 * s);
}

// ---------------------------------------------------------------- geometry

void frmNote::setTw(QWidget* control, double left, double top, double width, double height)
{
    m_tw[control] = TwRect{left, top, width, height};
    place(control);
}

void frmNote::place(QWidget* control)
{
    const TwRect r = m_tw.value(control);
    control->setGeometry(pf::Twips::toPx(r.Left), pf::Twips::toPx(r.Top),
                         std::max(0, pf::Twips::toPx(r.Width)),
                         std::max(0, pf::Twips::toPx(r.Height)));
}

void frmNote::setTwLine(QFrame* lineCtl, double x1, double y1, double x2, double y2, int width)
{
    m_lines[lineCtl] = TwLine{x1, y1, x2, y2, width};
    const int px1 = pf::Twips::toPx(std::min(x1, x2));
    const int px2 = pf::Twips::toPx(std::max(x1, x2));
    const int py = pf::Twips::toPx(y1);
    lineCtl->setGeometry(px1, py, std::max(1, px2 - px1), std::max(1, width));
    lineCtl->setAutoFillBackground(true);
    QPalette pal = lineCtl->palette();
    pal.setColor(QPalette::Window, pf::Color::toQColor(m_lineColor.value(lineCtl, 0)));
    lineCtl->setPalette(pal);
}

const TwRect& frmNote::tw(const QWidget* control) const
{
    static const TwRect none;
    auto it = m_tw.constFind(control);
    return it == m_tw.cend() ? none : *it;
}

const TwLine& frmNote::line(const QWidget* lineCtl) const
{
    static const TwLine none;
    auto it = m_lines.constFind(lineCtl);
    return it == m_lines.cend() ? none : *it;
}

double frmNote::Left() const
{
    return pf::Twips::fromPx(x());
}
double frmNote::Top() const
{
    return pf::Twips::fromPx(y());
}

void frmNote::keepMinimumSize()
{
    if (!ThisNoteProps)
        return;
    // The window manager keeps this minimum while it sizes the window.
    const double minHeight =
        ThisNoteProps->FrmScrolledOn == vbTrue ? RolledHeight : RolledHeight + MinHeightMargin;
    setMinimumSize(pf::Twips::toPx(MinWidth), pf::Twips::toPx(minHeight));
}

void frmNote::applyWindowSize()
{
    m_settingSize = true;
    keepMinimumSize();
    resize(std::max(1, pf::Twips::toPx(m_width)), std::max(1, pf::Twips::toPx(m_height)));
    m_settingSize = false;
}

void frmNote::setWidth(double twips)
{
    m_width = saneTwips(twips, 0, kMaxTwips, MinWidth);
    applyWindowSize();
    Form_Resize();
}

void frmNote::setHeight(double twips)
{
    m_height = saneTwips(twips, 0, kMaxTwips, RolledHeight + MinHeightMargin);
    applyWindowSize();
    Form_Resize();
}

void frmNote::setLeft(double twips)
{
    move(pf::Twips::toPx(saneTwips(twips, -kMaxTwips, kMaxTwips, 0)), y());
}

void frmNote::setTop(double twips)
{
    move(x(), pf::Twips::toPx(saneTwips(twips, -kMaxTwips, kMaxTwips, 0)));
}

void frmNote::Move(double left, double top, double width, double height)
{
    move(pf::Twips::toPx(saneTwips(left, -kMaxTwips, kMaxTwips, 0)),
         pf::Twips::toPx(saneTwips(top, -kMaxTwips, kMaxTwips, 0)));
    m_width = saneTwips(width, 0, kMaxTwips, MinWidth);
    m_height = saneTwips(height, 0, kMaxTwips, RolledHeight + MinHeightMargin);
    applyWindowSize();
    Form_Resize();
}

void frmNote::resizeEvent(QResizeEvent* event)
{
    pf::Form::resizeEvent(event);
    if (m_settingSize)
        return;
    // A size the window system gave (the user sizing it): take it over.
    bool changed = false;
    if (width() != pf::Twips::toPx(m_width)) {
        m_width = pf::Twips::fromPx(width());
        changed = true;
    }
    if (height() != pf::Twips::toPx(m_height)) {
        m_height = pf::Twips::fromPx(height());
        changed = true;
    }
    if (changed)
        Form_Resize();
    if (changed && m_drag.systemDrag() == pf::WindowDrag::Resize && ThisNoteProps) {
        ThisNoteProps->FrmHeight = float(m_height);
        ThisNoteProps->FrmWidth = float(m_width);
        ThisNoteProps->SaveTag = 1;
    }
}

void frmNote::moveEvent(QMoveEvent* event)
{
    pf::Form::moveEvent(event);
    // Sizing from a left or top handle moves the window too, but keeps the stored place.
    if (m_drag.systemDrag() == pf::WindowDrag::Move && ThisNoteProps) {
        ThisNoteProps->FrmTop = float(Top());
        ThisNoteProps->FrmLeft = float(Left());
        ThisNoteProps->SaveTag = 1;
    }
}

// ---------------------------------------------------------------- colours

void frmNote::setControlBack(QWidget* control, qint32 color)
{
    if (!control) // not made yet: it takes its look when it is
        return;
    m_back[control] = color;
    pf::Color::paintBack(control, color);
    // A text box shows its text on the viewport, which keeps its own palette.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        pf::Color::paintBack(edit->viewport(), color);
    if (control == this)
        m_backColor = color;
}

void frmNote::setBackColor(qint32 color)
{
    setControlBack(this, color);
}

void frmNote::setControlFore(QWidget* control, qint32 color)
{
    if (!control)
        return;
    m_fore[control] = color;
    pf::Color::paintFore(control, color);
    if (control == this)
        m_foreColor = color;
}

void frmNote::setLineColor(QFrame* lineCtl, qint32 color)
{
    m_lineColor[lineCtl] = color;
    const TwLine l = line(lineCtl);
    setTwLine(lineCtl, l.X1, l.Y1, l.X2, l.Y2, l.BorderWidth);
}

void frmNote::ShowData(const QString& data)
{
    // The label shows plain text, so every "&" shows as typed without doubling.
    lblDisplay->setText(toEditor(data));
    setDataText(data);
}

qint32 frmNote::backColorOf(const QWidget* control) const
{
    return m_back.value(control, 0);
}

qint32 frmNote::lineColorOf(const QWidget* lineCtl) const
{
    return m_lineColor.value(lineCtl, 0);
}

// ---------------------------------------------------------------- pictures

QString frmNote::pictureOf(const QLabel* image)
{
    return image ? image->property(kPicture).toString() : QString();
}

void frmNote::LoadPicture(QLabel* image, const QString& fileName)
{
    if (!image)
        return;
    const QPixmap none;
    const QPixmap& pm = fileName.isEmpty() ? none : programPicture(fileName);
    if (!pm.isNull())
        image->setPixmap(pm);
    else
        image->clear(); // a missing picture shows nothing
    image->setProperty(kPicture, fileName);
}

bool frmNote::LoadPictureFile(QLabel* image, const QString& path)
{
    if (!image)
        return false;
    QPixmap pm;
    const bool ok = !path.isEmpty() && pm.load(path);
    if (ok)
        image->setPixmap(pm);
    else
        image->clear();
    image->setProperty(kPicture, ok ? path : QString());
    return ok;
}

// ---------------------------------------------------------------- layout

void frmNote::Form_Resize()
{
    if (!ThisNoteProps)
        return; // the template window is never laid out
    ++m_resizeDepth;
    double W = m_width;
    double H = m_height;
    if (W < MinWidth) {
        setWidth(MinWidth);
        W = MinWidth;
    }
    if (H < RolledHeight + MinHeightMargin && ThisNoteProps->FrmScrolledOn != vbTrue) {
        setHeight(RolledHeight + MinHeightMargin);
        H = RolledHeight + MinHeightMargin;
    }
    if (IsLocked != vbTrue)
        ScaleNote(H, W, ThisNoteProps->ToolBarOn == vbTrue ? ToolBarOnReserve : ToolBarOffReserve);
    --m_resizeDepth;
}

QString frmNote::shownTitle() const
{
    if (!ThisNoteProps)
        return QString();
    return ThisNoteProps->TitleBarTitle.isEmpty() ? ThisNoteProps->TempTitle
                                                  : ThisNoteProps->TitleBarTitle;
}

void frmNote::ScaleNote(double H, double W, double reserve)
{
    clsNoteProps& props = *ThisNoteProps;
    const bool toolBarOn = props.ToolBarOn == vbTrue;
    auto setR = [this](QWidget* c, auto change) {
        if (!c) // not made yet
            return;
        TwRect r = tw(c);
        change(r);
        m_tw[c] = r;
        place(c);
    };

    // 1. Date label.
    setR(lblEdit, [&](TwRect& r) {
        r.Width = (EditLabelReserve + IconFitMargin < W) ? W - EditLabelReserve : 0;
    });
    // 2. Edge handles.
    setR(lblResizeh[0], [&](TwRect& r) {
        r.Height = H - HandleInset;
        r.Left = W - r.Width;
    });
    setR(lblResizeh[1], [&](TwRect& r) { r.Height = H - HandleInset; });
    setR(lblResizev[0], [&](TwRect& r) {
        r.Width = W - HandleInset;
        r.Top = H - r.Height;
    });
    setR(lblResizev[1], [&](TwRect& r) { r.Width = W - HandleInset; });
    // 3. Corner handles.
    auto at = [&](QWidget* c, double left, double top) {
        setR(c, [&](TwRect& r) {
            r.Left = left;
            r.Top = top;
        });
    };
    at(lblResize[0], W - CornerGripOffset, 0);
    at(lblResize[1], W - CornerGripOffset, H - ToolBarOffset);
    at(lblResize[2], 0, 0);
    at(lblResize[3], 0, H - ToolBarOffset);
    at(lblResize[4], 0, 0);
    at(lblResize[5], W - TopRightGripOffset, 0);
    // 4. Toolbar width.
    setR(fraButtons, [&](TwRect& r) { r.Width = W - ToolBarRightMargin; });
    // 5. Toolbar visibility and place.
    if (H - ToolBarOffset > tw(fraTitleBar).Height) {
        if (toolBarOn) {
            fraButtons->show();
            for (QLabel* b : {imgHelp, imgEmail, imgSend, imgSettings, imgAlarm, imgPassword}) {
                const TwRect r = tw(b);
                b->setVisible(r.Left + r.Width + IconFitMargin <= W);
            }
        } else {
            fraButtons->hide();
        }
        setR(fraButtons, [&](TwRect& r) { r.Top = H - ToolBarOffset; });
    } else {
        fraButtons->hide();
        setR(fraButtons, [&](TwRect& r) { r.Top = 0; });
    }
    // 6. Widths.
    setR(fraTitleBar, [&](TwRect& r) { r.Width = W; });
    setR(fraDisplay, [&](TwRect& r) { r.Width = W - DisplayRightMargin; });
    const double displayWidth = tw(fraDisplay).Width;
    for (QWidget* c : std::initializer_list<QWidget*>{lblDisplay, imgDisplay, fraText, txtText})
        setR(c, [&](TwRect& r) { r.Width = displayWidth; });
    // 7. Text and edit areas.
    const double t = reserve + (toolBarOn ? 0 : NoToolBarMargin);
    const double areaHeight = H > t ? H - reserve : 0;
    if (H > t) {
        if (IsEditing == vbTrue)
            fraText->show();
        else
            fraDisplay->show();
    } else {
        fraDisplay->hide();
    }
    for (QWidget* c :
         std::initializer_list<QWidget*>{fraDisplay, lblDisplay, imgDisplay, fraText, txtText})
        setR(c, [&](TwRect& r) { r.Height = areaHeight; });
    // 8. Locked panel.
    setR(fraPassword, [&](TwRect& r) {
        r.Height = H;
        r.Width = W;
    });
    setR(lblPassword, [&](TwRect& r) {
        r.Height = H;
        r.Width = W;
    });
    // 9. Title-bar buttons.
    setR(imgExit, [&](TwRect& r) { r.Left = W - ExitOffset; });
    setR(imgMinimize, [&](TwRect& r) { r.Left = W - MinimizeOffset; });
    // 10. Title.
    if (W > TitleReserve) {
        lblTitle->show();
        setR(lblTitle, [&](TwRect& r) { r.Width = W - TitleReserve; });
        setR(txtTitle, [&](TwRect& r) { r.Width = W - TitleReserve; });
        if (m_titleEditing)
            lblTitle->hide();
        lblTitle->setText(ShortenString(shownTitle(), float(W - TitleReserve),
                                        lblTitle->font().family(),
                                        float(lblTitle->font().pointSizeF())));
    } else {
        lblTitle->hide();
        setR(lblTitle, [&](TwRect& r) { r.Width = 0; });
        setR(txtTitle, [&](TwRect& r) { r.Width = 0; });
    }
    // 11. Lines.
    for (QFrame* l : {linTitleBar, linToolBar}) {
        const TwLine ln = line(l);
        setTwLine(l, ln.X1, ln.Y1, W, ln.Y2, ln.BorderWidth);
    }
    // 12. Record the size while the window is shown.
    if (isVisible()) {
        props.FrmHeight = float(m_height);
        props.FrmWidth = float(m_width);
    }
}

void frmNote::RemoveToolBar()
{
    fraButtons->hide();
    setHeight(m_height - tw(fraButtons).Height - ToolBarGap);
}

void frmNote::ToggleToolBar()
{
    if (!ThisNoteProps)
        return;
    if (ThisNoteProps->ToolBarOn != vbTrue) {
        fraButtons->show();
        ThisNoteProps->ToolBarOn = vbTrue;
        setHeight(tw(fraButtons).Height + m_height + ToolBarGap);
    } else {
        fraButtons->hide();
        ThisNoteProps->ToolBarOn = vbFalse;
        setHeight(m_height - tw(fraButtons).Height - ToolBarGap);
    }
    ThisNoteProps->SaveTag = 1;
}

// ---------------------------------------------------------------- text fitting

double frmNote::measureTw(const QString& text) const
{
    const QFontMetricsF fm(lblTest->font(), lblTest);
    return fm.horizontalAdvance(text) * pf::Twips::perPixel();
}

QString frmNote::ShortenString(const QString& text, float maxWidth, const QString& fontName,
                               float fontSize)
{
    return fitTitle(text, maxWidth, fontName, fontSize, modTextFit::Keep::Start);
}

QString frmNote::ShortenPath(const QString& text, float maxWidth, const QString& fontName,
                             float fontSize)
{
    return fitTitle(text, maxWidth, fontName, fontSize, modTextFit::Keep::End);
}

QString frmNote::fitTitle(const QString& text, float maxWidth, const QString& fontName,
                          float fontSize, modTextFit::Keep keep)
{
    QFont f = lblTest->font();
    f.setFamily(fontName);
    f.setPointSizeF(saneFontSize(fontSize));
    lblTest->setFont(f);
    const QString fitted =
        modTextFit::Fit(text, maxWidth, keep, [this](const QString& s) { return measureTw(s); });
    lblTest->setText(fitted);
    return fitted;
}

// ---------------------------------------------------------------- toolbar pictures

void frmNote::SetToolbarPictures()
{
    if (!ThisNoteProps)
        return;
    if (ThisNoteProps->PwdOn == vbTrue)
        LoadPicture(imgPassword, QStringLiteral("passworddownsmall.gif"));
    if (ThisNoteProps->AlarmOn == vbTrue)
        LoadPicture(imgAlarm, QStringLiteral("alarmdownsmall.gif"));
}

// ---------------------------------------------------------------- alarm and flashing

void frmNote::AlarmSet(qint32& seconds)
{
    seconds = qint32(std::clamp<qint64>(qint64(seconds) * 1000, 0, 86400000));
    if (!ThisNoteProps)
        return;
    if (ThisNoteProps->AlarmOn == vbTrue && AlarmTimerOn != vbTrue) {
        TimerId = nextTimerId(this);
        QObject* self = this;
        pf::SetTimer(this, TimerId, seconds,
                     [self](int id) { modAlarm::AlarmTimerProc(self, id); });
        AlarmTimerOn = vbTrue;
    } else if (AlarmTimerOn == vbTrue) {
        pf::KillTimer(this, TimerId);
        TimerId = 0;
        AlarmTimerOn = vbFalse;
    }
}

void frmNote::AlarmCont()
{
    if (!ThisNoteProps)
        return;
    clsNoteProps& props = *ThisNoteProps;
    qint32 seconds = 0;
    VBBool valid = vbFalse;
    modAlarm::GetAlarmDelay(seconds, valid, props);
    if (valid == vbTrue) {
        props.AlarmOn = vbFalse;
        modForms::UpdateNoteAlarm(props, this);
        props.AlarmOn = vbTrue;
        modForms::UpdateNoteAlarm(props, this);
        return;
    }
    props.AlarmOn = vbFalse;
    modForms::UpdateNoteAlarm(props, this);
    LoadPicture(imgAlarm, QStringLiteral("alarmupsmall.gif"));
    if (props.FlashOn == vbTrue)
        StartFlashing();
    if (props.SoundFileOn == vbTrue)
        PlayAlarmSound();
}

void frmNote::StartFlashing()
{
    FlashBackColor = m_backColor;
    IsFlashing = vbFalse;
    FlashNormal = vbTrue;
    flash();
}

void frmNote::setFlashColors(qint32 color)
{
    for (QWidget* w : std::initializer_list<QWidget*>{this, fraButtons, fraTitleBar, fraDisplay,
                                                      fraPassword, fraText, txtText})
        setControlBack(w, color);
}

void frmNote::flash()
{
    if (!ThisNoteProps)
        return;
    if (ThisNoteProps->OnTopOn != vbTrue) {
        modForms::SetOnTop(vbTrue, this);
        modForms::SetOnTop(vbFalse, this);
    }
    // A system colour has no inverse of its own: invert the colour it stands for.
    const qint32 base = pf::Color::isSystem(FlashBackColor)
                            ? pf::Color::fromQColor(pf::Color::toQColor(FlashBackColor))
                            : FlashBackColor;
    const qint32 inverse = pf::Color::inverse(base);
    if (IsFlashing != vbTrue) {
        TimerId = nextTimerId(this);
        QObject* self = this;
        pf::SetTimer(this, TimerId, 2000, [self](int id) { modAlarm::FlashTimerProc(self, id); });
        IsFlashing = vbTrue;
    }
    if (FlashNormal == vbTrue) {
        setFlashColors(inverse);
        FlashNormal = vbFalse;
    } else {
        setFlashColors(FlashBackColor);
        FlashNormal = vbTrue;
    }
}

void frmNote::StopFlashing()
{
    pf::KillTimer(this, TimerId);
    IsFlashing = vbFalse;
    setFlashColors(FlashBackColor);
}

void frmNote::StopFlashingIfOn()
{
    if (IsFlashing == vbTrue)
        StopFlashing();
}

void frmNote::PlayAlarmSound()
{
    if (ThisNoteProps)
        pf::Sound::playOnce(ThisNoteProps->SoundFile);
}

// ---------------------------------------------------------------- roll-up

void frmNote::lblTitle_DblClick()
{
    if (!ThisNoteProps)
        return;
    clsNoteProps& props = *ThisNoteProps;
    QWidget* handles[] = {lblResize[1], lblResize[3],  lblResize[4],
                          lblResize[5], lblResizev[0], lblResizev[1]};
    if (props.FrmScrolledOn != vbTrue) {
        props.FrmHeightBefore = float(m_height);
        props.FrmScrolledOn = vbTrue;
        setHeight(RolledHeight);
        for (QWidget* h : handles)
            h->hide();
    } else {
        props.FrmScrolledOn = vbFalse;
        setHeight(props.FrmHeightBefore);
        for (QWidget* h : handles)
            h->show();
    }
    props.SaveTag = 1;
    SaveThisNote();
}

void frmNote::mnuScrolled_Click()
{
    MenuShown = vbFalse;
    if (!ThisNoteProps)
        return;
    ensureMenus();
    ThisNoteProps->FrmScrolledOn = toVB(mnuScrolled->isChecked());
    lblTitle_DblClick();
}

void frmNote::ScrollForm()
{
    setHeight(RolledHeight);
    for (QWidget* h : std::initializer_list<QWidget*>{lblResize[1], lblResize[3], lblResize[4],
                                                      lblResize[5], lblResizev[0], lblResizev[1]})
        h->hide();
}

// ---------------------------------------------------------------- moving and sizing

void frmNote::lblTitle_MouseDown(int Button, int, float, float)
{
    LeaveEditMode();
    if (Button != 1)
        return;
    DragNote(Button);
}

void frmNote::DragNote(int)
{
    setCursor(cursorFromFile(QStringLiteral("handbefore.ico"), Qt::OpenHandCursor));
    lblTitle->setCursor(cursorFromFile(QStringLiteral("handafter.ico"), Qt::ClosedHandCursor));
    m_drag.press(m_lastPressGlobal);
    m_dragStartPos = pos();
    // A click without moving stores the unchanged place and marks the Jotling.
    if (ThisNoteProps) {
        ThisNoteProps->FrmTop = float(Top());
        ThisNoteProps->FrmLeft = float(Left());
        ThisNoteProps->SaveTag = 1;
    }
}

void frmNote::pressHandle(int hitTest)
{
    m_drag.press(m_lastPressGlobal, edgesOf(hitTest));
    m_dragStartPos = pos();
    m_dragStartWidthTw = m_width;
    m_dragStartHeightTw = m_height;
}

void frmNote::followDrag(pf::WindowDrag::Kind kind, Qt::Edges edges, const QPoint& delta)
{
    if (kind == pf::WindowDrag::Move) {
        move(m_dragStartPos + delta);
        return;
    }
    // Sizes stay in twips, so a drag back to the start gives the exact size again.
    const double minW = MinWidth;
    const double minH = ThisNoteProps && ThisNoteProps->FrmScrolledOn == vbTrue
                            ? RolledHeight
                            : RolledHeight + MinHeightMargin;
    double w = m_dragStartWidthTw, h = m_dragStartHeightTw;
    QPoint place = m_dragStartPos;
    if (edges & Qt::RightEdge)
        w += pf::Twips::fromPx(delta.x());
    if (edges & Qt::BottomEdge)
        h += pf::Twips::fromPx(delta.y());
    // A left or top edge moves while the opposite edge stays.
    if (edges & Qt::LeftEdge) {
        w = std::max(minW, w - pf::Twips::fromPx(delta.x()));
        place.rx() += pf::Twips::toPx(m_dragStartWidthTw) - pf::Twips::toPx(w);
    }
    if (edges & Qt::TopEdge) {
        h = std::max(minH, h - pf::Twips::fromPx(delta.y()));
        place.ry() += pf::Twips::toPx(m_dragStartHeightTw) - pf::Twips::toPx(h);
    }
    Move(pf::Twips::fromPx(place.x()), pf::Twips::fromPx(place.y()), w, h);
}

void frmNote::endDrag(pf::WindowDrag::Kind kind)
{
    if (!ThisNoteProps)
        return;
    if (kind == pf::WindowDrag::Move) {
        ThisNoteProps->FrmTop = float(Top());
        ThisNoteProps->FrmLeft = float(Left());
    } else {
        ThisNoteProps->FrmHeight = float(m_height);
        ThisNoteProps->FrmWidth = float(m_width);
    }
    ThisNoteProps->SaveTag = 1;
}

void frmNote::lblResize_MouseMove(int Index, int Button, int, float, float)
{
    if (Index < 0 || Index > 5)
        return;
    lblResize[Index]->setCursor((Index == 0 || Index == 1 || Index == 4) ? Qt::SizeFDiagCursor
                                                                         : Qt::SizeBDiagCursor);
    // With the left button held after a press on the handle, m_drag sizes the window.
    Q_UNUSED(Button);
}

void frmNote::lblResizeh_MouseMove(int Index, int Button, int, float, float)
{
    if (Index < 0 || Index > 1)
        return;
    lblResizeh[Index]->setCursor(Qt::SizeHorCursor);
    Q_UNUSED(Button);
}

void frmNote::lblResizev_MouseMove(int Index, int Button, int, float, float)
{
    if (Index < 0 || Index > 1)
        return;
    lblResizev[Index]->setCursor(Qt::SizeVerCursor);
    Q_UNUSED(Button);
}

void frmNote::mouseMoveEvent(QMouseEvent* event)
{
    pf::Form::mouseMoveEvent(event);
    // The bare window: back to the arrow, and the title-bar buttons released.
    unsetCursor();
    LoadPicture(imgExit, QStringLiteral("closeup.gif"));
    LoadPicture(imgMinimize, QStringLiteral("minimizeup.gif"));
}

void frmNote::mouseReleaseEvent(QMouseEvent* event)
{
    pf::Form::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- edit mode

bool frmNote::isReadOnly() const
{
    return ThisNoteProps && ThisNoteProps->PwdOn == vbTrue &&
           ThisNoteProps->PwdReadonlyOn == vbTrue;
}

bool frmNote::AskPassword(const QString& prompt)
{
    if (!ThisNoteProps)
        return false;
    const NotePropsPtr props = ThisNoteProps;
    QPointer<frmEnterPwd> f = frmEnterPwd::instance();
    f->Initialize(prompt);
    f->ShowModal();
    // A prompt closed from elsewhere (the program ending) is a refusal.
    const bool ok = f && f->passOn(props->Pwd);
    frmEnterPwd::unloadInstance();
    return ok;
}

QString frmNote::unlockPrompt()
{
    frmEnterPwd* f = frmEnterPwd::instance();
    const QFont descFont = f->lblDesc->font();
    const double width = pf::Twips::fromPx(f->lblDesc->width()) - 30;
    return QLatin1Char('\'') +
           ShortenString(lblTitle->text(), float(width), descFont.family(),
                         float(descFont.pointSizeF())) +
           QLatin1Char('\'');
}

void frmNote::setDataText(const QString& data)
{
    m_editorData = data;
    m_editorPlain = toEditor(data);
    if (txtText)
        txtText->setPlainText(m_editorPlain);
}

QString frmNote::editorTextAsData() const
{
    if (!txtText)
        return m_editorData;
    // The raw text keeps no-break spaces, which the plain text turns into blanks.
    QString plain = txtText->document()->toRawText();
    plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
    if (plain == m_editorPlain)
        return m_editorData;
    QString data = plain;
    data.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return data;
}

void frmNote::lblDisplay_MouseDown(int Button, int, float, float)
{
    StopFlashingIfOn();
    MenuShown = vbFalse;
    if (Button != 1) {
        ensureMenus();
        mnuPaste->setEnabled(!isReadOnly());
        pf::PopupMenu::popup(mnuPopup, QCursor::pos());
        return;
    }
    if (isReadOnly()) {
        QPointer<frmNote> self(this);
        const bool ok = AskPassword(kReadOnlyPrompt);
        if (!self)
            return;
        if (!ok) {
            pf::MsgBox::show(QStringLiteral("Editing failed."), pf::MsgBox::OKOnly,
                             QStringLiteral("Editing failed"));
            return;
        }
    }
    EnterEditMode();
}

void frmNote::imgDisplay_MouseDown(int, int, float, float)
{
    LeaveEditMode();
}

void frmNote::lblEdit_Click()
{
    LeaveEditMode();
}

void frmNote::txtText_Click()
{
    MenuShown = vbFalse;
    StopFlashingIfOn();
}

void frmNote::EnterEditMode()
{
    if (!ThisNoteProps)
        return;
    setDataText(ThisNoteProps->Data);
    editBox();
    fraDisplay->hide();
    fraText->show();
    lblEdit->setText(QStringLiteral("Editing ..."));
    txtText->setFocus(Qt::MouseFocusReason);
    QTextCursor c = txtText->textCursor();
    c.movePosition(QTextCursor::End);
    txtText->setTextCursor(c);
    IsEditing = vbTrue;
}

void frmNote::LeaveEditMode()
{
    MenuShown = vbFalse;
    const bool wasEditing = IsEditing == vbTrue;
    fraText->hide();
    // Hiding the box commits through its lost focus; without the focus, commit here.
    if (wasEditing && IsEditing == vbTrue && IsLocked != vbTrue)
        txtText_LostFocus();
    StopFlashingIfOn();
}

void frmNote::txtText_LostFocus()
{
    if (!ThisNoteProps)
        return;
    clsNoteProps& props = *ThisNoteProps;
    if (IsLocked != vbTrue) {
        const QString data = editorTextAsData();
        lblDisplay->setText(toEditor(data));
        fraDisplay->show();
        fraText->hide();
        lblEdit->setText(props.DateCreated);
        props.Data = data;
        m_editorData = data;
        m_editorPlain = toEditor(data);
        IsEditing = vbFalse;
    }
    props.SaveTag = 1;
}

void frmNote::ThisFormLostFocus()
{
    txtText_LostFocus();
    MenuShown = vbFalse;
}

// ---------------------------------------------------------------- title editing

void frmNote::SetFocusToTitleBar()
{
    // The new title is typed here, not in the window that made the Jotling.
    pf::WindowSystem::raiseWindow(this);
    mnuTitle_Click();
}

void frmNote::mnuTitle_Click()
{
    MenuShown = vbFalse;
    if (!ThisNoteProps)
        return;
    if (isReadOnly()) {
        QPointer<frmNote> self(this);
        const bool ok = AskPassword(unlockPrompt());
        if (!self)
            return;
        if (!ok) {
            pf::MsgBox::show(QStringLiteral("Invalid password.  Access to note failed."),
                             pf::MsgBox::OKOnly, QStringLiteral("Access failed"));
            return;
        }
    }
    titleEditor()->setText(shownTitle());
    txtTitle->setCursorPosition(int(txtTitle->text().size()));
    m_titleEditing = true;
    lblTitle->hide();
    txtTitle->show();
    txtTitle->raise();
    txtTitle->setFocus(Qt::OtherFocusReason);
    txtTitle_GotFocus();
}

void frmNote::txtTitle_GotFocus()
{
    titleEditor()->setText(shownTitle());
    txtTitle->setSelection(0, int(txtTitle->text().size()));
}

void frmNote::txtTitle_KeyPress(qint16& KeyAscii)
{
    if (KeyAscii != 13)
        return;
    KeyAscii = 0;
    titleEditor()->hide();
    if (m_titleEditing)
        txtTitle_LostFocus();
}

void frmNote::txtTitle_LostFocus()
{
    if (!m_titleEditing || !ThisNoteProps)
        return;
    m_titleEditing = false;
    clsNoteProps& props = *ThisNoteProps;
    if (titleEditor()->text().trimmed().isEmpty()) {
        if (isVisible()) {
            QPointer<frmNote> self(this);
            pf::MsgBox::show(QStringLiteral("You cannot have a zero-length title."),
                             pf::MsgBox::OKOnly | pf::MsgBox::Critical, QStringLiteral("Error"));
            if (self)
                mnuTitle_Click();
            return;
        }
        txtTitle->setText(shownTitle());
    }
    const QString typed = txtTitle->text();
    lblTitle->setText(ShortenString(typed, float(tw(lblTitle).Width), lblTitle->font().family(),
                                    float(lblTitle->font().pointSizeF())));
    props.TitleBarTitle = typed;
    Form_Resize();
    txtTitle->hide();
    lblTitle->show();
    props.SaveTag = 1;
}

// ---------------------------------------------------------------- saving and teardown

void frmNote::SaveThisNote()
{
    if (!ThisNoteProps || ThisNoteProps->SaveTag != 1)
        return;
    // A Jotling whose record could not be written stays marked for the next save.
    if (modFileIO::SaveNoteRecord(ThisNoteProps, true))
        ThisNoteProps->SaveTag = 0;
}

void frmNote::Destroy()
{
    if (IsHooked == vbTrue)
        modForms::UnhookWindow(this, lpPrevWndProc);
    if (IsFlashing == vbTrue)
        StopFlashing();
    if (ThisNoteProps && ThisNoteProps->AlarmOn == vbTrue) {
        ThisNoteProps->AlarmOn = vbFalse;
        qint32 zero = 0;
        AlarmSet(zero);
        ThisNoteProps->AlarmOn = vbTrue;
    }
    // No timer of this window may outlive it, whichever one ran last.
    if (AlarmTimerOn == vbTrue) {
        pf::KillTimer(this, TimerId);
        AlarmTimerOn = vbFalse;
    }
}

void frmNote::Form_Unload()
{
    Destroy();
}

void frmNote::RemoveNote()
{
    fraText->hide();
    if (IsEditing == vbTrue && IsLocked != vbTrue)
        txtText_LostFocus();
    hide();
    Destroy();
    if (ThisNoteProps)
        modFileIO::SaveNoteRecord(*ThisNoteProps, false);
    Unload();
}

void frmNote::mnuNoteStack0_Click()
{
    LeaveEditMode();
    NotePropsPtr props = ThisNoteProps;
    if (!props)
        return;
    // Taken out here and written there in one rewrite of the data file.
    modFileIO::SaveBatch move;
    RemoveNote();
    modCreateNote::CreateNote(props, vbTrue, modCreateNote::MovedNote);
}

void frmNote::ToTheNoteStack()
{
    mnuNoteStack0_Click();
}

void frmNote::lockform()
{
    ShowLockedPanel(true);
}

void frmNote::ShowLockedPanel(bool show)
{
    QWidget* handles[] = {lblResize[1],  lblResize[3],  lblResize[4],  lblResize[5],
                          lblResizeh[0], lblResizeh[1], lblResizev[0], lblResizev[1]};
    if (show) {
        IsLocked = vbTrue;
        fraButtons->hide();
        fraDisplay->hide();
        for (QWidget* h : handles)
            h->hide();
        imgExit->hide();
        imgMinimize->hide();
        lockedPanel()->show();
        fraPassword->raise();
    } else {
        IsLocked = vbFalse;
        if (fraPassword)
            fraPassword->hide();
        fraDisplay->show();
        for (QWidget* h : handles)
            h->show();
        imgExit->show();
        imgMinimize->show();
        if (ThisNoteProps && ThisNoteProps->ToolBarOn == vbTrue)
            fraButtons->show();
        if (fraPassword)
            fraPassword->lower();
        fraButtons->raise();
    }
}

void frmNote::lblPassword_Click()
{
    StopFlashingIfOn();
    MenuShown = vbFalse;
    QPointer<frmNote> self(this);
    const bool ok = AskPassword(unlockPrompt());
    if (!self)
        return;
    if (!ok) {
        pf::MsgBox::show(QStringLiteral("Invalid password.  Access to note failed."),
                         pf::MsgBox::OKOnly, QStringLiteral("Access failed"));
        return;
    }
    ShowLockedPanel(false);
}

// ---------------------------------------------------------------- buttons and menus

void frmNote::fraButtons_Click()
{
    LeaveEditMode();
}
void frmNote::fraTitleBar_Click()
{
    LeaveEditMode();
}

void frmNote::imgMenu_MouseUp(int, int, float, float)
{
    StopFlashingIfOn();
    fraText->hide();
    if (IsEditing == vbTrue && IsLocked != vbTrue)
        txtText_LostFocus();
    if (MenuShown == vbTrue) {
        MenuShown = vbFalse;
        return;
    }
    if (!ThisNoteProps)
        return;
    const clsNoteProps& p = *ThisNoteProps;
    const bool locked = IsLocked == vbTrue;
    ensureMenus();
    for (QAction* a :
         {mnuTitle, mnuSettings, mnuSend, mnuNoteStack1, mnuHelp, mnuEmail, mnuDelete, mnuPrint1})
        a->setEnabled(!locked);
    if (!locked) {
        mnuPassword->setEnabled(true);
        mnuPassword->setChecked(p.PwdOn == vbTrue);
        mnuAlarm->setEnabled(true);
        mnuAlarm->setChecked(p.AlarmOn == vbTrue);
        mnuToolBarOn->setEnabled(true);
        mnuToolBarOn->setChecked(p.ToolBarOn == vbTrue);
        mnuOnTop->setEnabled(true);
        mnuOnTop->setChecked(p.OnTopOn == vbTrue);
        mnuLocked->setEnabled(p.PwdOn == vbTrue);
        if (p.PwdOn == vbTrue)
            mnuLocked->setChecked(false);
    } else {
        mnuPassword->setEnabled(false);
        mnuAlarm->setEnabled(false);
        mnuToolBarOn->setEnabled(false);
        mnuOnTop->setEnabled(p.OnTopOn == vbTrue);
        mnuLocked->setChecked(true);
    }
    mnuScrolled->setChecked(p.FrmScrolledOn == vbTrue);
    const int y = pf::Twips::toPx(locked ? MenuDropOffset : tw(imgMenu).Top + MenuDropOffset);
    QPointer<frmNote> self(this);
    QAction* chosen = pf::PopupMenu::exec(mnuPopupIco, mapToGlobal(QPoint(0, y)));
    if (self && !chosen)
        MenuShown = vbTrue;
}

void frmNote::mnuToolBarOn_Click()
{
    MenuShown = vbFalse;
    if (!ThisNoteProps)
        return;
    // The mark is the state shown; the switch goes to the other one.
    ensureMenus();
    ThisNoteProps->ToolBarOn = toVB(mnuToolBarOn->isChecked());
    ToggleToolBar();
}

void frmNote::mnuOnTop_Click()
{
    MenuShown = vbFalse;
    if (!ThisNoteProps)
        return;
    ensureMenus();
    ThisNoteProps->OnTopOn = toVB(!mnuOnTop->isChecked());
    modForms::SetOnTop(ThisNoteProps->OnTopOn, this);
    ThisNoteProps->SaveTag = 1;
}

void frmNote::mnuCopy_Click()
{
    MenuShown = vbFalse;
    if (!ThisNoteProps)
        return;
    pf::Clipboard::clear();
    pf::Clipboard::setText(ThisNoteProps->Data);
}

void frmNote::mnuPaste_Click()
{
    MenuShown = vbFalse;
    // The item is disabled on a read-only Jotling; the handler refuses as well.
    if (!ThisNoteProps || isReadOnly())
        return;
    // An empty clipboard empties the Jotling.
    ThisNoteProps->Data = pf::Clipboard::textCrLf();
    ShowData(ThisNoteProps->Data);
    // A pasted text is kept by the next save even if nothing else marks the Jotling.
    ThisNoteProps->SaveTag = 1;
}

void frmNote::imgExit_MouseDown(int Button, int, float, float)
{
    LeaveEditMode();
    if (Button != 1)
        return;
    LoadPicture(imgExit, QStringLiteral("closeactive.gif"));
    ShortPause();
}

void frmNote::imgExit_MouseUp(int Button, int, float, float)
{
    if (Button == 1)
        LoadPicture(imgExit, QStringLiteral("closeup.gif"));
}

void frmNote::imgExit_Click()
{
    LeaveEditMode();
    if (isReadOnly()) {
        QPointer<frmNote> self(this);
        const bool ok = AskPassword(kReadOnlyPrompt);
        if (!self)
            return;
        if (!ok) {
            pf::MsgBox::show(
                QStringLiteral("Invalid authentication.  Jotling minimization failed."),
                pf::MsgBox::OKOnly, QStringLiteral("Minimization failed"));
            return;
        }
    }
    ToNoteStackAlias();
}

void frmNote::imgMinimize_MouseDown(int Button, int, float, float)
{
    LeaveEditMode();
    if (Button == 1)
        LoadPicture(imgMinimize, QStringLiteral("closeactive.gif"));
}

void frmNote::imgMinimize_MouseUp(int, int, float, float)
{
    LoadPicture(imgMinimize, QStringLiteral("minimizeup.gif"));
}

void frmNote::imgMinimize_Click()
{
    LeaveEditMode();
    if (!ThisNoteProps)
        return;
    QPointer<frmNote> self(this);
    const QString name =
        ShortenString(shownTitle(), float(2000 * gScaleFactor), m_fontName, m_fontSize);
    const int answer =
        pf::MsgBox::show(QStringLiteral("Delete note '") + name + QStringLiteral("' ?"),
                         pf::MsgBox::OKCancel, QStringLiteral("Note Deletion"));
    if (!self || answer != pf::MsgBox::OK)
        return;
    if (IsLocked == vbTrue) {
        pf::MsgBox::show(QStringLiteral("You cannot delete a Jotling that is locked."),
                         pf::MsgBox::OKOnly | pf::MsgBox::Critical,
                         QStringLiteral("Deletion Error"));
        return;
    }
    if (isReadOnly()) {
        const bool ok = AskPassword(kReadOnlyPrompt);
        if (!self)
            return;
        if (!ok) {
            pf::MsgBox::show(QStringLiteral("Invalid authentication.  Jotling deletion failed."),
                             pf::MsgBox::OKOnly, QStringLiteral("Deletion failed"));
            return;
        }
    }
    RemoveNote();
}

// ---------------------------------------------------------------- toolbar buttons

namespace
{
std::function<void()>& pauseHook()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void frmNote::ShortPause()
{
    if (pauseHook())
        pauseHook()();
    else
        modTimers::Pause(0.2f);
}

void frmNote::setPauseHook(std::function<void()> hook)
{
    pauseHook() = std::move(hook);
}

bool frmNote::pressPicture(QLabel* button, const QString& pressed)
{
    QPointer<frmNote> self(this);
    LoadPicture(button, pressed);
    ShortPause();
    return !self.isNull();
}

bool frmNote::passReadOnlyGate(const QString& refusal)
{
    if (!isReadOnly())
        return true;
    QPointer<frmNote> self(this);
    const bool ok = AskPassword(kReadOnlyPrompt);
    if (!self)
        return false;
    if (!ok) {
        pf::MsgBox::show(refusal, pf::MsgBox::OKOnly, QStringLiteral("Access failed"));
        return false;
    }
    return true;
}

// Presses the button, asks for the password of a read-only Jotling and runs
// the dialog once it passed.
bool frmNote::runGatedDialog(QLabel* button, const QString& pressed, const QString& refusal,
                             void (frmNote::*dialog)())
{
    QPointer<frmNote> self(this);
    if (!pressPicture(button, pressed))
        return false;
    const bool go = passReadOnlyGate(refusal);
    if (!self)
        return false;
    if (go)
        (this->*dialog)();
    return !self.isNull();
}

void frmNote::imgPassword_MouseDown(int Button, int, float, float)
{
    LeaveEditMode();
    const NotePropsPtr props = ThisNoteProps;
    if (!props)
        return;
    QPointer<frmNote> self(this);
    if (Button == 1) {
        const bool pwdAtStart = props->PwdOn == vbTrue;
        if (!pressPicture(imgPassword, pwdAtStart ? QStringLiteral("passwordupsmall.gif")
                                                  : QStringLiteral("passworddownsmall.gif")))
            return;
        const bool go =
            !pwdAtStart || passReadOnlyGate(QStringLiteral("Access to Password functions failed."));
        if (!self)
            return;
        if (go)
            ShowPwdSettingsDialog();
        if (!self)
            return;
        LoadPicture(imgPassword, props->PwdOn == vbTrue ? QStringLiteral("passworddownsmall.gif")
                                                        : QStringLiteral("passwordupsmall.gif"));
    }
    props->SaveTag = 1;
}

void frmNote::imgAlarm_MouseDown(int Button, int, float, float)
{
    LeaveEditMode();
    const NotePropsPtr props = ThisNoteProps;
    if (!props || Button != 1)
        return;
    if (!runGatedDialog(imgAlarm,
                        props->AlarmOn == vbTrue ? QStringLiteral("alarmupsmall.gif")
                                                 : QStringLiteral("alarmdownsmall.gif"),
                        QStringLiteral("Access to Alarm functions failed."),
                        &frmNote::ShowAlarmDialog))
        return;
    LoadPicture(imgAlarm, props->AlarmOn == vbTrue ? QStringLiteral("alarmdownsmall.gif")
                                                   : QStringLiteral("alarmupsmall.gif"));
    props->SaveTag = 1;
}

void frmNote::imgSettings_MouseDown(int Button, int, float, float)
{
    LeaveEditMode();
    const NotePropsPtr props = ThisNoteProps;
    if (!props || Button != 1)
        return;
    if (!runGatedDialog(imgSettings, QStringLiteral("settingsdownsmall.gif"),
                        QStringLiteral("Access to Settings failed."), &frmNote::ShowSettingsDialog))
        return;
    LoadPicture(imgSettings, QStringLiteral("settingsupsmall.gif"));
    props->SaveTag = 1;
}

void frmNote::imgSend_MouseDown(int Button, int, float, float)
{
    LeaveEditMode();
    if (!ThisNoteProps || Button != 1)
        return;
    if (runGatedDialog(imgSend, QStringLiteral("senddownsmall.gif"),
                       QStringLiteral("Access to Send functions failed."),
                       &frmNote::ShowSendDialog))
        LoadPicture(imgSend, QStringLiteral("sendupsmall.gif"));
}

void frmNote::imgEmail_MouseDown(int Button, int, float, float)
{
    LeaveEditMode();
    if (!ThisNoteProps || Button != 1)
        return;
    if (runGatedDialog(imgEmail, QStringLiteral("emaildownsmall.gif"),
                       QStringLiteral("Access to E-mail functions failed."),
                       &frmNote::ShowEmailDialog))
        LoadPicture(imgEmail, QStringLiteral("emailupsmall.gif"));
}

void frmNote::imgHelp_MouseDown(int Button, int, float, float)
{
    LeaveEditMode();
    if (Button != 1)
        return;
    QPointer<frmNote> self(this);
    if (!pressPicture(imgHelp, QStringLiteral("helpdownsmall.gif")))
        return;
    modHelp::ShowHelp();
    if (self)
        LoadPicture(imgHelp, QStringLiteral("helpupsmall.gif"));
}

void frmNote::imgPassword_MouseMove(int, int, float, float)
{
    unsetCursor();
}
void frmNote::imgAlarm_MouseMove(int, int, float, float)
{
    unsetCursor();
}
void frmNote::imgSettings_MouseMove(int, int, float, float)
{
    unsetCursor();
}
void frmNote::imgSend_MouseMove(int, int, float, float)
{
    unsetCursor();
}
void frmNote::imgEmail_MouseMove(int, int, float, float)
{
    unsetCursor();
}
void frmNote::imgHelp_MouseMove(int, int, float, float)
{
    unsetCursor();
}
void frmNote::imgMinimize_MouseMove(int, int, float, float)
{
    unsetCursor();
}
void frmNote::imgExit_MouseMove(int, int, float, float)
{
    unsetCursor();
}
void frmNote::imgMenu_MouseMove(int, int, float, float)
{
    imgMenu->setCursor(Qt::ArrowCursor);
}
void frmNote::lblPassword_MouseMove(int, int, float, float)
{
    unsetCursor();
}

// ---------------------------------------------------------------- menu items

void frmNote::mnuPassword_Click()
{
    MenuShown = vbFalse;
    if (!ThisNoteProps)
        return;
    ensureMenus();
    ThisNoteProps->PwdOn = toVB(mnuPassword->isChecked());
    imgPassword_MouseDown(1, 0, 0, 0);
}

void frmNote::mnuAlarm_Click()
{
    MenuShown = vbFalse;
    if (!ThisNoteProps)
        return;
    ensureMenus();
    ThisNoteProps->AlarmOn = toVB(mnuAlarm->isChecked());
    imgAlarm_MouseDown(1, 0, 0, 0);
}

void frmNote::mnuLocked_Click()
{
    MenuShown = vbFalse;
    ensureMenus();
    if (!mnuLocked->isChecked())
        ShowLockedPanel(true);
    else
        lblPassword_Click();
}

void frmNote::mnuSettings_Click()
{
    MenuShown = vbFalse;
    imgSettings_MouseDown(1, 0, 0, 0);
}

void frmNote::mnuSend_Click()
{
    MenuShown = vbFalse;
    imgSend_MouseDown(1, 0, 0, 0);
}

void frmNote::mnuEmail_Click()
{
    MenuShown = vbFalse;
    imgEmail_MouseDown(1, 0, 0, 0);
}

void frmNote::mnuHelp_Click()
{
    MenuShown = vbFalse;
    imgHelp_MouseDown(1, 0, 0, 0);
}

void frmNote::mnuDelete_Click()
{
    MenuShown = vbFalse;
    imgMinimize_Click();
}

// ---------------------------------------------------------------- printing

void frmNote::mnuPrint0_Click()
{
    MenuShown = vbFalse;
    if (!ThisNoteProps)
        return;
    const clsNoteProps& p = *ThisNoteProps;
    pf::Printer& printer = pf::Printer::instance();
    const QString titleFont = lblTitle->font().family();
    printer.CurrentX = kPrintMargin;
    printer.CurrentY = kPrintMargin;
    printer.FontBold = true;
    printer.FontItalic = false;
    printer.FontName = titleFont;
    printer.FontSize = p.FontSize + 2;
    printer.Print(lblTitle->text());
    printer.CurrentX = kPrintMargin;
    printer.CurrentY += kPrintMargin;
    printer.FontBold = p.FontBoldOn == vbTrue;
    printer.FontItalic = p.FontItalicOn == vbTrue;
    printer.FontName = p.FontName;
    printer.FontSize = p.FontSize;
    SpliceStringToPrint();
    printer.CurrentX = kPrintMargin;
    printer.CurrentY += kPrintMargin;
    printer.FontBold = true;
    printer.FontItalic = false;
    printer.FontName = titleFont;
    printer.FontSize = p.FontSize - 2;
    printer.Print(p.DateCreated);
    if (!printer.EndDoc())
        pf::MsgBox::show(modForms::PrintFailedText(printer.failureReason()),
                         pf::MsgBox::OKOnly | pf::MsgBox::Exclamation,
                         QStringLiteral("Print failed"));
}

void frmNote::SpliceStringToPrint()
{
    if (!ThisNoteProps)
        return;
    const clsNoteProps& p = *ThisNoteProps;
    pf::Printer& printer = pf::Printer::instance();
    QFont f = lblTest->font();
    f.setFamily(p.FontName);
    f.setPointSizeF(saneFontSize(p.FontSize));
    f.setBold(p.FontBoldOn == vbTrue);
    f.setItalic(p.FontItalicOn == vbTrue);
    lblTest->setFont(f);

    const QString& data = p.Data;
    const qsizetype n = data.size();
    qsizetype i = 0;
    while (i < n) {
        QString line;
        while (i < n) {
            const QChar c = data.at(i++);
            if (c == QLatin1Char('\r'))
                break;
            if (c == QLatin1Char('\n'))
                continue;
            line += c;
            // Only a blank can end a long line, so only then is it measured.
            if ((c == QLatin1Char(' ') || c == QLatin1Char('\t')) &&
                measureTw(line) > kPrintLineWidth)
                break;
        }
        printer.CurrentX = kPrintMargin;
        printer.Print(line);
    }

    f.setBold(false);
    f.setItalic(false);
    lblTest->setFont(f);
}

// ---------------------------------------------------------------- dialog launchers

QString frmNote::captionTitle(double dialogWidth)
{
    if (!ThisNoteProps)
        return QString();
    const clsNoteProps& p = *ThisNoteProps;
    if (p.TitleBarTitle.isEmpty())
        return p.TempTitle;
    return ShortenString(p.TitleBarTitle, float(dialogWidth / 3), m_fontName, m_fontSize);
}

void frmNote::ShowSettingsDialog()
{
    const NotePropsPtr props = ThisNoteProps;
    if (!props)
        return;
    QPointer<frmNote> self(this);
    QPointer<frmSettings> f = frmSettings::instance();
    f->Initialize(*props);
    f->setWindowTitle(QStringLiteral("Settings for '") +
                      captionTitle(pf::Twips::fromPx(f->frameGeometry().width())) +
                      QStringLiteral("' - Razozodi"));
    pf::Modal::show(f);
    if (f)
        f->SettingsResult(*props);
    frmSettings::unloadInstance();
    if (self)
        modForms::ApplyNoteSettings(*props, this);
}

void frmNote::ShowPwdSettingsDialog()
{
    const NotePropsPtr props = ThisNoteProps;
    if (!props)
        return;
    QPointer<frmPwdSettings> f = frmPwdSettings::instance();
    f->Initialize(*props);
    f->ShowModal();
    if (f)
        f->PwdResult(*props);
    frmPwdSettings::unloadInstance();
}

void frmNote::ShowAlarmDialog()
{
    const NotePropsPtr props = ThisNoteProps;
    if (!props)
        return;
    QPointer<frmNote> self(this);
    QPointer<frmAlarmSettings> f = frmAlarmSettings::instance();
    f->Initialize(*props);
    pf::Modal::show(f);
    if (f)
        f->AlarmResult(*props);
    frmAlarmSettings::unloadInstance();
    if (self)
        modForms::UpdateNoteAlarm(*props, this);
}

void frmNote::ShowEmailDialog()
{
    const NotePropsPtr props = ThisNoteProps;
    if (!props)
        return;
    QPointer<frmNote> self(this);
    if (modEmail::EmailSettingsMissing() || !self)
        return;
    QPointer<frmEmail> f = frmEmail::instance();
    f->Initialize(*props);
    f->setWindowTitle(QStringLiteral("E-mail '") +
                      captionTitle(pf::Twips::fromPx(f->frameGeometry().width())) +
                      QStringLiteral("' - Razozodi"));
    pf::Modal::show(f);
    frmEmail::unloadInstance();
}

void frmNote::ShowSendDialog()
{
    const NotePropsPtr props = ThisNoteProps;
    if (!props)
        return;
    QPointer<frmSend> f = frmSend::instance();
    f->Initialize(*props);
    f->setWindowTitle(QStringLiteral("Send '") +
                      captionTitle(pf::Twips::fromPx(f->frameGeometry().width())) +
                      QStringLiteral("' - Razozodi"));
    pf::Modal::show(f);
    frmSend::unloadInstance();
}

// ---------------------------------------------------------------- events

void frmNote::dispatchMouse(QObject* watched, QEvent* event)
{
    auto* me = static_cast<QMouseEvent*>(event);
    const int shift = pf::Mouse::shift(me->modifiers());
    const float X = float(pf::Twips::fromPx(int(me->position().x())));
    const float Y = float(pf::Twips::fromPx(int(me->position().y())));
    const QEvent::Type type = event->type();

    if (type == QEvent::MouseButtonPress) {
        m_lastPressGlobal = me->globalPosition().toPoint();
        takePlaceFromPress(watched, *me);
    }

    // A press on the title or a handle owns the pointer until its drag starts,
    // and a drag by hand until the release.
    if (type == QEvent::MouseMove &&
        m_drag.pointerMoved(me->globalPosition().toPoint(), me->buttons()))
        return;
    if (type == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
        if (watched == lblTitle && m_drag.active())
            lblTitle->setCursor(
                cursorFromFile(QStringLiteral("handbefore.ico"), Qt::OpenHandCursor));
        const pf::WindowDrag::Kind ended = m_drag.release();
        if (ended != pf::WindowDrag::None)
            return endDrag(ended);
    }

    const int button = pf::Mouse::button(me->button());
    const int buttons = pf::Mouse::buttons(me->buttons());

    // Hit-test codes of the handles: which border the system sizes from.
    static const int cornerCodes[6] = {17, 17, 16, 16, 13, 14};
    const bool leftPress = type == QEvent::MouseButtonPress && button == 1;
    for (int i = 0; i < 6; ++i) {
        if (watched != lblResize[i])
            continue;
        if (leftPress)
            return pressHandle(cornerCodes[i]);
        if (type == QEvent::MouseMove)
            return lblResize_MouseMove(i, buttons & 1, shift, X, Y);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        if (watched == lblResizeh[i]) {
            if (leftPress)
                return pressHandle(i == 0 ? 11 : 10);
            if (type == QEvent::MouseMove)
                return lblResizeh_MouseMove(i, buttons & 1, shift, X, Y);
            return;
        }
        if (watched == lblResizev[i]) {
            if (leftPress)
                return pressHandle(i == 0 ? 15 : 12);
            if (type == QEvent::MouseMove)
                return lblResizev_MouseMove(i, buttons & 1, shift, X, Y);
            return;
        }
    }
    if (watched == lblTitle) {
        if (type == QEvent::MouseButtonPress)
            lblTitle_MouseDown(button, shift, X, Y);
        else if (type == QEvent::MouseButtonDblClick && button == 1)
            lblTitle_DblClick();
        return;
    }
    if (watched == lblDisplay && type == QEvent::MouseButtonPress)
        return lblDisplay_MouseDown(button, shift, X, Y);
    if (watched == imgDisplay && type == QEvent::MouseButtonPress)
        return imgDisplay_MouseDown(button, shift, X, Y);
    if (watched == lblEdit && type == QEvent::MouseButtonRelease && button == 1)
        return lblEdit_Click();
    if (watched == textViewport() && type == QEvent::MouseButtonRelease)
        return txtText_Click();
    if (watched == lblPassword && type == QEvent::MouseButtonRelease && button == 1)
        return lblPassword_Click();
    if (watched == imgMenu && type == QEvent::MouseButtonRelease)
        return imgMenu_MouseUp(button, shift, X, Y);
    if (watched == imgExit) {
        if (type == QEvent::MouseButtonPress)
            imgExit_MouseDown(button, shift, X, Y);
        else if (type == QEvent::MouseButtonRelease) {
            imgExit_MouseUp(button, shift, X, Y);
            if (button == 1 && imgExit->rect().contains(me->position().toPoint()))
                imgExit_Click();
        } else if (type == QEvent::MouseMove)
            imgExit_MouseMove(buttons, shift, X, Y);
        return;
    }
    if (watched == imgMinimize) {
        if (type == QEvent::MouseButtonPress)
            imgMinimize_MouseDown(button, shift, X, Y);
        else if (type == QEvent::MouseButtonRelease) {
            imgMinimize_MouseUp(button, shift, X, Y);
            if (button == 1 && imgMinimize->rect().contains(me->position().toPoint()))
                imgMinimize_Click();
        } else if (type == QEvent::MouseMove)
            imgMinimize_MouseMove(buttons, shift, X, Y);
        return;
    }
    {
        using Handler = void (frmNote::*)(int, int, float, float);
        struct ToolButton {
            QLabel* control;
            Handler press;
            Handler move;
        };
        const ToolButton tools[] = {
            {imgPassword, &frmNote::imgPassword_MouseDown, &frmNote::imgPassword_MouseMove},
            {imgAlarm, &frmNote::imgAlarm_MouseDown, &frmNote::imgAlarm_MouseMove},
            {imgSettings, &frmNote::imgSettings_MouseDown, &frmNote::imgSettings_MouseMove},
            {imgSend, &frmNote::imgSend_MouseDown, &frmNote::imgSend_MouseMove},
            {imgEmail, &frmNote::imgEmail_MouseDown, &frmNote::imgEmail_MouseMove},
            {imgHelp, &frmNote::imgHelp_MouseDown, &frmNote::imgHelp_MouseMove},
        };
        for (const ToolButton& t : tools) {
            if (watched != t.control)
                continue;
            if (type == QEvent::MouseButtonPress)
                (this->*t.press)(button, shift, X, Y);
            else if (type == QEvent::MouseMove)
                (this->*t.move)(buttons, shift, X, Y);
            return;
        }
    }
    if (watched == imgMenu && type == QEvent::MouseMove)
        return imgMenu_MouseMove(buttons, shift, X, Y);
    if (watched == lblPassword && type == QEvent::MouseMove)
        return lblPassword_MouseMove(buttons, shift, X, Y);
    if ((watched == fraButtons || watched == fraTitleBar) && type == QEvent::MouseButtonRelease &&
        button == 1)
        return watched == fraButtons ? fraButtons_Click() : fraTitleBar_Click();
    if (type == QEvent::MouseMove) {
        if (watched == fraTitleBar) {
            unsetCursor();
            LoadPicture(imgExit, QStringLiteral("closeup.gif"));
            LoadPicture(imgMinimize, QStringLiteral("minimizeup.gif"));
        } else if (watched == imgDisplay || watched == lblDisplay || watched == lblEdit ||
                   watched == textViewport()) {
            unsetCursor();
        }
    }
}

void frmNote::takePlaceFromPress(QObject* watched, const QMouseEvent& press)
{
    // While the window manager frames a new window, Qt can ask the X server
    // for the window's place before the frame is placed and take (0,0), and
    // nothing corrects it after. A press tells where the window really is:
    // take that, or the place stored next and the next resize would be (0,0).
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control || !isVisible() || m_drag.active() || (control != this && !isAncestorOf(control)))
        return;
    const QPoint real =
        press.globalPosition().toPoint() - control->mapTo(this, press.position().toPoint());
    if (real != pos())
        move(real);
}

bool frmNote::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        QPointer<frmNote> self(this);
        dispatchMouse(watched, event);
        if (!self)
            return true;
        // Presses on the text box reach it; everything else is the window's.
        return watched != textViewport() && watched != txtTitle;
    }
    case QEvent::FocusOut: {
        auto* fe = static_cast<QFocusEvent*>(event);
        if (fe->reason() == Qt::PopupFocusReason)
            break;
        if (watched == txtText && IsEditing == vbTrue)
            txtText_LostFocus();
        else if (watched == txtTitle && m_titleEditing)
            txtTitle_LostFocus();
        break;
    }
    case QEvent::KeyPress:
        if (watched == txtTitle) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                qint16 key = 13;
                txtTitle_KeyPress(key);
                return key == 0;
            }
        }
        break;
    default:
        break;
    }
    return pf::Form::eventFilter(watched, event);
}
