/*
 * Checks that the ways out of the menu window share one outcome: notes saved, windows closed, the
 * end hook called once. MenuEndTest runs the same steps for each way and reads the order from the
 * shared log. The tests after it cover a signal that arrives through the event loop, a repeated
 * end, the listener and a new load. A session manager's request is the contrast: it saves but
 * leaves the window loaded.
 */
#include "MenuFixture.h"

#include "network/NoteListener.h"
#include "platform/TermSignal.h"

#include <QAction>
#include <QGuiApplication>
#include <QHostAddress>
#include <QMenu>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <csignal>
#include <cstddef>
#include <ostream>

namespace
{

// Every save comes before the first window goes, the windows go last loaded
// first, and the program ends once, at the end.
void expectSavedThenClosed(const QStringList& log)
{
    // Holds only if the caller loaded note 1 before note 2, since the destroy entries run in
    // reverse order of loading.
    const QStringList expected = {"save:1", "save:2", "destroy:2", "destroy:1", "end"};
    EXPECT_EQ(log, expected);
}

} // namespace

// The name also becomes part of the generated test name, so it may hold only letters, digits and
// underscores, and must be unique.
struct EndCase {
    const char* name;
    std::function<void(frmMenu*)> end;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

class MenuEndTest : public MenuTest, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(MenuEndTest, SavesChangedJotlingsThenClosesEveryWindow)
{
    frmMenu* m = load();
    m->show();
    // A QPointer turns null when its object is deleted, which lets the checks below tell an
    // unloaded window from a deleted one.
    QPointer<frmMenu> menu(m);
    QPointer<FakeNote> a = new FakeNote(1);
    QPointer<FakeNote> b = new FakeNote(2);

    GetParam().end(m);

    expectSavedThenClosed(eventLog());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(frmMenu::ifLoaded(), nullptr);
    ASSERT_TRUE(menu); // deleted only once control is back in the event loop
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(menu->trayIcon()->isShown());
    EXPECT_TRUE(menu->Exiting);
    EXPECT_TRUE(pf::Forms::loaded().isEmpty());
    flushDeletes();
    EXPECT_TRUE(menu.isNull());
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MenuEndTest,
    ::testing::Values(EndCase{"ExitProgram", [](frmMenu* m) { m->ExitProgram(); }},
                      EndCase{"ExitButton", [](frmMenu* m) { m->imgExitUp_MouseDown(1, 0, 0, 0); }},
                      EndCase{"PopupExit",
                              [](frmMenu* m) {
                                  // The replaced runner returns the Exit item as if the user had
                                  // picked it, so no real menu waits for input. TearDown puts the
                                  // saved runner back.
                                  QAction* exitItem = m->mnuPopup->findChild<QAction*>("mnuExit");
                                  frmMenu::popupRunner() = [exitItem](QMenu*, const QPoint&) {
                                      return exitItem;
                                  };
                                  m->TrayIcon_Message(pf::TrayIcon::RightButtonUp);
                              }},
                      EndCase{"CloseBox", [](frmMenu* m) { m->close(); }},
                      EndCase{"CloseBoxWhileInTray",
                              [](frmMenu* m) {
                                  // Minimising has to put the window in the tray first; otherwise
                                  // this case would only repeat CloseBox.
                                  m->setWindowState(Qt::WindowMinimized);
                                  ASSERT_TRUE(m->InTray);
                                  m->close();
                              }},
                      EndCase{"TermSignal", [](frmMenu*) { pf::TermSignal::deliver(SIGTERM); }},
                      EndCase{"UnloadedFromOutside", [](frmMenu* m) { m->Unload(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, ARealTermSignalEndsThroughTheEventLoop)
{
    frmMenu* m = load();
    QPointer<frmMenu> menu(m);
    new FakeNote(1);
    new FakeNote(2);
    ::raise(SIGTERM);
    // The handler only wrote to the pipe; the end runs from the event loop.
    EXPECT_EQ(ends, 0);
    // The loop stops as soon as the end hook has counted, and the limit on rounds turns a signal
    // that never arrives into a failed comparison instead of a hang.
    for (int i = 0; i < 1000 && ends == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    expectSavedThenClosed(eventLog());
}

TEST_F(MenuTest, EndingTwiceEndsOnce)
{
    frmMenu* m = load();
    new FakeNote(1);
    // A second way out arriving while the first one saves.
    bool nested = false;
    frmMenu::commandInterceptor() = [&](frmMenu::Command) { return false; };
    eventLog().clear();
    QPointer<frmMenu> menu(m);
    m->ExitProgram();
    // The window is unloaded but its deletion is still deferred, so it can be asked to end twice
    // more. The nested flag proves that this branch ran and that the single save and end were
    // really put to the test.
    if (menu) {
        menu->close();
        menu->ExitProgram();
        nested = true;
    }
    EXPECT_TRUE(nested);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(eventLog().count("save:1"), 1);
}

TEST_F(MenuTest, EndingStopsTheReceiveTimerAndTheListener)
{
    quint16 port = 0;
    {
        // Port 0 lets the system pick a free port. The probe closes at the end of the block, which
        // frees the number for the listener that load() starts.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    gProgramOptions->setListeningPort(QString::number(port));
    frmMenu* m = load();
    NoteListener* listener = m->listener();
    ASSERT_NE(listener, nullptr);
    ASSERT_TRUE(listener->isListening());

    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, port);
    // The receive timer is off until the peer's connection has been handled, and that needs events
    // to be processed.
    for (int i = 0; i < 1000 && !listener->serverTimerOn(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(listener->serverTimerOn());

    m->ExitProgram();
    EXPECT_FALSE(listener->serverTimerOn());
    EXPECT_FALSE(listener->isListening());
    EXPECT_EQ(ends, 1);
}

TEST_F(MenuTest, ANewLoadAfterTheEndStartsClean)
{
    frmMenu* m = load();
    m->ExitProgram();
    // Really deletes the first window, so the second load cannot meet its remains.
    flushDeletes();
    frmMenu* again = load();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->Exiting);
    EXPECT_FALSE(again->isEnding());
}

TEST_F(MenuTest, TheSessionManagersRequestSavesAndTheProgramGoesOn)
{
    frmMenu* m = load();
    QPointer<frmMenu> menu(m);
    new FakeNote(1);
    new FakeNote(2);
    // The request as the session manager makes it; the handler does not look
    // at the manager, which a test cannot make.
    const int signal = qGuiApp->metaObject()->indexOfSignal("commitDataRequest(QSessionManager&)");
    ASSERT_GE(signal, 0);
    // Zeroed, aligned storage stands in for the manager, as the signal needs only an address to
    // pass as its reference. In the argument array, slot 0 is for a return value, null for a void
    // signal, and slot 1 holds the first parameter.
    alignas(std::max_align_t) char manager[sizeof(void*) * 4] = {};
    void* args[] = {nullptr, manager};
    QMetaObject::activate(qGuiApp, signal, args);

    EXPECT_EQ(eventLog(), QStringList({"save:1", "save:2"}));
    EXPECT_EQ(ends, 0);
    ASSERT_TRUE(menu);
    EXPECT_EQ(frmMenu::ifLoaded(), m);
    EXPECT_FALSE(m->isEnding());
}
