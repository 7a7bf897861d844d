#pragma once
// Shared set-up of the alarm and settings dialog tests: a fixed clock, the
// display scale, recorded message boxes and choosers answered by the test.
#include "core/clsNoteProps.h"
#include "core/modGlobals.h"
#include "notedialogs/CheckLabel.h"
#include "notedialogs/frmAlarmSettings.h"
#include "notedialogs/frmSettings.h"
#include "platform/Clock.h"
#include "platform/Forms.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platformgui/Color.h"
#include "platformgui/CommonDialog.h"
#include "platformgui/Form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

class DialogFixture : public ::testing::Test
{
protected:
    static QDateTime fixedNow() { return QDateTime(QDate(2024, 5, 10), QTime(12, 0, 0)); }

    void SetUp() override
    {
        gScaleFactor = 1.25f;
        pf::Twips::setPerPixel(15);
        gFileButtonMargin = 250 * gScaleFactor;
        pf::Clock::setNow(fixedNow());
        boxes = std::make_unique<pf::MsgBox::Recorder>();
    }

    void TearDown() override
    {
        pf::CommonDialog::setOpenHook(nullptr);
        pf::CommonDialog::setColorHook(nullptr);
        pf::CommonDialog::setFontHook(nullptr);
        frmAlarmSettings::unloadInstance();
        frmSettings::unloadInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.reset();
        pf::Clock::reset();
    }

    // A Jotling with an alarm one day ahead of the fixed clock.
    static clsNoteProps withAlarm()
    {
        clsNoteProps p;
        p.AlarmOn = vbTrue;
        p.AlarmDateDay = 11;
        p.AlarmDateMonth = 5;
        p.AlarmDateYear = 2024;
        p.AlarmTimeHour = 8;
        p.AlarmTimeMinute = 30;
        p.AlarmTimeSecond = 15;
        return p;
    }

    // The open-file chooser answers with `name`; nullopt plays Cancel. The
    // request it was shown with is kept.
    void answerOpen(std::optional<QString> name)
    {
        pf::CommonDialog::setOpenHook([this, name](pf::CommonDialog::OpenFile& r) {
            lastOpen = r;
            ++opens;
            if (name)
                r.fileName = *name;
        });
    }

    static int box(const QCheckBox* b) { return CheckLabel::value(b); }

    static QColor textColor(const QLabel* l)
    {
        return l->palette().color(QPalette::Active, QPalette::WindowText);
    }
    static QColor grey() { return pf::Color::toQColor(pf::Color::system(pf::Color::GrayText)); }
    static QColor black() { return pf::Color::toQColor(pf::Color::system(pf::Color::ButtonText)); }

    // Width in twips of a caption in a button's font.
    static double captionTw(const QPushButton* b)
    {
        return QFontMetricsF(b->font()).horizontalAdvance(b->text()) * pf::Twips::perPixel();
    }
    static double roomTw(const QPushButton* b)
    {
        return b->width() * pf::Twips::perPixel() - gFileButtonMargin;
    }

    static QString longPath()
    {
        return QStringLiteral("/home/someone/a/very/long/folder/name/that/keeps/going/on/and/"
                              "on/sounds/alarm-bell.wav");
    }

    std::unique_ptr<pf::MsgBox::Recorder> boxes;
    pf::CommonDialog::OpenFile lastOpen;
    int opens = 0;
};

// A stand-in for a Jotling window made hidden while a dialog was open.
class HiddenJotling : public pf::Form
{
public:
    HiddenJotling() : pf::Form(QStringLiteral("frmNote")) { pf::Forms::setTag(this, "1"); }
};
