#pragma once
// The send window: sends one Jotling to other running copies of the program.
// The opener loads the window, calls Initialize, sets its caption, shows it
// through pf::Modal::show and unloads it. Nothing is handed back.
#include "core/clsNoteProps.h"
#include "netgui/RecipientWindow.h"
#include "network/modSendHosts.h"

#include <QList>
#include <QString>
#include <QStringList>

class SendConversation;

class frmSend : public RecipientWindow, public pf::SingleForm<frmSend>
{
    Q_OBJECT
public:
    // Keeps a copy of the Jotling for sending.
    Q_INVOKABLE void Initialize(clsNoteProps& props);

    // The client side of one host's send (its socket, timers and flags).
    SendConversation* conversation() const { return m_send; }

    // Handlers, public so tests can press the buttons.
    void cmdSend_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void Form_Unload() override;

private:
    friend class pf::GlobalForm<frmSend>;
    frmSend();
    void Form_Load();
    bool ResolveHosts(const QString& text, modSend::HostList& hosts);

    SendConversation* m_send = nullptr;
    clsNoteProps ThisNoteProps;
    bool m_closing = false;
    bool HostsResolved = false;
    modSend::SendBook m_book;
};
