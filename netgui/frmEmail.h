#pragma once
// The e-mail window: mails one Jotling's text through the options' SMTP server.
// The opener checks modEmail::EmailSettingsMissing, then loads the window,
// calls Initialize, sets its caption, shows it through pf::Modal::show and
// unloads it. Nothing is handed back.
#include "core/clsNoteProps.h"
#include "network/SmtpConversation.h"
#include "network/modEmailRecipients.h"
#include "platformgui/Form.h"
#include "platformgui/WindowDrag.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class frmEmail : public pf::Form, public pf::SingleForm<frmEmail>
{
    Q_OBJECT
public:
    // Fills the window from the options and the Jotling: its text is the body,
    // its title (if any) the subject.
    Q_INVOKABLE void Initialize(clsNoteProps& props);

    // Controls.
    QLabel* lblTo = nullptr;
    QComboBox* comTo = nullptr;
    QLabel* lblSubject = nullptr;
    QLineEdit* txtSubject = nullptr;
    QLabel* lblMessage = nullptr;
    QPlainTextEdit* txtBody = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblProgress = nullptr;
    QPushButton* cmdSend = nullptr;
    QPushButton* CancelButton = nullptr;
    QGroupBox* fraProgress = nullptr;
    QProgressBar* proProgress = nullptr;
    QPushButton* cmdStop = nullptr;
    QLabel* imgResize = nullptr;

    // The SMTP conversation run by Send (its socket, timers and flags).
    SmtpConversation* conversation() const { return m_smtp; }

    // Handlers, public so tests can press the buttons.
    void cmdSend_Click();
    void cmdStop_Click();
    void CancelButton_Click();
    void comTo_Click(int index);
    void comTo_GotFocus();

    // Layout state, readable by tests.
    float MinWidth = 0;
    float MinHeight = 0;
    bool IdleLayout = false;
    int ProgressGap = 0;
    int ComboCount = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Form_Unload() override;

private:
    friend class pf::GlobalForm<frmEmail>;
    frmEmail();
    void Form_Load();
    void LayoutIdle();
    void LayoutSending();
    void layout(double dH);
    int frameDelta() const;
    void setSendingSize(bool sending);
    void AddToRecentList(const QString& text);
    bool ResolveAddresses(const QString& text, QList<SmtpRecipient>& recipients);

    SmtpConversation* m_smtp = nullptr;
    bool FormLoading = false;
    float GripOffsetX = 0;
    float GripOffsetY = 0;
    pf::WindowDrag m_grip{this};
    QString ToText;
    bool BookSelected = false;
    QString BookAlias;
    bool AddressBookLoaded = false;
    bool AddressesResolved = false;
    modEmail::AddressBook m_book;
};
