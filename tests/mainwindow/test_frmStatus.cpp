/*
 * Checks the small progress window: its scaled layout, the text and maximum it is given, and its
 * Cancel flag. The window is a single instance that instance() creates on demand and
 * unloadInstance() removes. Cancelling only sets Cancelled; the window stays up until its caller
 * unloads it, and a new instance starts with the flag clear.
 */
#include "core/modGlobals.h"
#include "mainwindow/frmStatus.h"
#include "platform/Forms.h"
#include "platform/Twips.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

class StatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // At 1.25 and 15 twips to the pixel the window's 3372 x 1692 twips come to whole pixels:
        // 3372 * 1.25 / 15 = 281 and 1692 * 1.25 / 15 = 141.
        gScaleFactor = 1.25f;
        pf::Twips::setPerPixel(15);
    }
    void TearDown() override
    {
        frmStatus::unloadInstance();
        // Deferred deletions wait for an event loop, and none runs between tests, so they are
        // carried out here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(StatusTest, LoadsScaledWithNothingDoneAndNotCancelled)
{
    frmStatus* s = frmStatus::instance();
    EXPECT_EQ(pf::Forms::formName(s), "frmStatus");
    EXPECT_EQ(s->windowTitle(), "Status");
    EXPECT_EQ(s->Cancelled, vbFalse);
    EXPECT_EQ(s->proStatus->minimum(), 0);
    EXPECT_EQ(s->proStatus->value(), 0);
    EXPECT_EQ(s->lblStatus->text(), "Status");
    EXPECT_EQ(s->cmdCancel->text(), "Cancel");
    EXPECT_EQ(s->size(), pf::Twips::designRect(0, 0, 3372, 1692).size());
    EXPECT_EQ(s->lblStatus->geometry(), pf::Twips::designRect(240, 240, 2892, 252));
    EXPECT_EQ(s->proStatus->geometry(), pf::Twips::designRect(240, 600, 2892, 168));
    EXPECT_EQ(s->cmdCancel->geometry(), pf::Twips::designRect(1080, 1080, 1215, 375));
    // No close box and no taskbar entry.
    EXPECT_FALSE(s->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(s->windowType(), Qt::Tool);
    EXPECT_FALSE(s->isVisible());
}

TEST_F(StatusTest, InitializeShowsTheTextAsPlainTextAndSetsTheMaximum)
{
    frmStatus* s = frmStatus::instance();
    QString text = QStringLiteral("Saving <b>jotlings</b> ...");
    // Passed as a variable and checked again after the call, which must leave it unchanged.
    qint32 count = 7;
    s->Initialize(text, count);
    // The tags must come back as typed, since a name containing markup should be shown and not
    // formatted.
    EXPECT_EQ(s->lblStatus->text(), text);
    EXPECT_EQ(s->lblStatus->textFormat(), Qt::PlainText);
    EXPECT_EQ(s->proStatus->maximum(), 7);
    EXPECT_EQ(count, 7);
    s->proStatus->setValue(3);
    EXPECT_EQ(s->proStatus->value(), 3);
}

TEST_F(StatusTest, CancelStaysSetUntilTheWindowIsLoadedAnew)
{
    frmStatus* s = frmStatus::instance();
    s->show();
    QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
    EXPECT_EQ(s->Cancelled, vbTrue);
    s->cmdCancel_Click(); // twice is as once
    EXPECT_EQ(s->Cancelled, vbTrue);
    EXPECT_TRUE(s->isVisible()); // the caller unloads it
    EXPECT_EQ(frmStatus::instance(), s);

    frmStatus::unloadInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmStatus::ifLoaded(), nullptr);
    EXPECT_EQ(frmStatus::instance()->Cancelled, vbFalse);
}

TEST_F(StatusTest, AWindowManagerCloseActsAsCancel)
{
    frmStatus* s = frmStatus::instance();
    s->show();
    // The close request is turned down after setting the flag, so a caller still using the window
    // doesn't lose it.
    s->close();
    EXPECT_EQ(s->Cancelled, vbTrue);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(frmStatus::ifLoaded(), s);
}
