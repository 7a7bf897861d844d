#pragma once
// The settings dialog of one Jotling: appearance, password and alarm on three
// tabbed pages. Edits a working copy that reaches the Jotling only after OK.
//
// The opener: auto* f = frmSettings::instance(); f->Initialize(props);
// f->setWindowTitle(...); pf::Modal::show(f); f->SettingsResult(props);
// frmSettings::unloadInstance();
#include "core/clsNoteProps.h"
#include "core/clsSettingsProps.h"
#include "core/vbtypes.h"
#include "notedialogs/AlarmPage.h"
#include "notedialogs/PwdPage.h"
#include "platformgui/Form.h"

#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabBar;
class QWidget;

class frmSettings : public pf::Form,
                    public AlarmPage<clsSettingsProps>,
                    public PwdPage<clsSettingsProps>,
                    public pf::SingleForm<frmSettings>
{
    Q_OBJECT
public:
    // Fills the working copy from the Jotling and sets every page from it.
    Q_INVOKABLE void Initialize(clsNoteProps& props);
    // After an accepted OK writes all 22 fields back; otherwise nothing.
    Q_INVOKABLE void SettingsResult(clsNoteProps& props);

    clsSettingsProps mSettings;
    VBBool mOKPressed = vbFalse;
    float mPageLeft = 0;
    float mPageTop = 0;

    // Tabs 0..2 of the strip are the pages Appearance, Password and Alarm.
    QTabBar* TabOptions = nullptr;
    QFrame* fraAppearanceOut = nullptr;
    QFrame* fraPasswordOut = nullptr;
    QFrame* fraAlarmOut = nullptr;
    QFrame* fraCommand = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblTest = nullptr;

    // Appearance
    QFrame* fraFont = nullptr;
    QLabel* lblFont1 = nullptr;
    QLabel* lblFontName = nullptr;
    QLabel* lblFont2 = nullptr;
    QLabel* lblFontSize = nullptr;
    QLabel* lblFont3 = nullptr;
    QLabel* lblFontStyle = nullptr;
    QPushButton* cmdFont = nullptr;
    QFrame* fraColors = nullptr;
    QLabel* lblForeColor = nullptr;
    QPushButton* cmdForeColor = nullptr;
    QLabel* lblBackColor = nullptr;
    QPushButton* cmdBackColor = nullptr;
    QCheckBox* chkBackPic = nullptr;
    QLabel* lblBackPic = nullptr;
    QFrame* shaBackPic = nullptr;
    QPushButton* cmdPicFile = nullptr;

    void TabOptions_Click();
    // Ctrl+Tab (key code 9, shift state 2) moves to the next page.
    void HandleCtrlTab(qint16 keyCode, qint16 shift);

    void cmdFont_Click();
    void cmdForeColor_Click();
    void cmdBackColor_Click();
    void chkBackPic_Click();
    void cmdPicFile_Click();
    void lblBackPic_Click();

    void cmdOK_Click();
    void cmdCancel_Click();

    QString ShortenString(const QString& text, float maxWidth, const QString& fontName,
                          float fontSize);
    QString ShortenPath(const QString& text, float maxWidth, const QString& fontName,
                        float fontSize) override;

protected:
    void Form_Unload() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class pf::GlobalForm<frmSettings>;
    frmSettings();
    void Form_Load();
    void showFontName(const QString& name);
    void showFontStyle(bool bold, bool italic);
    // The colour chooser preset with `field`; the colour taken goes to `field`
    // and the button's face.
    void chooseColor(QPushButton* button, qint32& field);
    void setPicCaption(const QString& path);
};
