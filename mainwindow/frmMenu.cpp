#include "mainwindow/frmMenu.h"
#include "mainwindow/frmMenuPrivate.h"
#include "mainwindow/modProgramIcon.h"

#include "core/modFileIO.h"
#include "core/modGlobals.h"
#include "network/NoteListener.h"
#include "notewindow/modCreateNote.h"
#include "notewindow/modFormsAll.h"
#include "platform/Program.h"
#include "platform/TermSignal.h"
#include "platform/Twips.h"
#include "platformgui/Color.h"
#include "platformgui/PopupMenu.h"
#include "platformgui/TrayIcon.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif

using namespace frmMenuPrivate;

namespace
{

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

QPixmap picture(const QString& name)
{
    // A missing picture leaves the control empty.
    return QPixmap(gImagesPath + QLatin1Char('/') + name);
}

QIcon programIcon()
{
    const QIcon icon = modProgramIcon::icon();
    if (!icon.isNull())
        return icon;
    // The notification area needs some picture to show.
    QPixmap fallback(32, 32);
    fallback.fill(QColor(255, 255, 160));
    return QIcon(fallback);
}

} // namespace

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
    // The session manager asks for the data before the session may end; the
    // end itself comes later (or not at all, when the user cancels it).
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [self](QSessionManager&) {
        if (self)
            self->CommitData();
    });
#endif
    pf::TermSignal::install([endOutside](int) { endOutside(); });

    m_loaded = true;
    m_listener = new NoteListener(this);
    m_listener->StartListening(gProgramOptions ? gProgramOptions->listeningPortValue() : 0);
    if (m_listener->isListening())
        modCreateNote::KeepSpareWindow();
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
    // Inside a move or a save of all Jotlings the sequence waits until the run
    // has unwound: it unloads the windows the run works on.
    QPointer<frmMenu> self(this);
    pf::Program::requestEnd([self] {
        if (self)
            self->endNow();
    });
}

void frmMenu::endNow()
{
    if (m_closing)
        return;
    m_closing = true;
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

void frmMenu::CommitData()
{
    if (!m_closing)
        modForms::SaveAllNotesQuiet();
}

void frmMenu::Form_Unload()
{
    // Unloaded from outside the exit sequence: still save and close the rest.
    const bool inSequence = m_closing;
    if (!inSequence) {
        m_ending = m_closing = true;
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
