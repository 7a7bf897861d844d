// Which window a modal window belongs to (and hands the focus back to): the
// active one, and for a modal window opened right after another has closed,
// the owner of that one, since the window manager has moved the focus on.
#include "platformgui/Modal.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace
{

class ModalOwnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (QWidget* w : {&first, &second}) {
            w->resize(200, 100);
            w->show();
        }
        activate(&first);
    }

    static void activate(QWidget* w)
    {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));
    }

    // Shows a modal window and returns the window it belonged to while shown;
    // during it runs what the person or the window manager did.
    QWindow* ownerOfModal(const std::function<void()>& during = {})
    {
        QWindow* owner = nullptr;
        const pf::Modal::ScopedHook hook([&](QWidget* shown) {
            owner = shown->windowHandle()->transientParent();
            if (during)
                during();
        });
        QWidget box;
        pf::Modal::show(&box);
        return owner;
    }

    // Back in an event loop that waits for events, as after a handler returns.
    static void idle()
    {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }

    QWidget first, second;
};

TEST_F(ModalOwnerTest, AModalWindowBelongsToTheActiveWindowOnceTheEventLoopHasWaited)
{
    EXPECT_EQ(ownerOfModal(), first.windowHandle());
    idle();
    activate(&second);
    EXPECT_EQ(ownerOfModal(), second.windowHandle());
}

TEST_F(ModalOwnerTest, ModalWindowsOpenedOneAfterAnotherBelongToTheFirstOwner)
{
    // The window manager gives the focus to another window as the first one closes.
    EXPECT_EQ(ownerOfModal([this] { activate(&second); }), first.windowHandle());
    EXPECT_EQ(ownerOfModal(), first.windowHandle());
    EXPECT_EQ(ownerOfModal(), first.windowHandle());
}

TEST_F(ModalOwnerTest, AModalWindowOpenedFromAChainedOneBelongsToIt)
{
    QWindow* inner = nullptr;
    QWidget* outerBox = nullptr;
    ownerOfModal();
    const pf::Modal::ScopedHook hook([&](QWidget* shown) {
        if (!outerBox) {
            outerBox = shown;
            shown->activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([shown] { return QApplication::activeWindow() == shown; }));
            QWidget nested;
            pf::Modal::show(&nested);
            return;
        }
        inner = shown->windowHandle()->transientParent();
    });
    QWidget box;
    pf::Modal::show(&box);
    EXPECT_EQ(inner, box.windowHandle());
}

TEST_F(ModalOwnerTest, AHiddenOwnerEndsTheChain)
{
    ownerOfModal();
    first.hide();
    activate(&second);
    EXPECT_EQ(ownerOfModal(), second.windowHandle());
}

} // namespace
