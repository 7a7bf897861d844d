#include "mainwindow/frmMenu.h"

#include "core/modCopyObject.h"
#include "core/modFileIO.h"
#include "core/modGlobals.h"
#include "core/modTimers.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmOptions.h"
#include "mainwindow/modHelp.h"
#include "network/NoteListener.h"
#include "notestack/frmNoteStack.h"
#include "notewindow/modCreateNote.h"
#include "notewindow/modFormsAll.h"
#include "platform/Forms.h"
#include "platform/Mouse.h"
#include "platform/Program.h"
#include "platform/TermSignal.h"
#include "platform/Twips.h"
#include "platformgui/Color.h"
#include "platformgui/Modal.h"
#include "platformgui/PopupMenu.h"
#include "platformgui/TrayIcon.h"
#include "platformgui/WindowSystem.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>

#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

namespace
{

// Design geometry in twips, before scaling.
constexpr double kClientWidth = 4332;
constexpr double kClientHeight = 3048;
constexpr double kPicture = 480;
constexpr double kCaptionHeight = 192;
constexpr double kLogoLeft = 100, kLogoTop = 547, kLogoWidth = 600, kLogoHeight = 2400;
constexpr double kGripLeft = 4200, kGripTop = 2900, kGripSize = 144;
constexpr double kFontPoints = 8;

struct ButtonDesign {
    const char* name; // the part between img/lbl and Up/Down
    const char* caption;
    const char* picture; // images/menu<picture>up.png and ...down.png
    double left, top, captionWidth;
    int column, row;
    frmMenu::Command command;
};

// The eight buttons in the order of the design table.
const ButtonDesign kButtons[] = {
    {"New", "New Desktop Jotling", "new", 1000, 100, 1572, 1, 1, frmMenu::Command::NewNote},
    {"NoteStack", "View NoteStack", "notestack", 2950, 100, 1140, 2, 1,
     frmMenu::Command::ViewNoteStack},
    {"Options", "Razozodi Options", "options", 1000, 825, 1236, 1, 2,
     frmMenu::Command::ShowOptions},
    {"Save", "Save All Razozodi", "save", 2950, 825, 1284, 2, 2, frmMenu::Command::SaveAll},
    {"NtoD", "All to Desktop", "ntod", 1000, 1550, 996, 1, 3, frmMenu::Command::AllToDesktop},
    {"DtoN", "All to NoteStack", "dton", 2950, 1550, 1140, 2, 3, frmMenu::Command::AllToNoteStack},
    {"Exit", "Razozodi Exit", "exit", 1000, 2275, 936, 1, 4, frmMenu::Command::ExitProgram},
    {"Help", "Razozodi Help", "help", 2950, 2275, 1032, 2, 4, frmMenu::Command::ShowHelp},
};

// Button indexes into kButtons.
enum { bNew, bNoteStack, bOptions, bSave, bNtoD, bDtoN, bExit, bHelp };

const QColor kPressedCaption = pf::Color::toQColor(0xFFFF00);

QPixmap picture(const QString& name)
{
    // A missing picture leaves the control empty.
    return QPixmap(gImagesPath + QLatin1Char('/') + name);
}

QIcon programIcon()
{
    for (const char* name : {"/razozodi.ico", "/razozodi.png"}) {
        const QPixmap p(gImagesPath + QLatin1String(name));
        if (!p.isNull())
            return QIcon(p);
    }
    // The notification area needs some picture to show.
    QPixmap fallback(32, 32);
    fallback.fill(QColor(255, 255, 160));
    return QIcon(fallback);
}

} // namespace

struct frmMenu::Button {
    QLabel* up = nullptr;
    QLabel* down = nullptr;
    QLabel* lbl = nullptr;
    VBBool* busy = nullptr;    // own flag of the three guarded buttons
    QList<VBBool*> excludedBy; // a press does nothing while one of these is set
    Command command = Command::NewNote;
    int column = 1;
    int row = 1;
};

