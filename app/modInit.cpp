#include "app/modInit.h"

#include "app/frmSplash.h"
#include "core/WindowCalls.h"
#include "core/modFileIO.h"
#include "core/modGlobals.h"
#include "core/modStatus.h"
#include "core/modTimers.h"
#include "mainwindow/frmMenu.h"
#include "notestack/frmNoteStack.h"
#include "notewindow/frmNote.h"
#include "notewindow/modCreateNote.h"
#include "notewindow/modFormsAll.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Program.h"
#include "platform/SingleInstance.h"
#include "platform/Twips.h"
#include "platformgui/WindowSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>

namespace modInit
{

namespace
{

bool g_fatal = false;
const QString kSecondCopy =
    QStringLiteral("You cannot have more than one instance of Razozodi running.");
QString g_programFolder;

void fatal(const QString& text)
{
    g_fatal = true;
    pf::MsgBox::show(text, pf::MsgBox::OKOnly | pf::MsgBox::Critical,
                     QStringLiteral("Fatal Program Error"));
}

// Another copy holds the lock, or (with a reason) no lock could be had: either
// way no second writer of the data folder may start.
void refuseSecondWriter()
{
    const QString why = pf::SingleInstance::failure();
    pf::SingleInstance::release();
    if (why.isEmpty())
        fatal(kSecondCopy);
    else
        fatal(QStringLiteral("Razozodi cannot make sure that no other copy of it is running:\n") +
              why +
              QStringLiteral("\nIt does not start, so that two copies cannot overwrite "
                             "each other's Razozodi."));
}

// A failing action of start-up is passed over; the next one runs.
template <typename F> void attempt(F&& action)
{
    try {
        action();
    } catch (...) {
    }
}

void status(const QString& text)
{
    attempt([&] { modStatus::SetStatus(text); });
}

// Twips per pixel follow the screen's logical resolution: 15 at 96 dpi.
void setTwipsPerPixel()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInch() : 96.0;
    if (dpi > 0)
        pf::Twips::setPerPixel(1440.0 / dpi);
}

void measureScale(const frmNote* tmpl)
{
    const int pixels = tmpl ? tmpl->width() : 0;
    const double p = pixels > 0 ? pixels : 1;
    gScaleFactor = MeasureScaleFactor(pf::Twips::fromPx(int(p)), p);
}

} // namespace

float MeasureScaleFactor(double twips, double pixels)
{
    if (!(pixels > 0) || !(twips > 0))
        return float(pf::Twips::perPixel() / 12.0);
    const float constant = float(254.0 / 3048.0);
    return float(double(constant) * twips / pixels);
}

bool EndedFatally()
{
    return g_fatal;
}

void setProgramFolder(const QString& folder)
{
    g_programFolder = folder;
}

void ConnectCore()
{
    windowCalls::set(
        {&modCreateNote::CreateNote, &modCreateNote::ShowNow, &modForms::SaveAllNotesQuiet});
}

void SaveWithoutDisplay()
{
    pf::Program::eventsGone();
    // A box would need the display; what it says goes to the error output.
    pf::MsgBox::setHandler([](const pf::MsgBox::Shown& box) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(box.title), qPrintable(box.prompt));
        return pf::MsgBox::defaultAnswer(box);
    });
    attempt([] { modForms::SaveAllNotesQuiet(false); });
    // A move or a save on the stack holds its batch open, and never finishes it.
    attempt(modFileIO::WriteImageNow);
}

void Main()
{
    // An end asked for meanwhile (a signal while a box of start-up is open)
    // waits until start-up has stopped at its next step.
    pf::Program::LongRun run;
    ConnectCore();
    g_fatal = false;
    // 1
    gReadingData = vbFalse;
    gNoteCount = 0;
    gDataFileBusy = vbFalse;

    // 2: before anything is loaded or touched. The data folder has a lock of
    // its own: copies with other runtime folders would overwrite each other's notes.
    const QString dataDir = QDir::currentPath() + QStringLiteral("/Data");
    if (!pf::SingleInstance::acquire() || !pf::SingleInstance::acquireFolder(dataDir)) {
        refuseSecondWriter();
        return;
    }

    // 3
    const QString programDir =
        g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
    gImagesPath = programDir + QStringLiteral("/images");
    gHelpIndexPath = programDir + QStringLiteral("/help/index.html");

    // 4: the help file is not needed to start.
    if (!QFileInfo(gImagesPath).isDir()) {
        fatal(QStringLiteral("Certain program components could not be found.\n"
                             "Please re-install."));
        pf::SingleInstance::release();
        return;
    }

    // 5, 6
    frmNote* tmpl = nullptr;
    attempt([&] { tmpl = frmNote::templateWindow(); });
    attempt(setTwipsPerPixel);
    attempt([&] { measureScale(tmpl); });

    // 7
    frmSplash* splash = nullptr;
    attempt([&] { splash = frmSplash::instance(); });
    status(QStringLiteral("Loading program ... "));
    attempt([&] {
        if (splash) {
            splash->show();
            splash->repaint();
        }
    });

    // 8, 9: a folder that cannot be made leaves the paths set; saves fail quietly.
    attempt([&] {
        if (!QFileInfo(dataDir).isDir())
            QDir().mkpath(dataDir);
    });
    // A copy started at the same moment may have made the folder first.
    if (!pf::SingleInstance::acquireFolder(dataDir)) {
        attempt([] { frmSplash::unloadInstance(); });
        refuseSecondWriter();
        return;
    }
    setDataPaths(dataDir);

    // 10, 11
    status(QStringLiteral("Setting program wide defaults ... "));
    attempt(SetProgramDefaults);
    attempt(LoadProgramOptions);
    attempt(SetNoteDefaults);
    attempt(SetNewNoteProps);

    // 12
    gFileButtonMargin = 250 * gScaleFactor;

    // 13: loading the menu window starts the listener.
    frmMenu* menu = nullptr;
    attempt([&] { menu = frmMenu::instance(); });
    attempt([&] {
        if (menu)
            menu->setWidth(4440 * gScaleFactor);
    });
    attempt([&] {
        if (menu)
            menu->setHeight(3540 * gScaleFactor);
    });

    if (pf::Program::stopping())
        return;

    // 14
    gVersionText = QStringLiteral("v.1.0.0");

    // 15: stacked Jotlings are added to it while the data file is read.
    status(QStringLiteral("Loading program components... "));
    frmNoteStack* stack = nullptr;
    attempt([&] { stack = frmNoteStack::instance(); });
    attempt([&] {
        if (stack)
            stack->Initialize();
    });

    // 16: the reader clears gReadingData on every path.
    status(QStringLiteral("Reading data file ... "));
    attempt(modFileIO::ReadDataFile);
    while (gReadingData)
        pf::Clock::DoEvents();
    if (pf::Program::stopping())
        return;

    // 17
    attempt([] { modTimers::SetAutoSaveTimer(vbTrue); });

    // 18
    attempt([&] {
        if (frmSplash* s = frmSplash::ifLoaded())
            s->hide();
    });
    attempt([&] {
        if (menu)
            pf::WindowSystem::raiseWindow(menu);
    });
    attempt([&] {
        if (menu) {
            menu->show();
            pf::WindowSystem::raiseWindow(menu);
        }
    });

    // 19
    attempt(frmSplash::unloadInstance);

    // 20: also writes back the stored records that failed to load. The windows
    // just shown paint once the main loop runs, after the file is written.
    attempt([] { modForms::SaveAllNotesQuiet(false); });
}

} // namespace modInit
