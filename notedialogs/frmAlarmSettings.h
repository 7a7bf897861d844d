#pragma once
// The alarm dialog of one Jotling: alarm on or off, its date and time, the sound
// file and flashing. Edits a working copy that reaches the Jotling only after OK.
//
// The opener: auto* f = frmAlarmSettings::instance(); f->Initialize(props);
// pf::Modal::show(f); f->AlarmResult(props); frmAlarmSettings::unloadInstance();
#include "core/clsAlarmProps.h"
#include "core/clsNoteProps.h"
#include "core/vbtypes.h"
#include "platform/Form.h"

#include <QString>

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class QTimeEdit;

class frmAlarmSettings : public pf::Form
{
    Q_OBJECT
public:
    static frmAlarmSettings* instance();
    static frmAlarmSettings* ifLoaded();
    static void unloadInstance();

    // Fills the working copy from the Jotling and sets the controls.
    Q_INVOKABLE void Initialize(clsNoteProps& props);
    // After an accepted OK writes the ten alarm fields back; otherwise nothing.
    Q_INVOKABLE void AlarmResult(clsNoteProps& props);

    clsAlarmProps mAlarm;
    VBBool mOKPressed = vbFalse;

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
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* lblTest = nullptr;

    void chkAlarm_Click();
    void chkSoundFile_Click();
    void chkFlash_Click();
    void lblAlarm_Click();
    void lblSoundFile_Click();
    void lblFlash_Click();
    void dtpAlarmDate_Change();
    void dtpAlarmTime_Change();
    void cmdSoundFile_Click();
    void OKButton_Click();
    void CancelButton_Click();

    QString ShortenPath(const QString& text, float maxWidth, const QString& fontName,
                        float fontSize);

protected:
    void Form_Unload() override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class pf::GlobalForm<frmAlarmSettings>;
    frmAlarmSettings();
    void Form_Load();
    void EnableAlarmControls();
    void DisableAlarmControls();
    void setSoundCaption(const QString& path);
    void loadPickers();
};
