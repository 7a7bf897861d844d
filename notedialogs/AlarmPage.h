#pragma once
// The alarm controls of the alarm dialog and of the settings dialog's alarm
// page, and what they do to the dialog's working copy: a record with the alarm
// fields (clsAlarmProps or clsSettingsProps). The dialog derives from it after
// pf::Form, hands in itself and its working copy, and keeps its own layout
// table, tab order and OK.
#include <QString>

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class QTimeEdit;
class QWidget;

namespace pf
{
class Form;
}

template <class Props> class AlarmPage
{
public:
    // Check boxes hold 0 (cleared), 1 (ticked) or 2 (greyed).
    QCheckBox* chkAlarm = nullptr;
    QLabel* lblAlarm = nullptr;
    QFrame* shaAlarm = nullptr;
    QFrame* fraAlarmIn = nullptr;
    QLabel* lblAlarmDate = nullptr;
    QDateEdit* dtpAlarmDate = nullptr;
    QLabel* lblAlarmTime = nullptr;
    QTimeEdit* dtpAlarmTime = nullptr;
    QLabel* lblAlarm1 = nullptr;
    QCheckBox* chkSoundFile = nullptr;
    QLabel* lblSoundFile = nullptr;
    QFrame* shaSoundFile = nullptr;
    QPushButton* cmdSoundFile = nullptr;
    QCheckBox* chkFlash = nullptr;
    QLabel* lblFlash = nullptr;
    QFrame* shaFlash = nullptr;

    void chkAlarm_Click();
    void chkSoundFile_Click();
    void chkFlash_Click();
    void lblAlarm_Click();
    void lblSoundFile_Click();
    void lblFlash_Click();
    void dtpAlarmDate_Change();
    void dtpAlarmTime_Change();
    void cmdSoundFile_Click();

protected:
    // Only kept here: `fields` may be a member the dialog has yet to build.
    AlarmPage(pf::Form* form, Props& fields) : mForm(form), mFields(fields) {}
    ~AlarmPage() = default;

    // Makes the switch on `page` and the rest in fraAlarmIn there, and ties
    // them to their handlers.
    void makeAlarmControls(QWidget* page);
    // Shows the working copy just filled from the Jotling; an alarm that is
    // off starts from now.
    void showAlarm();
    void EnableAlarmControls();
    void DisableAlarmControls();
    void setSoundCaption(const QString& path);
    void loadPickers();

    // OK's checks of the alarm: a time that has passed, and a sound asked for
    // with no file. A refusal is told in a message box, after which the dialog
    // may be gone, and answers false.
    bool alarmTimeAccepted();
    bool soundFileAccepted();

    // The dialog's text fitting, measured on its hidden label.
    virtual QString ShortenPath(const QString& text, float maxWidth, const QString& fontName,
                                float fontSize) = 0;

private:
    pf::Form* mForm;
    Props& mFields;
};