// The one table of control places, in twips after scaling.
struct frmMenu::Layout {
    QHash<const QWidget*, TwipsRect> places;

    void set(QWidget* w, const TwipsRect& r)
    {
        places[w] = r;
        w->setGeometry(pf::Twips::toPx(r.left), pf::Twips::toPx(r.top), pf::Twips::toPx(r.width),
                       pf::Twips::toPx(r.height));
    }
    void setDesign(QWidget* w, double left, double top, double width, double height)
    {
        const float s = gScaleFactor;
        set(w, TwipsRect{float(left * s), float(top * s), float(width * s), float(height * s)});
    }
    void moveLeft(QWidget* w, float left)
    {
        TwipsRect r = places.value(w);
        r.left = left;
        set(w, r);
    }
    void moveTop(QWidget* w, float top)
    {
        TwipsRect r = places.value(w);
        r.top = top;
        set(w, r);
    }
    float left(const QWidget* w) const { return places.value(w).left; }
    float top(const QWidget* w) const { return places.value(w).top; }
};

std::function<bool(frmMenu::Command)>& frmMenu::commandInterceptor()
{
    static std::function<bool(Command)> f;
    return f;
}

std::function<QAction*(QMenu*, const QPoint&)>& frmMenu::popupRunner()
{
    // Beside the pointer: a second right click on the icon, over an item of a
    // menu opened under the pointer, would choose that item.
    static std::function<QAction*(QMenu*, const QPoint&)> f = [](QMenu* menu, const QPoint& pos) {
        return menu->exec(pf::PopupMenu::besidePointer(menu, pos));
    };
    return f;
}

frmMenu::frmMenu()
    : pf::Form(QStringLiteral("frmMenu")), m_layout(new Layout), m_buttons(new QList<Button>)
{
    setWindowTitle(QStringLiteral("Menu - Razozodi"));
    setWindowIcon(programIcon());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pf::Color::toQColor(0xFFFFFF));
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f = font();
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setPointSizeF(kFontPoints * gScaleFactor);
    setFont(f);

    auto makePicture = [this](const QString& objectName, const QString& file) {
        auto* l = new QLabel(this);
        l->setObjectName(objectName);
        l->setScaledContents(true);
        l->setPixmap(picture(file));
        return l;
    };
    QLabel** controls[][3] = {
        {&imgNewUp, &imgNewDown, &lblNew},
        {&imgNoteStackUp, &imgNoteStackDown, &lblNoteStack},
        {&imgOptionsUp, &imgOptionsDown, &lblOptions},
        {&imgSaveUp, &imgSaveDown, &lblSave},
        {&imgNtoDUp, &imgNtoDDown, &lblNtoD},
        {&imgDtoNUp, &imgDtoNDown, &lblDtoN},
        {&imgExitUp, &imgExitDown, &lblExit},
        {&imgHelpUp, &imgHelpDown, &lblHelp},
    };
    for (int i = 0; i < 8; ++i) {
        const ButtonDesign& d = kButtons[i];
        const QString name = QString::fromLatin1(d.name);
        const QString pic = QStringLiteral("menu") + QString::fromLatin1(d.picture);
        Button b;
        b.up = *controls[i][0] = makePicture(QStringLiteral("img%1Up").arg(name), pic + "up.png");
        b.down = *controls[i][1] =
            makePicture(QStringLiteral("img%1Down").arg(name), pic + "down.png");
        b.lbl = *controls[i][2] = new QLabel(QString::fromLatin1(d.caption), this);
        b.lbl->setObjectName(QStringLiteral("lbl%1").arg(name));
        b.lbl->setTextFormat(Qt::PlainText);
        b.command = d.command;
        b.column = d.column;
        b.row = d.row;
        b.up->installEventFilter(this);
        b.lbl->installEventFilter(this);
        m_buttons->append(b);
    }
    // The three buttons that must not run into each other.
    (*m_buttons)[bNtoD].busy = &NtoDBusy;
    (*m_buttons)[bNtoD].excludedBy = {&SaveBusy, &DtoNBusy};
    (*m_buttons)[bDtoN].busy = &DtoNBusy;
    (*m_buttons)[bDtoN].excludedBy = {&SaveBusy, &NtoDBusy};
    (*m_buttons)[bSave].busy = &SaveBusy;
    (*m_buttons)[bSave].excludedBy = {&NtoDBusy, &DtoNBusy};

    imgRazozodiLogo =
        makePicture(QStringLiteral("imgRazozodiLogo"), QStringLiteral("menulogo.png"));
    imgRazozodiLogo->installEventFilter(this);
    imgResize = makePicture(QStringLiteral("imgResize"), QStringLiteral("grip.png"));
    imgResize->installEventFilter(this);

    mnuPopup = new QMenu(QStringLiteral("Popup"), this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    const std::pair<const char*, const char*> items[] = {
        {"mnuAbout", "About Razozodi"},
        {"mnuShow", "Show Menu"},
        {"mnuExit", "Exit Program"},
        {"mnuHelp", "Help"},
        {"mnuAllNoteStack", "All to NoteStack"},
        {"mnuAllDesktop", "All to Desktop"},
        {"mnuSave", "Save"},
        {"mnuOptions", "View Options"},
        {"mnuNotestack", "View Notestack"},
        {"mnuNew", "New Jotling"},
        {"mnuCancel", "Cancel"},
    };
    for (const auto& [objectName, caption] : items) {
        QAction* a = mnuPopup->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(objectName));
    }

    m_tray = new pf::TrayIcon(this);
    connect(m_tray, &pf::TrayIcon::message, this, [this](int m) { TrayIcon_Message(m); });

    Form_Load();
}

