/*
 * Gives each menu-window test fresh globals rooted in a temporary directory and takes over the end
 * of the program. SetUp fills those globals before load() creates the window, and TearDown ends
 * the window and then puts the hooks back. The fake notes and the end hook append to one shared
 * log, so a test can compare the order of events across windows.
 */
#include "MenuFixture.h"

#include "core/clsNoteProps.h"

#include <QApplication>
#include <QEvent>

QStringList& eventLog()
{
    static QStringList l;
    return l;
}

FakeNote::FakeNote(int n) : pf::Form(QStringLiteral("frmNote")), number(n)
{
    pf::Forms::setTag(this, QStringLiteral("1"));
}

void FakeNote::SaveThisNote()
{
    eventLog() << QStringLiteral("save:%1").arg(number);
}
void FakeNote::Destroy()
{
    eventLog() << QStringLiteral("destroy:%1").arg(number);
}
void FakeNote::ToTheNoteStack()
{
    eventLog() << QStringLiteral("move:%1").arg(number);
    // Emptying duringMove before the call keeps it to one run, even if the callback moves this
    // note again.
    if (auto f = std::exchange(duringMove, nullptr))
        f();
    Unload();
}

void MenuTest::SetUp()
{
    ASSERT_TRUE(tmp.isValid());
    eventLog().clear();
    gScaleFactor = 1.25f;
    pf::Twips::setPerPixel(15);
    gImagesPath = tmp.path(); // no pictures: the window must still load
    gHelpIndexPath = tmp.path() + QStringLiteral("/help/index.html");
    gDatPath = tmp.path() + QStringLiteral("/razozodi.dat");
    gBakPath = tmp.path() + QStringLiteral("/razozodi.bak");
    gProgramOptions = std::make_shared<clsprogramoptions>(); // port 0: no listener
    gNewNoteProps = newNoteProps();
    pf::Program::setEndHook([this](int) {
        ++ends;
        eventLog() << QStringLiteral("end");
    });
    pf::TrayIcon::setAvailableOverride(1);
    frmMenu::commandInterceptor() = nullptr;
    savedPopupRunner = frmMenu::popupRunner();
}

void MenuTest::TearDown()
{
    frmMenu::commandInterceptor() = nullptr;
    // Ending the window still calls the end hook, so the hook is removed only further down.
    if (frmMenu* m = frmMenu::ifLoaded())
        m->ExitProgram();
    // Whatever a test left loaded goes too.
    for (QObject* f : pf::Forms::loaded())
        if (auto* form = qobject_cast<pf::Form*>(f))
            form->Unload();
    flushDeletes();
    frmMenu::popupRunner() = savedPopupRunner;
    pf::Program::setEndHook(nullptr);
    pf::TrayIcon::setAvailableOverride(-1);
    gScaleFactor = 1.25f;
}

frmMenu* MenuTest::load(float scale)
{
    gScaleFactor = scale;
    return frmMenu::instance();
}

void MenuTest::flushDeletes()
{
    // No event loop is running here, so deferred deletions wait until they are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
