/*
 * Builds the e-mail window, turns the text of the To box into recipients through the address book
 * and runs one SMTP conversation for them. Initialize hands the conversation its server and sender
 * settings and fills the boxes; Send reads the boxes afresh, so edits made here go out while the
 * note itself stays as it was. Controls are placed in scaled twips, as their designed position
 * plus the window's growth over the smallest size, which Form_Load measures. IdleLayout and the
 * conversation's Sending flag decide whether a resize leaves room for the progress frame.
 */
#include "netgui/frmEmail.h"

#include "core/modGlobals.h"
#include "core/modText.h"
#include "netgui/RecipientWindow.h"
#include "network/SmtpConversation.h"
#include "network/modEmailRecipients.h"
#include "network/modFileIOBooks.h"
#include "notewindow/modForms.h"
#include "notewindow/modFormsAll.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{
// Twips before scaling. The height takes in the progress frame, so Form_Load subtracts that part
// to get the idle window.
constexpr double kDesignWidth = 4584, kDesignHeight = 4860;
constexpr double kGripLeft = 4450, kGripTop = 3250;

double sf()
{
    return gScaleFactor;
}
double twipsOf(int px)
{
    return pf::Twips::fromPx(px);
}
int px(double twips)
{
    return pf::Twips::toPx(twips);
}
} // namespace

frmEmail::frmEmail() : RecipientWindow(QStringLiteral("frmEmail"), false)
{
    setWindowTitle(QStringLiteral("E-mail this note"));
    makeToBox();
    lblSubject = modForms::MakePlainLabel(this, "lblSubject", QStringLiteral("Subject:"));
    txtSubject = new QLineEdit(this);
    txtSubject->setObjectName(QStringLiteral("txtSubject"));
    lblMessage = modForms::MakePlainLabel(this, "lblMessage", QStringLiteral("Body:"));
    txtBody = new QPlainTextEdit(this);
    txtBody->setObjectName(QStringLiteral("txtBody"));
    txtBody->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    makeSendControls();
    imgResize = new QLabel(this);
    imgResize->setObjectName(QStringLiteral("imgResize"));
    imgResize->setCursor(Qt::SizeFDiagCursor);
    imgResize->installEventFilter(this);

    modForms::SetDesign(this, 0, 0, kDesignWidth, kDesignHeight);
    modForms::SetDesign(lblTo, 120, 120, 612, 200);
    modForms::SetDesign(comTo, 840, 120, 3600, 288);
    modForms::SetDesign(lblSubject, 120, 480, 612, 200);
    modForms::SetDesign(txtSubject, 840, 480, 3600, 288);
    modForms::SetDesign(lblMessage, 120, 840, 612, 200);
    modForms::SetDesign(txtBody, 840, 840, 3600, 1452);
    modForms::SetDesign(lblStatus, 120, 2500, 612, 200);
    modForms::SetDesign(lblProgress, 840, 2500, 3600, 200);
    modForms::SetDesign(cmdSend, 1200, 2856, 1212, 372);
    modForms::SetDesign(CancelButton, 2640, 2856, 1215, 375);
    modForms::SetDesign(fraProgress, 840, 3480, 3252, ProgressFrameHeight);
    modForms::SetDesign(imgResize, kGripLeft, kGripTop, 144, 144);

    m_smtp = new SmtpConversation(this);
    showConversation(m_smtp);
    // The frame goes as soon as the conversation reports its end; the height it took is given back
    // by cmdSend_Click afterwards.
    m_smtp->onFinished = [this] { fraProgress->hide(); };

    connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });

    Form_Load();
}

void frmEmail::Form_Load()
{
    // Keeps resizeEvent from laying out before the smallest size and the grip offsets are known,
    // since layout measures growth against them.
    FormLoading = true;
    const double s = sf();
    // The grip keeps its designed distance from the right and bottom edges of
    // the idle window.
    const double idleHeight = kDesignHeight - ProgressFrameHeight - 250;
    // At scale 1 the horizontal offset is 4584 - 4450 = 134 twips; layout subtracts both offsets
    // from the current size to place the grip.
    GripOffsetY = float((idleHeight - kGripTop) * s);
    GripOffsetX = float((kDesignWidth - kGripLeft) * s);

    ComboCount = 0;
    IdleLayout = false;
    scaleWithFrameHidden();

    fillToBox();

    // Measured from the real window after scaling, with the frame hidden, so that the growth is
    // zero at exactly this size and the controls then sit at their designed places.
    MinHeight = float(twipsOf(height()));
    MinWidth = float(twipsOf(width()));
    setMinimumSize(width(), height());

    BookAlias.clear();
    BookLoaded = false;
    FormLoading = false;
    IdleLayout = true;
    LayoutIdle();
}