frmMenu::~frmMenu()
{
    delete m_layout;
    delete m_buttons;
}

void frmMenu::Form_Load()
{
    const float s = gScaleFactor;
    MinGridWidth = 4430 * s;
    MinGridHeight = 3360 * s;
    LeftMargin = 1000 * s;
    ColumnPitch = 1950 * s;
    RowPitch = 725 * s;
    LabelOffset = 480 * s;
    LogoOffset = 1755 * s;
    ExtraColumnGap = 0;
    ExtraRowGap = 0;
    // The grip keeps its designed distance from the client area's corner, whatever
    // frame the window system adds.
    GripOffsetX = float((kClientWidth - kGripLeft) * s);
    GripOffsetY = float((kClientHeight - kGripTop) * s);

    for (int i = 0; i < 8; ++i) {
        const ButtonDesign& d = kButtons[i];
        Button& b = (*m_buttons)[i];
        m_layout->setDesign(b.up, d.left, d.top, kPicture, kPicture);
        m_layout->setDesign(b.down, d.left, d.top, kPicture, kPicture);
        m_layout->setDesign(b.lbl, d.left, d.top + kPicture, d.captionWidth, kCaptionHeight);
        // The captions size themselves to their text, whatever font this desktop has.
        TwipsRect r = m_layout->places.value(b.lbl);
        r.width = qMax(r.width, float(pf::Twips::fromPx(
                                    b.lbl->fontMetrics().horizontalAdvance(b.lbl->text()) + 2)));
        m_layout->set(b.lbl, r);
    }
    m_layout->setDesign(imgRazozodiLogo, kLogoLeft, kLogoTop, kLogoWidth, kLogoHeight);
    m_layout->setDesign(imgResize, kGripLeft, kGripTop, kGripSize, kGripSize);
    resize(pf::Twips::designPx(kClientWidth), pf::Twips::designPx(kClientHeight));

    for (Button& b : *m_buttons)
        showPressed(b, false);

    m_tray->setIcon(windowIcon());
    m_tray->setToolTip(QStringLiteral("Razozodi"));
    InTray = vbFalse;
    Exiting = vbFalse;
    NtoDBusy = DtoNBusy = SaveBusy = vbFalse;
    AllToDesktopRunning = AllToNoteStackRunning = vbFalse;

    // The program ends through this window only, never because the last
    // visible window closed while this one sits in the notification area.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QPointer<frmMenu> self(this);
    auto endOutside = [self] {
        if (self && !self->isUnloading())
            self->EndWithoutExitCommand();
    };
    connect(qApp, &QCoreApplication::aboutToQuit, this, endOutside);
#ifndef QT_NO_SESSIONMANAGER
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [endOutside](QSessionManager&) { endOutside(); });
#endif
    pf::TermSignal::install([endOutside](int) { endOutside(); });

    m_loaded = true;
    m_listener = new NoteListener(this);
    m_listener->StartListening(gProgramOptions ? gProgramOptions->listeningPortValue() : 0);
    if (m_listener->isListening())
        modCreateNote::KeepSpareWindow();
}

