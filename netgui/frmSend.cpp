#include "netgui/frmSend.h"

#include "core/modGlobals.h"
#include "core/modText.h"
#include "netgui/RecipientWindow.h"
#include "network/SendConversation.h"
#include "network/modFileIOBooks.h"
#include "network/modSend.h"
#include "network/modSendHosts.h"
#include "notewindow/modForms.h"
#include "notewindow/modFormsAll.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

namespace
{
constexpr double kDesignWidth = 4932, kDesignHeight = 3168;
constexpr double kFrameHeight = 1212;
constexpr double kFontPoints = 8;
} // namespace

frmSend::frmSend() : RecipientWindow(QStringLiteral("frmSend"), true)
{
    setWindowTitle(QStringLiteral("Send this note"));
    QFont f = font();
    f.setPointSizeF(kFontPoints);
    setFont(f);

    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    makeToBox();
    lblStatus = label("lblStatus", QStringLiteral("Status:"));
    lblProgress = label("lblProgress", QStringLiteral("Sending ..."));
    cmdSend = new QPushButton(QStringLiteral("Send"), this);
    cmdSend->setObjectName(QStringLiteral("cmdSend"));
    makeCancelButton();
    fraProgress = new QGroupBox(QStringLiteral("Note Transmission Progress "), this);
    fraProgress->setObjectName(QStringLiteral("fraProgress"));
    proProgress = new QProgressBar(fraProgress);
    proProgress->setObjectName(QStringLiteral("proProgress"));
    proProgress->setTextVisible(false);
    cmdStop = new QPushButton(QStringLiteral("Stop"), fraProgress);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));

    modForms::SetDesign(this, 0, 0, kDesignWidth, kDesignHeight);
    modForms::SetDesign(lblTo, 360, 240, 372, 204);
    modForms::SetDesign(comTo, 840, 192, 3700, 288);
    modForms::SetDesign(lblStatus, 120, 696, 504, 204);
    modForms::SetDesign(lblProgress, 840, 696, 3700, 204);
    modForms::SetDesign(cmdSend, 1200, 1150, 1212, 372);
    modForms::SetDesign(CancelButton, 2640, 1150, 1215, 375);
    modForms::SetDesign(fraProgress, 840, 1800, 3252, kFrameHeight);
    modForms::SetDesign(proProgress, 120, 350, 3012, 168);
    modForms::SetDesign(cmdStop, 960, 700, 1215, 372);

    m_send = new SendConversation(this);
    m_send->onStatus = [this](const QString& t) { lblProgress->setText(t); };
    m_send->onProgressMaximum = [this](int m) { proProgress->setRange(0, qMax(0, m)); };
    m_send->onProgressValue = [this](int v) {
        proProgress->setValue(v);
        proProgress->repaint();
    };

    connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { cmdStop_Click(); });

    Form_Load();
}

void frmSend::Form_Load()
{
    ToText.clear();
    ComboCount = 0;
    m_closing = false;
    ProgressGap = int(std::nearbyint(250 * gScaleFactor));

    modForms::ScaleForm(this);

    lblProgress->clear();
    fraProgress->hide();
    resize(width(), height() - frameDelta());
    setMinimumSize(size());

    fillToBox();

    BookAlias.clear();
    BookLoaded = false;
}

int frmSend::frameDelta() const
{
    return pf::Twips::toPx(kFrameHeight * gScaleFactor + ProgressGap);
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
    AddToRecentList(ToText);

    for (const modSend::HostRecipient& h : hosts) {
        if (m_closing)
            break;
        const qint32 port = h.port == 0 ? modSend::DefaultPort : h.port;
        fraProgress->show();
        const int taller = height() + frameDelta();
        setMinimumHeight(minimumHeight() + frameDelta());
        resize(width(), taller);
        m_send->SendNote(ThisNoteProps, h.host, port);
        const int shorter = height() - frameDelta();
        setMinimumHeight(minimumHeight() - frameDelta());
        resize(width(), shorter);
        fraProgress->hide();
    }
}

bool frmSend::ResolveHosts(const QString& text, modSend::HostList& hosts)
{
    if (!BookLoaded) {
        m_book = modFileIO::ReadSendBook();
        BookLoaded = true;
    }
    HostsResolved = modSend::ResolveHostText(text, m_book, hosts);
    return HostsResolved;
}

void frmSend::cmdStop_Click()
{
    m_send->Stop();
}

bool frmSend::conversationRuns() const
{
    return m_send->SendTimerOn || m_send->WaitTimerOn;
}

void frmSend::closeEvent(QCloseEvent* event)
{
    // Closing is never refused; it ends a running send and the rest of the list.
    m_send->KillWaitForTimerSend();
    if (m_send->Sending) {
        m_closing = true;
        m_send->Stop();
    }
    event->accept();
    pf::Form::closeEvent(event);
}

void frmSend::Form_Unload()
{
    m_closing = true;
    m_send->KillWaitForTimerSend();
    m_send->KillTimerSend();
    modForms::ShowHiddenNotes();
}
