/*
 * Declares the options form: its controls, the handlers that react to them, and the state that
 * lives as long as the form. Edits flow one way, from a control through its handler into mOptions,
 * and leave the form through OptionsResult once cmdOK has ended the dialog. The edit handlers and
 * workingCopy() dereference mOptions, so a working copy has to exist before they run. The controls
 * are public plain pointers that stay null until build() has made them.
 */
#pragma once
// The program options dialog. It edits a private working copy of the options;
// only OK followed by the caller's OptionsResult applies and stores them.
#include "core/clsprogramoptions.h"
#include "platformgui/Form.h"

#include <QString>
#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmOptions : public pf::Form, public pf::SingleForm<frmOptions>
{
    Q_OBJECT
public:
    // After the modal show: copies the working copy into options, refreshes the
    // template of new Jotlings and writes the options file, when OK ended it.
    void OptionsResult(clsprogramoptions& options);
    // A new working copy of options, shown in the controls.
    void Initialize(const clsprogramoptions& options);

    // The reference points into the object mOptions owns, so it must not be kept after that object
    // is replaced or the form is destroyed.
    const clsprogramoptions& workingCopy() const { return *mOptions; }
    bool okPressed() const { return mOKPressed; }
    // Both offsets are 0 until Form_Load has run, then hold the page position with the scale
    // factor applied.
    float pageTop() const { return mPageTop; }
    float pageLeft() const { return mPageLeft; }

    // The text a file button shows (its ampersands are not mnemonics).
    static QString caption(const QPushButton* button);
    // The colour a swatch button shows.
    static qint32 swatchColor(const QPushButton* button);
    // 0 cleared, 1 ticked, 2 greyed.
    static int checkValue(const QCheckBox* box);

    // Selects a tab by its 1-based index and runs the page switch.
    void selectTab(int index);
    int selectedTab() const;

    // Handlers.
    void TabOptions_Click();
    // Takes part in keyboard tab switching, which the tab bar can't offer by itself because
    // build() gives it no focus.
    void HandleCtrlTab(int keyCode, int shift);
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdDefaults_Click();
    void cmdFont_Click();
    void cmdForeColor_Click();
    void cmdBackColor_Click();
    void cmdPicFile_Click();
    void cmdSoundFile_Click();
    void cmdAddressBook_Click();
    void cmdSendBook_Click();
    // The check box handlers hang on stateChanged, so they run when code sets a box as well as
    // when the user does.
    void chkOnTop_Click();
    void chkToolbar_Click();
    void chkTitle_Click();
    void chkBackPic_Click();
    void chkSoundFile_Click();
    void chkFlash_Click();
    void chkPwd1_Click();
    void chkPwd2_Click();
    // connectHandlers ties nothing to these label handlers. A mouse click on a label runs the
    // function that Maker::option gives to CheckLabel::bind, which makes the same focusAndToggle
    // call, so a change to one route belongs in the other too.
    void lblOnTop_Click();
    void lblToolbar_Click();
    void lblTitle_Click();
    void lblBackPic_Click();
    void lblSoundFile_Click();
    void lblFlash_Click();
    void lblPwd1_Click();
    void lblPwd2_Click();
    // These hang on textChanged, which Qt also emits for setText, so filling a box from code
    // writes to the working copy as well.
    void txtName_Change();
    void txtNameTitle_Change();
    void txtOrg_Change();
    void txtEmailAddress_Change();
    void txtSmtpServer_Change();
    void txtSizeHeight_Change();
    void txtSizeWidth_Change();
    void txtListeningPort_Change();
    // Has no signal in connectHandlers; the form sees focus leave a text box through the event
    // filter that Maker::textBox installs.
    void txtListeningPort_LostFocus();

    // Controls.
    QTabWidget* TabOptions = nullptr; // its own pages stay empty: fraOptions lie over it
    // Same order as the tabs: fraOptions[0] is General, fraOptions[3] is Networking. The 1-based
    // index of selectTab is therefore one higher than the index here.
    QFrame* fraOptions[4] = {};
    QFrame* fraCommand = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdDefaults = nullptr;
    // A hidden measuring label that ShortenString and ShortenPath lend to modTextFit; it never
    // shows text to the user.
    QLabel* lblTest = nullptr;

    QGroupBox* fraPersonal = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* lblNameTitle = nullptr;
    QLineEdit* txtNameTitle = nullptr;
    QLabel* lblOrg = nullptr;
    QLineEdit* txtOrg = nullptr;
    QGroupBox* fraMisc = nullptr;
    QCheckBox* chkOnTop = nullptr;
    QLabel* lblOnTop = nullptr;
    QFrame* shaOnTop = nullptr;
    QCheckBox* chkToolbar = nullptr;
    QLabel* lblToolbar = nullptr;
    QFrame* shaToolBar = nullptr;
    QCheckBox* chkTitle = nullptr;
    QLabel* lblTitle = nullptr;
    QFrame* shaTitle = nullptr;
    QLabel* lblSize1 = nullptr;
    QLabel* lblSize2 = nullptr;
    // Both size boxes hold inches, while the options they feed hold twips (1440 to the inch).
    QLineEdit* txtSizeHeight = nullptr;
    QLabel* lblSize3 = nullptr;
    QLabel* lblSize6 = nullptr;
    QLabel* lblSize4 = nullptr;
    QLineEdit* txtSizeWidth = nullptr;
    QLabel* lblSize5 = nullptr;

    QGroupBox* fraFont = nullptr;
    QLabel* lblFont1 = nullptr;
    QLabel* lblFontName = nullptr;
    QLabel* lblFont2 = nullptr;
    QLabel* lblFontSize = nullptr;
    QLabel* lblFont3 = nullptr;
    QLabel* lblFontStyle = nullptr;
    QPushButton* cmdFont = nullptr;
    QGroupBox* fraColors = nullptr;
    QLabel* lblForeColor = nullptr;
    QPushButton* cmdForeColor = nullptr;
    QLabel* lblBackColor = nullptr;
    QPushButton* cmdBackColor = nullptr;
    QCheckBox* chkBackPic = nullptr;
    QLabel* lblBackPic = nullptr;
    QFrame* shaBackPic = nullptr;
    QPushButton* cmdPicFile = nullptr;

    QGroupBox* fraAlarmIn = nullptr;
    QLabel* lblAlarm1 = nullptr;
    QCheckBox* chkSoundFile = nullptr;
    QLabel* lblSoundFile = nullptr;
    QFrame* shaSoundFile = nullptr;
    QPushButton* cmdSoundFile = nullptr;
    QCheckBox* chkFlash = nullptr;
    QLabel* lblFlash = nullptr;
    QFrame* shaFlash = nullptr;
    QGroupBox* fraPasswordIn = nullptr;
    QCheckBox* chkPwd1 = nullptr;
    QLabel* lblPwd1 = nullptr;
    QFrame* shaPwd1 = nullptr;
    QCheckBox* chkPwd2 = nullptr;
    QLabel* lblPwd2 = nullptr;
    QFrame* shaPwd2 = nullptr;

    QGroupBox* fraEmail = nullptr;
    QLabel* lblEmailAddress = nullptr;
    QLineEdit* txtEmailAddress = nullptr;
    QLabel* lblSmtpServer = nullptr;
    QLineEdit* txtSmtpServer = nullptr;
    QLabel* lblAddressBook = nullptr;
    QPushButton* cmdAddressBook = nullptr;
    QGroupBox* fraSend = nullptr;
    QLabel* lblListeningPort = nullptr;
    QLineEdit* txtListeningPort = nullptr;
    QLabel* lblSendBook = nullptr;
    QPushButton* cmdSendBook = nullptr;

protected:
    void Form_Unload() override;
    // Receives the events of the text boxes, buttons and check boxes on which Maker installs the
    // form as filter.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The constructor is private, so this friendship is what lets pf::GlobalForm create the form.
    friend class pf::GlobalForm<frmOptions>;
    frmOptions();
    // Both types are only declared here. Each is defined in the one source file that uses it, so
    // other code can name them but not create them.
    struct FileChoice;
    class Maker;

    // Makes every control, page by page, and ties them to their handlers.
    void build();
    void buildGeneralPage(Maker& make);
    void buildAppearancePage(Maker& make);
    void buildAlarmPasswordPage(Maker& make);
    void buildNetworkingPage(Maker& make);
    void connectHandlers();
    void Form_Load();
    void fitCaptions();
    QWidget* firstControlOfPage(int page) const;
    QString ShortenString(const QString& text, float maxWidth, const QString& fontName,
                          float fontSize);
    QString ShortenPath(const QString& text, float maxWidth, const QString& fontName,
                        float fontSize);
    void ResetTextBox(QLineEdit* box);
    QString fittedPath(QPushButton* button, const QString& path);
    void setFileCaption(QPushButton* button, const QString& text);
    void showFont(const QString& name, float size, bool bold, bool italic);
    void chooseColor(QPushButton* button, qint32& option);
    void chooseFile(const FileChoice& choice);
    void sizeChange(QLineEdit* box, float& option);

    // Owned by the form alone; the caller's options are a separate object that edits don't touch.
    std::unique_ptr<clsprogramoptions> mOptions;
    bool mOKPressed = false;
    float mPageTop = 0;
    float mPageLeft = 0;
};