// --- size and layout ---

float frmMenu::Width() const
{
    return float(pf::Twips::fromPx(frameGeometry().width()));
}
float frmMenu::Height() const
{
    return float(pf::Twips::fromPx(frameGeometry().height()));
}

void frmMenu::setWidth(float twips)
{
    m_wantedOuter.setWidth(pf::Twips::toPx(twips));
    applyWantedOuterSize();
    if (!isVisible())
        Form_Resize(); // a hidden window gets its resize event only when shown
}

void frmMenu::setHeight(float twips)
{
    m_wantedOuter.setHeight(pf::Twips::toPx(twips));
    applyWantedOuterSize();
    if (!isVisible())
        Form_Resize();
}

void frmMenu::applyWantedOuterSize()
{
    const QSize frame = frameGeometry().size() - size();
    const int w = m_wantedOuter.width() >= 0 ? m_wantedOuter.width() - frame.width() : width();
    const int h = m_wantedOuter.height() >= 0 ? m_wantedOuter.height() - frame.height() : height();
    m_wantedFrame = frame;
    resize(qMax(1, w), qMax(1, h));
    // Once shown with its frame the size is right; later sizes are the user's.
    if (isVisible() && !frame.isNull())
        m_wantedOuter = QSize(-1, -1);
}

void frmMenu::frameMayHaveChanged()
{
    if (!isVisible() || (m_wantedOuter.width() < 0 && m_wantedOuter.height() < 0))
        return;
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QSize frame = frameGeometry().size() - size();
    if (frame != m_wantedFrame)
        applyWantedOuterSize();
}

void frmMenu::showEvent(QShowEvent* event)
{
    pf::Form::showEvent(event);
    // A size asked for while hidden was measured without the frame.
    frameMayHaveChanged();
}

void frmMenu::moveEvent(QMoveEvent* event)
{
    pf::Form::moveEvent(event);
    frameMayHaveChanged(); // the window manager's frame arrives after the window is mapped
}

frmMenu::TwipsRect frmMenu::twipsOf(const QWidget* control) const
{
    return m_layout->places.value(control);
}

void frmMenu::ResizeForm()
{
    const float W = Width();
    const float H = Height();
    const float clientW = float(pf::Twips::fromPx(width()));
    const float clientH = float(pf::Twips::fromPx(height()));

    if (clientW > GripOffsetX)
        m_layout->moveLeft(imgResize, clientW - GripOffsetX);
    if (clientH > GripOffsetY)
        m_layout->moveTop(imgResize, clientH - GripOffsetY);

    if (W >= MinGridWidth) {
        ExtraColumnGap = (W - MinGridWidth) / 2;
        const float col1 = LeftMargin + ExtraColumnGap;
        for (const Button& b : *m_buttons)
            if (b.column == 1)
                for (QWidget* w : {static_cast<QWidget*>(b.down), static_cast<QWidget*>(b.up),
                                   static_cast<QWidget*>(b.lbl)})
                    m_layout->moveLeft(w, col1);
        const float col2 = m_layout->left(imgNewUp) + ColumnPitch + ExtraColumnGap;
        for (const Button& b : *m_buttons)
            if (b.column == 2)
                for (QWidget* w : {static_cast<QWidget*>(b.down), static_cast<QWidget*>(b.up),
                                   static_cast<QWidget*>(b.lbl)})
                    m_layout->moveLeft(w, col2);
    }

    if (H >= MinGridHeight) {
        ExtraRowGap = (H - MinGridHeight) / 3;
        float rowTop = m_layout->top(imgNewUp);
        for (int row = 2; row <= 4; ++row) {
            rowTop += RowPitch + ExtraRowGap;
            for (const Button& b : *m_buttons)
                if (b.row == row) {
                    m_layout->moveTop(b.up, rowTop);
                    m_layout->moveTop(b.down, rowTop);
                }
        }
        for (const Button& b : *m_buttons)
            m_layout->moveTop(b.lbl, m_layout->top(b.up) + LabelOffset);
        m_layout->moveTop(imgRazozodiLogo, m_layout->top(imgExitUp) - LogoOffset);
    }
}

