#pragma once
// The e-mail window: mails one Jotling's text through the options' SMTP server.
// The opener checks modEmail::EmailSettingsMissing, then loads the window,
// calls Initialize, sets its caption, shows it through pf::Modal::show and
// unloads it. Nothing is handed back.
#include "core/clsNoteProps.h"
#include "netgui/RecipientWindow.h"
#include "network/SmtpConversation.h"
#include "network/modEmailRecipients.h"
#include "platformgui/WindowDrag.h"

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class frmEmail : public RecipientWindow, public pf::SingleForm<frmEmail>
{
    Q_OBJECT
public:
    // Fills the window from the options and the Jotling: its text is the body,
    // its title (if any) the subject.
    Q_INVOKABLE void Initialize(clsNoteProps& props);

    // Controls.
    QLabel* lblSubject = nullptr;
    QLineEdit* txtSubject = nullptr;
    QLabel* lblMessage = nullptr;
    QPlainTextEdit* txtBody = nullptr;
    QLabel* imgResize = nullptr;

    // The SMTP conversation run by Send (its socket, timers and flags).
    SmtpConversation* conversation() const { return m_smtp; }

    // Handlers, public so tests can press the buttons.
    void cmdSend_Click();

    // Layout state, readable by tests.
    float MinWidth = 0;
    float MinHeight = 0;
    bool IdleLayout = false;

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
    void setSendingSize(bool sending);
    bool ResolveAddresses(const QString& text, QList<SmtpRecipient>& recipients);

    SmtpConversation* m_smtp = nullptr;
    bool FormLoading = false;
    float GripOffsetX = 0;
    float GripOffsetY = 0;
    pf::WindowDrag m_grip{this};
    bool AddressesResolved = false;
    modEmail::AddressBook m_book;
};
