// The program: start-up, then the event loop for as long as windows are loaded.
#include "app/EventDispatcher.h"
#include "app/modInit.h"
#include "platform/Forms.h"
#include "platform/MsgBox.h"
#include "platform/Program.h"
#include "platform/SingleInstance.h"
#include "platformgui/MsgBoxGui.h"
#include "platformgui/Sound.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QMetaObject>

#include <cstdio>
#include <cstdlib>

namespace
{

// Automated runs on the offscreen platform cannot press a button: there, and
// only when asked, each box is written to the error output and answered with
// its default button.
void installTestBoxHandler()
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen") ||
        qEnvironmentVariable("RAZOZODI_TEST_MSGBOX") != QLatin1String("stderr"))
        return;
    pf::MsgBox::setHandler([](const pf::MsgBox::Shown& box) {
        QString prompt = box.prompt;
        prompt.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        std::fprintf(stderr, "MsgBox [%s] %s\n", qPrintable(box.title), qPrintable(prompt));
        std::fflush(stderr);
        return pf::MsgBox::defaultAnswer(box);
    });
}

// Set while main() runs its loop: an exit() then comes from a library below
// it (Qt's xcb plugin when the X connection breaks), not from our own end.
bool g_looping = false;

void saveAtExit()
{
    if (g_looping && !pf::Program::ended())
        modInit::SaveWithoutDisplay();
}

} // namespace

int main(int argc, char** argv)
{
    if (const int played = pf::Sound::runPlayerIfAsked(argc, argv); played >= 0)
        return played;
    EventDispatcher::choose();
    QApplication app(argc, argv);
    EventDispatcher::restoreEnvironment();
    QApplication::setApplicationName(QStringLiteral("Razozodi"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    // Hidden windows stay loaded; the program ends when the last one unloads
    // (or the exit sequence ends it).
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(
        QIcon(QCoreApplication::applicationDirPath() + QStringLiteral("/images/razozodi.png")));

    // The windows are designed around the classic 8.25-point sans serif; Liberation
    // Sans has the metrics closest to it, so captions fit their designed widths.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPointSizeF(8.25);
    QApplication::setFont(designFont);
    pf::MsgBox::installWidgetHandler();
    installTestBoxHandler();

    modInit::Main();
    if (modInit::EndedFatally())
        return 1;
    if (pf::Forms::loaded().isEmpty())
        return 0;

    // Queued: the unload that empties the list finishes before the loop ends.
    pf::Forms::setLastUnloadedHook(
        [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); });
    // Registered once start-up has made what the save needs: what is made
    // after an atexit registration is destroyed before the handler runs.
    g_looping = true;
    std::atexit(saveAtExit);
    // An end asked for during start-up runs before the loop; one asked for
    // inside a long run, once the run has unwound and the loop was left.
    int rc = 0;
    if (!pf::Program::runPendingEnd()) {
        rc = app.exec();
        pf::Program::runPendingEnd();
    }
    g_looping = false;
    pf::SingleInstance::release();
    return pf::Program::ended() ? pf::Program::endCode() : rc;
}