// Must run before Send, which takes the server, port and sender from what is stored here. The
// note's text is copied into the box and props is not kept. An empty title leaves the subject box
// untouched.
void frmEmail::Initialize(clsNoteProps& props)
{
    m_smtp->ServerName = gProgramOptions->SMTPServer;
    m_smtp->FromAddress = gProgramOptions->EmailAddress;
    m_smtp->FromName = gProgramOptions->NameName.isEmpty() ? QStringLiteral("Razozodi User")
                                                           : gProgramOptions->NameName;
    m_smtp->Organization = gProgramOptions->Org;
    m_smtp->ServerPort = 25;
    txtBody->setPlainText(props.Data);
    if (!props.TitleBarTitle.isEmpty())
        txtSubject->setText(props.TitleBarTitle);
}

// Places the controls for a body that is dH scaled twips taller than designed; the width growth is
// worked out here. Fields take the whole width growth, the two buttons and the frame move by half
// of it. At scale 1, 600 twips wider and dH 300, the body becomes 4200 by 1752 and Send moves from
// 1200, 2856 to 1500, 3156, before rounding to pixels. Each target starts from the design, not
// from the last position, so repeated resizes do not add up.
void frmEmail::layout(double dH)
{
    const double s = sf();
    const double W = twipsOf(width()), H = twipsOf(height());
    const double dW = W - MinWidth;
    auto place = [](QWidget* w, double l, double t, double wd, double ht) {
        w->setGeometry(px(l), px(t), px(wd), px(ht));
    };
    auto keep = [](QWidget* w) { return w->geometry(); };

    QRect r = keep(comTo);
    place(comTo, twipsOf(r.x()), twipsOf(r.y()), 3600 * s + dW, twipsOf(r.height()));
    r = keep(txtSubject);
    place(txtSubject, twipsOf(r.x()), twipsOf(r.y()), 3600 * s + dW, twipsOf(r.height()));
    r = keep(txtBody);
    place(txtBody, twipsOf(r.x()), twipsOf(r.y()), 3600 * s + dW, 1452 * s + dH);
    r = keep(lblStatus);
    place(lblStatus, twipsOf(r.x()), 2500 * s + dH, twipsOf(r.width()), twipsOf(r.height()));
    r = keep(lblProgress);
    place(lblProgress, twipsOf(r.x()), 2500 * s + dH, 3600 * s + dW, twipsOf(r.height()));
    r = keep(cmdSend);
    place(cmdSend, 1200 * s + dW / 2, 2856 * s + dH, twipsOf(r.width()), twipsOf(r.height()));
    r = keep(CancelButton);
    place(CancelButton, 2640 * s + dW / 2, 2856 * s + dH, twipsOf(r.width()), twipsOf(r.height()));
    r = keep(fraProgress);
    place(fraProgress, 840 * s + dW / 2, 3480 * s + dH, twipsOf(r.width()), twipsOf(r.height()));
    r = keep(imgResize);
    place(imgResize, W - GripOffsetX, H - GripOffsetY, twipsOf(r.width()), twipsOf(r.height()));
}

void frmEmail::LayoutIdle()
{
    layout(twipsOf(height()) - MinHeight);
}

// The frame's height and gap come off before the growth is measured, so the body is not stretched
// into the space kept for the frame.
void frmEmail::LayoutSending()
{
    layout(twipsOf(height()) - MinHeight - (ProgressFrameHeight * sf() + ProgressGap));
}

void frmEmail::resizeEvent(QResizeEvent* event)
{
    pf::Form::resizeEvent(event);
    if (FormLoading)
        return;
    // IdleLayout is tested as well because cmdSend_Click enlarges the window before the
    // conversation has started, when Sending is still false.
    if (m_smtp->Sending || !IdleLayout)
        LayoutSending();
    else
        LayoutIdle();
}