void frmMenu::resizeEvent(QResizeEvent* event)
{
    pf::Form::resizeEvent(event);
    Form_Resize();
}

void frmMenu::changeEvent(QEvent* event)
{
    pf::Form::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void frmMenu::Form_Resize()
{
    if (!m_loaded || m_ending)
        return;
    if (windowState() & Qt::WindowMinimized) {
        // Without a notification area the window stays on the taskbar, or it
        // could not be found again.
        if (!pf::TrayIcon::isAvailable() || InTray)
            return;
        m_tray->add();
        hide();
        InTray = vbTrue;
        bringToFront();
        return;
    }
    ResizeForm();
}

// --- buttons ---

void frmMenu::showPressed(Button& b, bool pressed)
{
    b.down->setVisible(pressed);
    b.up->setVisible(!pressed);
    QPalette pal = b.lbl->palette();
    pal.setColor(QPalette::WindowText,
                 pressed ? kPressedCaption
                         : pf::Color::toQColor(pf::Color::system(pf::Color::ButtonText)));
    b.lbl->setPalette(pal);
}

void frmMenu::pressButton(Button& b, int button)
{
    if (button != 1 || m_ending)
        return;
    for (const VBBool* flag : b.excludedBy)
        if (*flag)
            return;
    if (b.busy)
        *b.busy = vbTrue;
    VBBool* busy = b.busy;
    const int index = int(&b - m_buttons->data());
    QPointer<frmMenu> self(this);

    showPressed(b, true);
    modTimers::Pause(0.1f);
    if (self && !m_ending)
        runCommand(b.command);
    if (self && !m_ending)
        modTimers::Pause(0.1f);
    if (!self)
        return;
    showPressed((*m_buttons)[index], false);
    if (busy)
        *busy = vbFalse;
}

void frmMenu::pressExit(int button)
{
    if (button != 1 || m_ending)
        return;
    Button& b = (*m_buttons)[bExit];
    QPointer<frmMenu> self(this);
    showPressed(b, true);
    modTimers::Pause(0.2f);
    if (!self || m_ending)
        return;
    showPressed(b, false);
    runCommand(Command::ExitProgram);
}

void frmMenu::imgNewUp_MouseDown(int button, int, float, float)
{
    pressButton((*m_buttons)[bNew], button);
}
void frmMenu::imgNoteStackUp_MouseDown(int button, int, float, float)
{
    pressButton((*m_buttons)[bNoteStack], button);
}
void frmMenu::imgOptionsUp_MouseDown(int button, int, float, float)
{
    pressButton((*m_buttons)[bOptions], button);
}
void frmMenu::imgSaveUp_MouseDown(int button, int, float, float)
{
    pressButton((*m_buttons)[bSave], button);
}
void frmMenu::imgNtoDUp_MouseDown(int button, int, float, float)
{
    pressButton((*m_buttons)[bNtoD], button);
}
void frmMenu::imgDtoNUp_MouseDown(int button, int, float, float)
{
    pressButton((*m_buttons)[bDtoN], button);
}
void frmMenu::imgExitUp_MouseDown(int button, int, float, float)
{
    pressExit(button);
}
void frmMenu::imgHelpUp_MouseDown(int button, int, float, float)
{
    pressButton((*m_buttons)[bHelp], button);
}

void frmMenu::imgRazozodiLogo_Click()
{
    runAboutWindow(false);
}

void frmMenu::imgResize_MouseDown(int button, int, float, float)
{
    imgResize->setCursor(Qt::SizeFDiagCursor);
    if (button != 1)
        return;
    m_wantedOuter = QSize(-1, -1); // from now on the user sizes the window
    m_grip.press(m_gripPressGlobal, Qt::BottomEdge | Qt::RightEdge);
}

bool frmMenu::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease &&
        t != QEvent::MouseMove && t != QEvent::MouseButtonDblClick)
        return pf::Form::eventFilter(watched, event);
    auto* me = static_cast<QMouseEvent*>(event);
    const int button = pf::Mouse::button(me->button());
    const int shift = pf::Mouse::shift(me->modifiers());
    const float x = float(pf::Twips::fromPx(int(me->position().x())));
    const float y = float(pf::Twips::fromPx(int(me->position().y())));

    if (watched == imgResize) {
        if (t == QEvent::MouseButtonPress) {
            m_gripPressGlobal = me->globalPosition().toPoint();
            imgResize_MouseDown(button, shift, x, y);
            return true;
        }
        if (t == QEvent::MouseMove)
            return m_grip.pointerMoved(me->globalPosition().toPoint(), me->buttons());
        if (t == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton)
            m_grip.release();
        return false;
    }
    if (watched == imgRazozodiLogo) {
        if (t == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton &&
            imgRazozodiLogo->rect().contains(me->position().toPoint())) {
            imgRazozodiLogo_Click();
            return true;
        }
        return false;
    }
    // The second click of a double click is no new press.
    if (t != QEvent::MouseButtonPress)
        return t == QEvent::MouseButtonDblClick;
    for (int i = 0; i < m_buttons->size(); ++i) {
        const Button& b = m_buttons->at(i);
        if (watched != b.up && watched != b.lbl)
            continue;
        using Handler = void (frmMenu::*)(int, int, float, float);
        static const Handler handlers[] = {
            &frmMenu::imgNewUp_MouseDown,     &frmMenu::imgNoteStackUp_MouseDown,
            &frmMenu::imgOptionsUp_MouseDown, &frmMenu::imgSaveUp_MouseDown,
            &frmMenu::imgNtoDUp_MouseDown,    &frmMenu::imgDtoNUp_MouseDown,
            &frmMenu::imgExitUp_MouseDown,    &frmMenu::imgHelpUp_MouseDown,
        };
        (this->*handlers[i])(button, shift, x, y);
        return true;
    }
    return false;
}

