#pragma once
// The alarm dialog of one Jotling: alarm on or off, its date and time, the sound
// file and flashing. Edits a working copy that reaches the Jotling only after OK.
//
// The opener: auto* f = frmAlarmSettings::instance(); f->Initialize(props);
// pf::Modal::show(f); f->AlarmResult(props); frmAlarmSettings::unloadInstance();
#include "core/clsAlarmProps.h"
#include "core/clsNoteProps.h"
#include "core/vbtypes.h"
#include "notedialogs/AlarmPage.h"
#include "platformgui/Form.h"

#include <QString>

class QLabel;
class QPushButton;

class frmAlarmSettings : public pf::Form,
                         public AlarmPage<clsAlarmProps>,
                         public pf::SingleForm<frmAlarmSettings>
{
    Q_OBJECT
public:
    // Fills the working copy from the Jotling and sets the controls.
    Q_INVOKABLE void Initialize(clsNoteProps& props);
    // After an accepted OK writes the ten alarm fields back; otherwise nothing.
    Q_INVOKABLE void AlarmResult(clsNoteProps& props);

    clsAlarmProps mAlarm;
    VBBool mOKPressed = vbFalse;

    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* lblTest = nullptr;

    void OKButton_Click();
    void CancelButton_Click();

    QString ShortenPath(const QString& text, float maxWidth, const QString& fontName,
                        float fontSize) override;

protected:
    void Form_Unload() override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class pf::GlobalForm<frmAlarmSettings>;
    frmAlarmSettings();
    void Form_Load();
};