// Adds or removes the frame's room and moves the minimum size along with it. With a smallest
// height of 200 pixels and 60 for the frame, an idle window of 250 grows to 310 and returns to
// 250. The target is worked out first, because raising the minimum can itself enlarge the window
// and the room would then be counted twice.
void frmEmail::setSendingSize(bool sending)
{
    // The frame's room is added below the buttons while a conversation runs.
    const int target =
        sending ? height() + frameDelta() : qMax(px(MinHeight), height() - frameDelta());
    // Set before the resize: on the way back the larger minimum would otherwise stop the window
    // from shrinking.
    setMinimumSize(px(MinWidth), px(MinHeight) + (sending ? frameDelta() : 0));
    resize(width(), target);
}

void frmEmail::cmdSend_Click()
{
    if (m_smtp->Sending)
        return;
    if (!m_smtp->socketClosed()) {
        pf::MsgBox::show(QStringLiteral("There has been an error making a connection"),
                         pf::MsgBox::Critical, QStringLiteral("Connection failure"));
        return;
    }
    ToText = modText::trimBlanks(comTo->currentText());
    if (ToText.isEmpty()) {
        pf::MsgBox::show(QStringLiteral("Please enter a valid e-mail address"),
                         pf::MsgBox::Critical, QStringLiteral("E-mail address error"));
        comTo->setFocus();
        return;
    }
    // The recent list would keep "?" for it, and the text would never match again.
    if (refuseUnstorable(ToText, QStringLiteral("E-mail address error"))) {
        comTo->setFocus();
        return;
    }
    QList<SmtpRecipient> recipients;
    if (!ResolveAddresses(ToText, recipients)) {
        pf::MsgBox::show(
            QStringLiteral("There has been an error retreiving your e-mail address(es).\n"
                           "Please be sure your alias (nickname) definitions are correct. "),
            pf::MsgBox::Critical, QStringLiteral("E-mail Address Resolution Error"));
        return;
    }
    // Reached only when the whole text has been resolved, so a mistyped alias does not enter the
    // recent list.
    AddToRecentList(ToText);

    // Cleared before the window grows, so the resize event that follows uses the sending layout.
    IdleLayout = false;
    fraProgress->show();
    setSendingSize(true);
    imgResize->hide();

    // The lines below restore the idle window straight away, so this call has to last until the
    // conversation is over.
    m_smtp->SendEmail(recipients, txtSubject->text(), txtBody->toPlainText());

    IdleLayout = true;
    imgResize->show();
    setSendingSize(false);
    // Called outright because a resize to the size the window already has raises no event.
    LayoutIdle();
}

// Reads the address book on the first call and reuses it while BookLoaded stays set. The list is
// rebuilt from whatever was resolved even on failure, so the caller must go by the result and not
// by the list.
bool frmEmail::ResolveAddresses(const QString& text, QList<SmtpRecipient>& recipients)
{
    if (!BookLoaded) {
        m_book = modFileIO::ReadAddressBook();
        BookLoaded = true;
    }
    modEmail::EmailList list;
    AddressesResolved = modEmail::ResolveEmailText(text, m_book, list);
    recipients.clear();
    for (const modEmail::EmailRecipient& r : list)
        recipients.append({r.address, r.name});
    return AddressesResolved;
}

bool frmEmail::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgResize) {
        // The size is taken once the pointer has moved with the button held: a
        // window manager handed the resize on the press keeps it after a quick click.
        const QEvent::Type t = event->type();
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseMove ||
            t == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (t == QEvent::MouseButtonPress) {
                imgResize->setCursor(Qt::SizeFDiagCursor);
                if (me->button() == Qt::LeftButton)
                    m_grip.press(me->globalPosition().toPoint(), Qt::RightEdge | Qt::BottomEdge);
                // A press of any button ends here, but only the left one arms the grip.
                return true;
            }
            // The grip decides whether the move is used up; a release is passed on to the base
            // class after the grip has let go.
            if (t == QEvent::MouseMove)
                return m_grip.pointerMoved(me->globalPosition().toPoint(), me->buttons());
            if (me->button() == Qt::LeftButton)
                m_grip.release();
        }
    }
    return RecipientWindow::eventFilter(watched, event);
}

void frmEmail::closeEvent(QCloseEvent* event)
{
    // Closing ends a running conversation; it is never refused.
    m_smtp->KillWaitForTimerEmail();
    m_smtp->KillTimerEmail();
    event->accept();
    pf::Form::closeEvent(event);
}

// Stops both timers here too, as an unload need not come through closeEvent, then brings back the
// hidden notes.
void frmEmail::Form_Unload()
{
    m_smtp->KillWaitForTimerEmail();
    m_smtp->KillTimerEmail();
    modForms::ShowHiddenNotes();
}
