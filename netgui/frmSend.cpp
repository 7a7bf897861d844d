/*
 * Sends one note to each host named in the To box, one after the other. Initialize keeps a copy of
 * the note, Send resolves the text to hosts through the send book, and the loop in cmdSend_Click
 * runs a conversation per host, enlarging the window for the progress frame each time. The
 * m_closing flag links the loop with closeEvent and Form_Unload: once it is set, no further host
 * is tried.
 */
#include "netgui/frmSend.h"

#include "core/modText.h"
#include "netgui/RecipientWindow.h"
#include "network/SendConversation.h"
#include "network/modFileIOBooks.h"
#include "network/modSend.h"
#include "network/modSendHosts.h"
#include "notewindow/modForms.h"
#include "notewindow/modFormsAll.h"
#include "platform/MsgBox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace
{
constexpr double kDesignWidth = 4932, kDesignHeight = 3168;
} // namespace

frmSend::frmSend() : RecipientWindow(QStringLiteral("frmSend"), true)
{
    setWindowTitle(QStringLiteral("Send this note"));
    makeToBox();
    makeSendControls();

    modForms::SetDesign(this, 0, 0, kDesignWidth, kDesignHeight);
    modForms::SetDesign(lblTo, 360, 240, 372, 204);
    modForms::SetDesign(comTo, 840, 192, 3700, 288);
    modForms::SetDesign(lblStatus, 120, 696, 504, 204);
    modForms::SetDesign(lblProgress, 840, 696, 3700, 204);
    modForms::SetDesign(cmdSend, 1200, 1150, 1212, 372);
    modForms::SetDesign(CancelButton, 2640, 1150, 1215, 375);
    modForms::SetDesign(fraProgress, 840, 1800, 3252, ProgressFrameHeight);

    m_send = new SendConversation(this);
    showConversation(m_send);

    connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });

    Form_Load();
}

void frmSend::Form_Load()
{
    ToText.clear();
    ComboCount = 0;
    // Reset on load, as a flag left set would end the loop in cmdSend_Click before its first host.
    m_closing = false;
    scaleWithFrameHidden();
    setMinimumSize(size());

    fillToBox();

    BookAlias.clear();
    BookLoaded = false;
}

void frmSend::Initialize(clsNoteProps& props)
{
    // A copy: the Jotling may leave the note stack while the window waits.
    ThisNoteProps = props;
}

void frmSend::cmdSend_Click()
{
    if (m_send->Sending)
        return;
    ToText = comTo->currentText();
    // Blanks are spaces only: a TAB in the To box is part of an entry.
    if (modText::trimBlanks(ToText).isEmpty()) {
        pf::MsgBox::show(QStringLiteral("Please enter a remote host address"), pf::MsgBox::Critical,
                         QStringLiteral("No Remote Host Specified"));
        return;
    }
    // The recent list would keep "?" for it, and the text would never match again.
    if (refuseUnstorable(ToText, QStringLiteral("Host Address Resolution Error"))) {
        comTo->setFocus();
        return;
    }
    modSend::HostList hosts;
    if (!ResolveHosts(ToText, hosts)) {
        pf::MsgBox::show(
            QStringLiteral("There has been an error retreiving your host address(es).\n"
                           "Please be sure your alias (nickname) definitions are correct. "),
            pf::MsgBox::Critical, QStringLiteral("Host Address Resolution Error"));
        return;
    }
    // Stored once for the whole text and before sending, so it is kept even if a host cannot be
    // reached.
    AddToRecentList(ToText);

    // With three hosts and the window closed during the second, SendNote returns, the size is
    // restored and the test at the top ends the loop before the third.
    for (const modSend::HostRecipient& h : hosts) {
        if (m_closing)
            break;
        // Port 0 marks an entry without a port of its own and is replaced by the default.
        const qint32 port = h.port == 0 ? modSend::DefaultPort : h.port;
        fraProgress->show();
        // Worked out before the minimum is raised, since that can enlarge the window by itself and
        // the frame's room would be added twice.
        const int taller = height() + frameDelta();
        setMinimumHeight(minimumHeight() + frameDelta());
        resize(width(), taller);
        m_send->SendNote(ThisNoteProps, h.host, port);
        const int shorter = height() - frameDelta();
        // Lowered before the resize, or the old minimum would hold the window at its larger
        // height.
        setMinimumHeight(minimumHeight() - frameDelta());
        resize(width(), shorter);
        fraProgress->hide();
    }
}

// Reads the send book on the first call and reuses it while BookLoaded stays set; false means the
// hosts must not be used.
bool frmSend::ResolveHosts(const QString& text, modSend::HostList& hosts)
{
    if (!BookLoaded) {
        m_book = modFileIO::ReadSendBook();
        BookLoaded = true;
    }
    HostsResolved = modSend::ResolveHostText(text, m_book, hosts);
    return HostsResolved;
}

void frmSend::closeEvent(QCloseEvent* event)
{
    // Closing is never refused; it ends a running send and the rest of the list.
    m_send->KillWaitForTimerSend();
    if (m_send->Sending) {
        // Set before Stop, so the loop finds it as soon as SendNote returns.
        m_closing = true;
        m_send->Stop();
    }
    event->accept();
    pf::Form::closeEvent(event);
}

void frmSend::Form_Unload()
{
    // Set whether or not a send is running, unlike in closeEvent, so an unload ends the host list
    // as well.
    m_closing = true;
    m_send->KillWaitForTimerSend();
    m_send->KillTimerSend();
    modForms::ShowHiddenNotes();
}
