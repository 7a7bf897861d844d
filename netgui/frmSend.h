#pragma once
// The send window: sends one Jotling to other running copies of the program.
// The opener loads the window, calls Initialize, sets its caption, shows it
// through pf::Modal::show and unloads it. Nothing is handed back.
#include "core/clsNoteProps.h"
#include "network/modSendHosts.h"
#include "platformgui/Form.h"

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class SendConversation;

class frmSend : public pf::Form, public pf::SingleForm<frmSend>
{
    Q_OBJECT
public:
    // Keeps a copy of the Jotling for sending.
    Q_INVOKABLE void Initialize(clsNoteProps& props);

    // Controls.
    QLabel* lblTo = nullptr;
    QComboBox* comTo = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblProgress = nullptr;
    QPushButton* cmdSend = nullptr;
    QPushButton* CancelButton = nullptr;
    QGroupBox* fraProgress = nullptr;
    QProgressBar* proProgress = nullptr;
    QPushButton* cmdStop = nullptr;

    // The client side of one host's send (its socket, timers and flags).
    SendConversation* conversation() const { return m_send; }

    // Handlers, public so tests can press the buttons.
    void cmdSend_Click();
    void cmdStop_Click();
    void CancelButton_Click();
    void comTo_Click(int index);
    void comTo_GotFocus();

    int ProgressGap = 0;
    int ComboCount = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Form_Unload() override;

private:
    friend class pf::GlobalForm<frmSend>;
    frmSend();
    void Form_Load();
    void AddToRecentList(const QString& text);
    bool ResolveHosts(const QString& text, modSend::HostList& hosts);
    int frameDelta() const;

    SendConversation* m_send = nullptr;
    clsNoteProps ThisNoteProps;
    bool m_closing = false;
    QString ToText;
    bool BookSelected = false;
    QString BookAlias;
    bool SendBookLoaded = false;
    bool HostsResolved = false;
    modSend::SendBook m_book;
};