// --- commands ---

void frmMenu::bringToFront()
{
    pf::WindowSystem::raiseWindow(this);
}

void frmMenu::runCommand(Command c)
{
    if (const auto& intercept = commandInterceptor(); intercept && intercept(c))
        return;
    switch (c) {
    case Command::NewNote:
        NewNote();
        break;
    case Command::ViewNoteStack:
        ViewNoteStack();
        break;
    case Command::ShowOptions:
        ShowOptions();
        break;
    case Command::SaveAll:
        SaveAll();
        break;
    case Command::AllToDesktop:
        AllToDesktop();
        break;
    case Command::AllToNoteStack:
        AllToNoteStack();
        break;
    case Command::ShowHelp:
        ShowHelp();
        break;
    case Command::ShowAbout:
        ShowAbout();
        break;
    case Command::ExitProgram:
        ExitProgram();
        break;
    }
}

void frmMenu::NewNote()
{
    bringToFront();
    if (!gNewNoteProps)
        return;
    NotePropsPtr props = newNoteProps();
    modCopyObject::CopyNote(*gNewNoteProps, *props);
    modCreateNote::CreateNote(props, vbFalse, modCreateNote::NewNote);
}

void frmMenu::ViewNoteStack()
{
    frmNoteStack* stack = frmNoteStack::instance();
    if (!stack)
        return;
    QPointer<frmNoteStack> guard(stack);
    pf::WindowSystem::raiseWindow(stack);
    stack->setWindowState(stack->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    stack->SetActivatedForm();
    if (!guard)
        return;
    stack->show();
    pf::WindowSystem::raiseWindow(stack); // a hidden stack could not come forward before
    stack->ShowNewTitle();
}

void frmMenu::ShowOptions()
{
    QPointer<frmMenu> self(this);
    runOptionsDialog();
    if (self)
        bringToFront();
}

void frmMenu::runOptionsDialog()
{
    // A second request while the dialog is open only brings it forward.
    if (frmOptions* open = frmOptions::ifLoaded()) {
        pf::WindowSystem::raiseWindow(open);
        return;
    }
    if (!gProgramOptions)
        return;
    QPointer<frmOptions> dlg(frmOptions::instance());
    pf::WindowSystem::raiseWindow(dlg);
    dlg->Initialize(*gProgramOptions);
    pf::Modal::show(dlg);
    if (dlg && gProgramOptions)
        dlg->OptionsResult(*gProgramOptions);
    frmOptions::unloadInstance();
}

void frmMenu::SaveAll()
{
    modForms::SaveAllNotes();
}

void frmMenu::AllToDesktop()
{
    bringToFront();
    if (AllToDesktopRunning || AllToNoteStackRunning)
        return;
    QPointer<frmMenu> self(this);
    AllToDesktopRunning = vbTrue;
    if (frmNoteStack* stack = frmNoteStack::instance())
        pf::Forms::callByName(stack, "TransferAllToDesktop");
    if (self)
        AllToDesktopRunning = vbFalse;
}

void frmMenu::AllToNoteStack()
{
    bringToFront();
    if (AllToDesktopRunning || AllToNoteStackRunning)
        return;
    QPointer<frmMenu> self(this);
    AllToNoteStackRunning = vbTrue;
    modForms::TransferAllToNoteStack();
    if (self)
        AllToNoteStackRunning = vbFalse;
}

void frmMenu::ShowHelp()
{
    bringToFront();
    modHelp::ShowHelp();
}

void frmMenu::ShowAbout()
{
    runAboutWindow(true);
}

void frmMenu::runAboutWindow(bool foreground)
{
    if (frmAbout* open = frmAbout::ifLoaded()) {
        pf::WindowSystem::raiseWindow(open);
        return;
    }
    QPointer<frmMenu> self(this);
    frmAbout* about = frmAbout::instance();
    if (foreground)
        pf::WindowSystem::raiseWindow(about);
    pf::Modal::show(about);
    frmAbout::unloadInstance();
    if (foreground && self)
        bringToFront();
}

// --- notification-area icon and popup menu ---

void frmMenu::TrayIcon_Message(int message)
{
    if (m_ending)
        return;
    if (windowState() & Qt::WindowMinimized)
        bringToFront();
    switch (message) {
    case pf::TrayIcon::LeftButtonDoubleClick:
        bringToFront();
        runCommand(Command::NewNote);
        break;
    case pf::TrayIcon::RightButtonUp: {
        bringToFront();
        QPointer<frmMenu> self(this);
        // The chosen item runs once the menu's own loop has ended.
        QAction* chosen = popupRunner()(mnuPopup, QCursor::pos());
        if (self && chosen)
            runMenuItem(chosen);
        break;
    }
    default:
        break;
    }
}

void frmMenu::runMenuItem(QAction* item)
{
    if (!item || m_ending)
        return;
    using Handler = void (frmMenu::*)();
    static const QHash<QString, Handler> handlers = {
        {QStringLiteral("mnuAbout"), &frmMenu::mnuAbout_Click},
        {QStringLiteral("mnuShow"), &frmMenu::mnuShow_Click},
        {QStringLiteral("mnuExit"), &frmMenu::mnuExit_Click},
        {QStringLiteral("mnuHelp"), &frmMenu::mnuHelp_Click},
        {QStringLiteral("mnuAllNoteStack"), &frmMenu::mnuAllNoteStack_Click},
        {QStringLiteral("mnuAllDesktop"), &frmMenu::mnuAllDesktop_Click},
        {QStringLiteral("mnuSave"), &frmMenu::mnuSave_Click},
        {QStringLiteral("mnuOptions"), &frmMenu::mnuOptions_Click},
        {QStringLiteral("mnuNotestack"), &frmMenu::mnuNotestack_Click},
        {QStringLiteral("mnuNew"), &frmMenu::mnuNew_Click},
        {QStringLiteral("mnuCancel"), &frmMenu::mnuCancel_Click},
    };
    if (const Handler h = handlers.value(item->objectName()))
        (this->*h)();
}

void frmMenu::mnuAbout_Click()
{
    bringToFront();
    runCommand(Command::ShowAbout);
}

void frmMenu::mnuShow_Click()
{
    bringToFront();
    setWindowState(Qt::WindowNoState);
    m_tray->remove();
    InTray = vbFalse;
    show();
    bringToFront();
}

void frmMenu::mnuExit_Click()
{
    bringToFront();
    runCommand(Command::ExitProgram);
}

void frmMenu::mnuHelp_Click()
{
    bringToFront();
    runCommand(Command::ShowHelp);
}

void frmMenu::mnuAllNoteStack_Click()
{
    bringToFront();
    runCommand(Command::AllToNoteStack);
}

void frmMenu::mnuAllDesktop_Click()
{
    bringToFront();
    runCommand(Command::AllToDesktop);
}

void frmMenu::mnuSave_Click()
{
    bringToFront();
    runCommand(Command::SaveAll);
}

void frmMenu::mnuOptions_Click()
{
    bringToFront();
    runCommand(Command::ShowOptions);
}

void frmMenu::mnuNotestack_Click()
{
    bringToFront();
    runCommand(Command::ViewNoteStack);
}

void frmMenu::mnuNew_Click()
{
    bringToFront();
    runCommand(Command::NewNote);
}

void frmMenu::mnuCancel_Click()
{
    bringToFront();
}

// --- the end of the program ---

void frmMenu::ExitProgram()
{
    runExitSequence();
}

void frmMenu::EndWithoutExitCommand()
{
    runExitSequence();
}

void frmMenu::runExitSequence()
{
    if (m_ending)
        return;
    m_ending = true;
    bringToFront();
    // Every way out saves: what was typed since the last auto-save is not lost.
    modForms::SaveAllNotesQuiet();
    Exiting = vbTrue;
    modForms::CloseAllForms();
    hide();
    Unload();
    // Notes that only lived in memory are lost: say so to whoever started us.
    pf::Program::end(modFileIO::LastSaveFailed() ? 1 : 0);
}

void frmMenu::Form_Unload()
{
    // Unloaded from outside the exit sequence: still save and close the rest.
    const bool inSequence = m_ending;
    if (!inSequence) {
        m_ending = true;
        modForms::SaveAllNotesQuiet();
    }
    Form_QueryUnload();
    pf::TermSignal::uninstall();
    if (!inSequence)
        pf::Program::end(modFileIO::LastSaveFailed() ? 1 : 0);
}

void frmMenu::Form_QueryUnload()
{
    if (m_listener) {
        if (m_listener->serverTimerOn())
            KillServerTimer();
        m_listener->StopListening();
    }
    modCreateNote::KeepSpareWindow(false);
    m_tray->remove();
    if (!Exiting) {
        Exiting = vbTrue;
        modForms::CloseAllForms();
    }
}

void frmMenu::KillServerTimer()
{
    if (m_listener)
        m_listener->KillServerTimer();
}

void frmMenu::closeEvent(QCloseEvent* event)
{
    // The close box, the system menu or the window system: the program ends.
    event->ignore();
    if (!m_ending)
        EndWithoutExitCommand();
}
