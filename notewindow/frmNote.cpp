// The window of one desktop Jotling: construction, loading, saving and teardown, and
// the events routed to its handlers, which the frmNote<Concern>.cpp files hold.
#include "notewindow/frmNote.h"

#include "core/modFileIO.h"
#include "core/modGlobals.h"
#include "notewindow/NoteBorder.h"
#include "notewindow/frmNotePrivate.h"
#include "notewindow/modCreateNote.h"
#include "notewindow/modForms.h"
#include "platform/Mouse.h"
#include "platform/Timers.h"
#include "platform/Twips.h"
#include "platformgui/Color.h"

#include <QFocusEvent>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>

using frmNotePrivate::cursorFromFile;

// Form_Load() builds the fixed controls first; the border and the drag callbacks follow. There is
// no Jotling yet: InitiateNote() sets ThisNoteProps, so code that can run earlier must allow for
// null, as the callback below does.
frmNote::frmNote(Listing listing)
    : pf::Form(QStringLiteral("frmNote"), nullptr, Qt::Tool | Qt::FramelessWindowHint, listing)
{
    Form_Load();
    // Made after Form_Load() so that its constructor finds the controls to watch. The window is
    // its parent and deletes it, so no pointer is kept.
    new NoteBorder(this);
    m_drag.follow = [this](pf::WindowDrag::Kind kind, Qt::Edges edges, const QPoint& delta) {
        followDrag(kind, edges, delta);
    };
    m_drag.systemStarted = [this](pf::WindowDrag::Kind kind) {
        // The release goes to the window system: what it did arrives as move
        // and resize events.
        if (kind == pf::WindowDrag::Move)
            lblTitle->setCursor(
                cursorFromFile(QStringLiteral("handbefore.ico"), Qt::OpenHandCursor));
        // Marked at the start, as the place or size is about to change in the window system's
        // hands; SaveThisNote() writes only a record whose SaveTag is 1.
        if (ThisNoteProps)
            ThisNoteProps->SaveTag = 1;
    };
}

frmNote::~frmNote() = default;

frmNote* frmNote::templateWindow()
{
    return pf::GlobalForm<frmNote>::get();
}

// ---------------------------------------------------------------- loading

void frmNote::Form_Load()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    setControlBack(this, m_backColor);
    QFont windowFont(m_fontName);
    windowFont.setPointSizeF(m_fontSize);
    setFont(windowFont);

    // The filter sends each label's events to eventFilter() and so to dispatchMouse(). Mouse
    // tracking makes moves arrive with no button held, as the hover handlers need. Plain text
    // keeps markup in a text from being read as formatting.
    auto label = [this](QWidget* parent) {
        auto* l = new QLabel(parent);
        l->setTextFormat(Qt::PlainText);
        l->installEventFilter(this);
        l->setMouseTracking(true);
        return l;
    };
    auto picture = [&](QWidget* parent, const QString& tip) {
        QLabel* l = label(parent);
        l->setScaledContents(true);
        if (!tip.isEmpty())
            l->setToolTip(tip); // fixed texts, never a Jotling's
        return l;
    };
    auto frame = [this](QWidget* parent) {
        auto* f = new QFrame(parent);
        f->setFrameShape(QFrame::NoFrame);
        f->installEventFilter(this);
        f->setMouseTracking(true);
        return f;
    };
    auto lineCtl = [](QWidget* parent) {
        auto* f = new QFrame(parent);
        f->setFrameShape(QFrame::NoFrame);
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        return f;
    };

    // Window-level handles lie below every frame.
    lblResize[1] = label(this);
    lblResize[3] = label(this);
    lblResizeh[0] = label(this);
    lblResizeh[1] = label(this);
    lblResizev[0] = label(this);
    lblTest = label(this);
    lblTest->hide();

    // Qt stacks a later sibling above an earlier one, so the order of creation decides who gets
    // the pointer where controls overlap. A handle made after the pictures of its frame would take
    // their clicks.
    fraTitleBar = frame(this);
    lblResize[5] = label(fraTitleBar);
    lblResize[4] = label(fraTitleBar);
    lblResizev[1] = label(fraTitleBar);
    // With the design places set below, a press at (10, 100) in the title bar reaches
    // lblResize[4], one at (10, 5) the edge strip lblResizev[1] made after it, and one at (100,
    // 100) imgMenu, made later still.
    imgMenu = picture(fraTitleBar, QString());
    lblTitle = label(fraTitleBar);
    lblTitle->setText(QStringLiteral("Razozodi"));
    imgMinimize = picture(fraTitleBar, QStringLiteral("Delete"));
    imgExit = picture(fraTitleBar, QStringLiteral("To NoteStack"));
    linTitleBar = lineCtl(fraTitleBar);

    fraButtons = frame(this);
    lblResize[2] = label(fraButtons);
    lblResize[0] = label(fraButtons);
    imgSend = picture(fraButtons, QStringLiteral("Send A Jotling"));
    imgPassword = picture(fraButtons, QStringLiteral("Password Settings"));
    imgAlarm = picture(fraButtons, QStringLiteral("Alarm Settings"));
    imgEmail = picture(fraButtons, QStringLiteral("E-mail A Jotling"));
    imgSettings = picture(fraButtons, QStringLiteral("Jotling Settings"));
    imgHelp = picture(fraButtons, QStringLiteral("Help"));
    lblEdit = label(fraButtons);
    lblEdit->setText(QStringLiteral("Editing ..."));
    linToolBar = lineCtl(fraButtons);

    fraDisplay = frame(this);
    imgDisplay = picture(fraDisplay, QString());
    lblDisplay = label(fraDisplay);
    lblDisplay->setWordWrap(true);
    lblDisplay->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDisplay->setAttribute(Qt::WA_TranslucentBackground);

    fraText = frame(this);

    QFont titleFont(QStringLiteral("Times New Roman"));
    titleFont.setPointSizeF(6.6);
    lblTitle->setFont(titleFont);
    QFont editFont(QStringLiteral("Times New Roman"));
    editFont.setPointSizeF(6);
    lblEdit->setFont(editFont);

    // Pointers of the handles.
    for (int i : {0, 1, 4})
        lblResize[i]->setCursor(Qt::SizeFDiagCursor);
    for (int i : {2, 3, 5})
        lblResize[i]->setCursor(Qt::SizeBDiagCursor);
    for (QLabel* h : lblResizeh)
        h->setCursor(Qt::SizeHorCursor);
    for (QLabel* v : lblResizev)
        v->setCursor(Qt::SizeVerCursor);
    static const QCursor hand =
        cursorFromFile(QStringLiteral("handbefore.ico"), Qt::OpenHandCursor);
    static const QCursor pencil = cursorFromFile(QStringLiteral("pencil.ico"), Qt::IBeamCursor);
    lblTitle->setCursor(hand);
    imgDisplay->setCursor(pencil);
    lblDisplay->setCursor(pencil);

    // Design back colours.
    const qint32 lightYellow = 0x00C0FFFF;
    setControlBack(fraTitleBar, lightYellow);
    setControlBack(fraButtons, lightYellow);
    setControlBack(fraDisplay, pf::Color::system(pf::Color::Window));
    m_lineColor[linTitleBar] = 0;
    m_lineColor[linToolBar] = 0;

    // Released button pictures.
    LoadPicture(imgMinimize, QStringLiteral("minimizeup.gif"));
    LoadPicture(imgExit, QStringLiteral("closeup.gif"));
    LoadPicture(imgPassword, QStringLiteral("passwordupsmall.gif"));
    LoadPicture(imgAlarm, QStringLiteral("alarmupsmall.gif"));
    LoadPicture(imgSettings, QStringLiteral("settingsupsmall.gif"));
    LoadPicture(imgSend, QStringLiteral("sendupsmall.gif"));
    LoadPicture(imgEmail, QStringLiteral("emailupsmall.gif"));
    LoadPicture(imgHelp, QStringLiteral("helpupsmall.gif"));
    LoadPicture(imgMenu, QStringLiteral("razozodi.ico"));

    // Design geometry, unscaled; the first layout scales what it needs.
    setTw(fraTitleBar, 0, 0, 2675, 220);
    setTw(lblResize[5], 0, 0, 150, 150);
    setTw(lblResize[4], 0, 0, 150, 150);
    setTw(lblResizev[1], 0, 0, 2660, 20);
    setTw(imgMenu, 20, 10, 175, 175);
    setTw(lblTitle, 245, 25, 1880, 156);
    setTw(imgMinimize, 2220, 10, 175, 175);
    setTw(imgExit, 2440, 10, 175, 175);
    setTwLine(linTitleBar, 0, 200, 2630, 200, 1);
    setTw(fraButtons, 0, 1740, 2650, 220);
    setTw(lblResize[2], 0, 0, 204, 230);
    setTw(lblResize[0], 2520, 0, 204, 228);
    setTw(imgPassword, 36, 12, 216, 204);
    setTw(lblEdit, 1380, 22, 1210, 190);
    setTwLine(linToolBar, 0, 0, 2630, 0, 1);
    setTw(fraDisplay, 10, 230, 2600, 1500);
    setTw(imgDisplay, 0, 0, 2600, 1500);
    setTw(lblDisplay, 0, 0, 2600, 1500);
    setTw(fraText, 10, 230, 2600, 1500);
    setTw(lblResize[1], 0, 0, 204, 250);
    setTw(lblResize[3], 0, 740, 204, 250);
    setTw(lblResizeh[0], 2620, 0, 60, 2100);
    setTw(lblResizeh[1], 0, 0, 60, 2100);
    setTw(lblResizev[0], 0, 1920, 2660, 100);

    // Step 6: visibility.
    fraDisplay->show();
    fraText->hide();

    // Step 7: members and metrics.
    IsEditing = IsLocked = IsHooked = AlarmTimerOn = MenuShown = vbFalse;
    TimerId = 0;
    // The metrics take the scale factor as it stands at load: with 1.5, TitleReserve becomes 1155
    // and ExitOffset 315. IconFitMargin alone is a non-zero metric left unscaled.
    const float s = gScaleFactor;
    MenuDropOffset = 190 * s;
    TitleReserve = 770 * s;
    MinimizeOffset = 430 * s;
    ExitOffset = 210 * s;
    DisplayRightMargin = 50 * s;
    ToolBarOffset = 260 * s;
    ToolBarRightMargin = 0;
    CornerGripOffset = 200 * s;
    EditLabelReserve = 1440 * s;
    RolledHeight = 240 * s;
    MinWidth = 800 * s;
    MinHeightMargin = 10 * s;
    NoToolBarMargin = 10 * s;
    ToolBarOnReserve = 500 * s;
    ToolBarOffReserve = 270 * s;
    ToolBarGap = 20 * s;
    IconFitMargin = 75;
    HandleInset = 100 * s;
    TopRightGripOffset = 120 * s;

    // The members hold twips; pixels are made only for resize(). m_settingSize is up for just that
    // call, so code running inside it can tell this sizing from others.
    m_width = 2675;
    m_height = 2010;
    m_settingSize = true;
    resize(pf::Twips::toPx(m_width), pf::Twips::toPx(m_height));
    m_settingSize = false;
}

// A scroll area gets its mouse events through its viewport, so comparing the watched object with
// txtText would miss clicks in the text. Null while there is no text box, which matches no watched
// object.
const QWidget* frmNote::textViewport() const
{
    return txtText ? txtText->viewport() : nullptr;
}

// Ties the window to its Jotling. The hook is set before the null check, so a window given no
// record is still hooked and needs Destroy(), but gets no date, layout or tool bar pictures. The
// record is shared with the caller, not copied.
void frmNote::InitiateNote(const NotePropsPtr& props)
{
    HookedHwnd = this;
    lpPrevWndProc = 0;
    modForms::HookWindow(this, lpPrevWndProc);
    IsHooked = vbTrue;
    ThisNoteProps = props;
    if (!ThisNoteProps)
        return;
    lblEdit->setText(ThisNoteProps->DateCreated);
    InitLayout();
    SetToolbarPictures();
}

// ---------------------------------------------------------------- saving and teardown

void frmNote::SaveThisNote()
{
    // SaveTag 1 means changes not yet written; with another value, or no record, the data file is
    // left alone.
    if (!ThisNoteProps || ThisNoteProps->SaveTag != 1)
        return;
    // A Jotling whose record could not be written stays marked for the next save.
    if (modFileIO::SaveNoteRecord(ThisNoteProps, true))
        ThisNoteProps->SaveTag = 0;
}

// Undoes what must not outlast the window's use: the hook, flashing, the alarm and the timer. It
// does not delete the window. Both RemoveNote() and Form_Unload() call it.
void frmNote::Destroy()
{
    if (IsHooked == vbTrue)
        modForms::UnhookWindow(this, lpPrevWndProc);
    if (IsFlashing == vbTrue)
        StopFlashing();
    if (ThisNoteProps && ThisNoteProps->AlarmOn == vbTrue) {
        // AlarmSet() runs with the alarm marked off and a zero, but the record must keep its
        // alarm, because mnuNoteStack0_Click() hands the same record to the stack afterwards. So
        // the flag is lowered for this call only.
        ThisNoteProps->AlarmOn = vbFalse;
        qint32 zero = 0;
        AlarmSet(zero);
        ThisNoteProps->AlarmOn = vbTrue;
    }
    // No timer of this window may outlive it, whichever one ran last.
    if (AlarmTimerOn == vbTrue) {
        pf::KillTimer(this, TimerId);
        AlarmTimerOn = vbFalse;
    }
}

void frmNote::Form_Unload()
{
    Destroy();
}

// Takes the Jotling off the desktop and has its record deleted from the data file. An open edit
// must reach the record while the window still works, so that comes before the teardown; Unload()
// is last because nothing here may touch the window after it.
void frmNote::RemoveNote()
{
    fraText->hide();
    // Hiding a focused text box can already end the edit through the FocusOut case of
    // eventFilter(); this call serves an edit still open. A locked Jotling is passed over.
    if (IsEditing == vbTrue && IsLocked != vbTrue)
        txtText_LostFocus();
    hide();
    Destroy();
    // False asks for the stored record to be deleted, not written; the object in memory stays
    // usable for a caller that holds it.
    if (ThisNoteProps)
        modFileIO::SaveNoteRecord(*ThisNoteProps, false);
    Unload();
}

// Moves the Jotling into the note stack, the counterpart of frmNoteStack::NoteToDesktop(). Without
// a record only the edit is ended, and the window stays.
void frmNote::mnuNoteStack0_Click()
{
    LeaveEditMode();
    // A hold of its own on the record: RemoveNote() unloads the window, so CreateNote() must not
    // depend on its members.
    NotePropsPtr props = ThisNoteProps;
    if (!props)
        return;
    // Taken out here and written there in one rewrite of the data file.
    modFileIO::SaveBatch move;
    RemoveNote();
    // vbTrue sends the Jotling to the stack, where NoteToDesktop() passes vbFalse for the desktop.
    // The batch lasts until this method returns, so it spans the deletion and the new record.
    modCreateNote::CreateNote(props, vbTrue, modCreateNote::MovedNote);
}

void frmNote::ToTheNoteStack()
{
    mnuNoteStack0_Click();
}

// ---------------------------------------------------------------- events

void frmNote::dispatchMouse(QObject* watched, QEvent* event)
{
    // The order matters: the place check, a running drag, the handles, then the single controls.
    // The branches for handles, title and buttons return once their control matches, even if the
    // event type needs nothing.
    auto* me = static_cast<QMouseEvent*>(event);
    const int shift = pf::Mouse::shift(me->modifiers());
    const float X = float(pf::Twips::fromPx(int(me->position().x())));
    const float Y = float(pf::Twips::fromPx(int(me->position().y())));
    const QEvent::Type type = event->type();

    if (type == QEvent::MouseButtonPress) {
        m_lastPressGlobal = me->globalPosition().toPoint();
        takePlaceFromPress(watched, *me);
    }

    // A press on the title or a handle owns the pointer until its drag starts,
    // and a drag by hand until the release.
    if (type == QEvent::MouseMove &&
        m_drag.pointerMoved(me->globalPosition().toPoint(), me->buttons()))
        return;
    if (type == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
        // Asked before release(), which ends the drag and would leave nothing to test.
        if (watched == lblTitle && m_drag.active())
            lblTitle->setCursor(
                cursorFromFile(QStringLiteral("handbefore.ico"), Qt::OpenHandCursor));
        const pf::WindowDrag::Kind ended = m_drag.release();
        // None means no drag was under way, so the release goes on to the control as an ordinary
        // one.
        if (ended != pf::WindowDrag::None)
            return endDrag(ended);
    }

    // The first is the button that changed, the second those held down. A move changes none, so
    // move handlers are given the held ones.
    const int button = pf::Mouse::button(me->button());
    const int buttons = pf::Mouse::buttons(me->buttons());

    // Hit-test codes of the handles: which border the system sizes from.
    static const int cornerCodes[6] = {17, 17, 16, 16, 13, 14};
    const bool leftPress = type == QEvent::MouseButtonPress && button == 1;
    for (int i = 0; i < 6; ++i) {
        if (watched != lblResize[i])
            continue;
        // Grip 4, top left, passes 13. Two grips serve each bottom corner, one on the tool bar
        // frame and one on the bare window, and share a code: 0 and 1 pass 17, 2 and 3 pass 16.
        if (leftPress)
            return pressHandle(cornerCodes[i]);
        if (type == QEvent::MouseMove)
            return lblResize_MouseMove(i, buttons & 1, shift, X, Y);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        if (watched == lblResizeh[i]) {
            if (leftPress)
                return pressHandle(i == 0 ? 11 : 10);
            if (type == QEvent::MouseMove)
                return lblResizeh_MouseMove(i, buttons & 1, shift, X, Y);
            return;
        }
        if (watched == lblResizev[i]) {
            if (leftPress)
                return pressHandle(i == 0 ? 15 : 12);
            if (type == QEvent::MouseMove)
                return lblResizev_MouseMove(i, buttons & 1, shift, X, Y);
            return;
        }
    }
    if (watched == lblTitle) {
        // Qt sends a double click as press, release, double click and release, so
        // lblTitle_MouseDown() has already run before lblTitle_DblClick().
        if (type == QEvent::MouseButtonPress)
            lblTitle_MouseDown(button, shift, X, Y);
        else if (type == QEvent::MouseButtonDblClick && button == 1)
            lblTitle_DblClick();
        return;
    }
    if (watched == lblDisplay && type == QEvent::MouseButtonPress)
        return lblDisplay_MouseDown(button, shift, X, Y);
    if (watched == imgDisplay && type == QEvent::MouseButtonPress)
        return imgDisplay_MouseDown(button, shift, X, Y);
    if (watched == lblEdit && type == QEvent::MouseButtonRelease && button == 1)
        return lblEdit_Click();
    if (watched == textViewport() && type == QEvent::MouseButtonRelease)
        return txtText_Click();
    if (watched == lblPassword && type == QEvent::MouseButtonRelease && button == 1)
        return lblPassword_Click();
    if (watched == imgMenu && type == QEvent::MouseButtonRelease)
        return imgMenu_MouseUp(button, shift, X, Y);
    if (watched == imgExit) {
        if (type == QEvent::MouseButtonPress)
            imgExit_MouseDown(button, shift, X, Y);
        else if (type == QEvent::MouseButtonRelease) {
            imgExit_MouseUp(button, shift, X, Y);
            // Qt keeps sending the mouse to the control that was pressed, so a release can come
            // from outside the picture. Sliding off before letting go cancels the click, though
            // imgExit_MouseUp() runs either way. Nothing after the click uses the window here.
            if (button == 1 && imgExit->rect().contains(me->position().toPoint()))
                imgExit_Click();
        } else if (type == QEvent::MouseMove)
            imgExit_MouseMove(buttons, shift, X, Y);
        return;
    }
    if (watched == imgMinimize) {
        if (type == QEvent::MouseButtonPress)
            imgMinimize_MouseDown(button, shift, X, Y);
        else if (type == QEvent::MouseButtonRelease) {
            imgMinimize_MouseUp(button, shift, X, Y);
            if (button == 1 && imgMinimize->rect().contains(me->position().toPoint()))
                imgMinimize_Click();
        } else if (type == QEvent::MouseMove)
            imgMinimize_MouseMove(buttons, shift, X, Y);
        return;
    }
    {
        using Handler = void (frmNote::*)(int, int, float, float);
        struct ToolButton {
            QLabel* control;
            Handler press;
            Handler move;
        };
        // Built on each call because the labels belong to this window; a static table would keep
        // those of the first one. These buttons are served on press and move, and a release ends
        // at the return below.
        const ToolButton tools[] = {
            {imgPassword, &frmNote::imgPassword_MouseDown, &frmNote::imgPassword_MouseMove},
            {imgAlarm, &frmNote::imgAlarm_MouseDown, &frmNote::imgAlarm_MouseMove},
            {imgSettings, &frmNote::imgSettings_MouseDown, &frmNote::imgSettings_MouseMove},
            {imgSend, &frmNote::imgSend_MouseDown, &frmNote::imgSend_MouseMove},
            {imgEmail, &frmNote::imgEmail_MouseDown, &frmNote::imgEmail_MouseMove},
            {imgHelp, &frmNote::imgHelp_MouseDown, &frmNote::imgHelp_MouseMove},
        };
        for (const ToolButton& t : tools) {
            if (watched != t.control)
                continue;
            if (type == QEvent::MouseButtonPress)
                (this->*t.press)(button, shift, X, Y);
            else if (type == QEvent::MouseMove)
                (this->*t.move)(buttons, shift, X, Y);
            return;
        }
    }
    if (watched == imgMenu && type == QEvent::MouseMove)
        return imgMenu_MouseMove(buttons, shift, X, Y);
    if (watched == lblPassword && type == QEvent::MouseMove)
        return lblPassword_MouseMove(buttons, shift, X, Y);
    if ((watched == fraButtons || watched == fraTitleBar) && type == QEvent::MouseButtonRelease &&
        button == 1)
        return watched == fraButtons ? fraButtons_Click() : fraTitleBar_Click();
    if (type == QEvent::MouseMove) {
        if (watched == fraTitleBar) {
            unsetCursor();
            LoadPicture(imgExit, QStringLiteral("closeup.gif"));
            LoadPicture(imgMinimize, QStringLiteral("minimizeup.gif"));
        } else if (watched == imgDisplay || watched == lblDisplay || watched == lblEdit ||
                   watched == textViewport()) {
            unsetCursor();
        }
    }
}

void frmNote::takePlaceFromPress(QObject* watched, const QMouseEvent& press)
{
    // While the window manager frames a new window, Qt can ask the X server
    // for the window's place before the frame is placed and take (0,0), and
    // nothing corrects it after. A press tells where the window really is:
    // take that, or the place stored next and the next resize would be (0,0).
    auto* control = qobject_cast<QWidget*>(watched);
    // mapTo() needs a control inside this window, hence the ancestor test. While a drag is active,
    // the window's place is left to it.
    if (!control || !isVisible() || m_drag.active() || (control != this && !isAncestorOf(control)))
        return;
    // Screen position less position in the window gives the window's corner. A press at (500, 300)
    // on the screen, at (5, 5) in a control that lies at (20, 10), maps to (25, 15), so the window
    // is at (475, 285).
    const QPoint real =
        press.globalPosition().toPoint() - control->mapTo(this, press.position().toPoint());
    if (real != pos())
        placeAt(real);
}

// Sorts the watched controls' events: mouse to dispatchMouse(), lost focus to the end of an edit,
// Enter in the title box to its key handler. Returning true keeps an event from its control.
bool frmNote::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        QPointer<frmNote> self(this);
        dispatchMouse(watched, event);
        // A handler can end in this window's deletion; after that not even textViewport() may be
        // called.
        if (!self)
            return true;
        // Presses on the text box reach it; everything else is the window's.
        return watched != textViewport() && watched != txtTitle;
    }
    case QEvent::FocusOut: {
        auto* fe = static_cast<QFocusEvent*>(event);
        // A popup such as a context menu only borrows the focus; ending the edit here would close
        // it under the menu.
        if (fe->reason() == Qt::PopupFocusReason)
            break;
        if (watched == txtText && IsEditing == vbTrue)
            txtText_LostFocus();
        else if (watched == txtTitle && m_titleEditing)
            txtTitle_LostFocus();
        break;
    }
    case QEvent::KeyPress:
        if (watched == txtTitle) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                // The handler can set the key to 0 to swallow it. If it is still 13, the result is
                // false and the line edit handles Enter itself.
                qint16 key = 13;
                txtTitle_KeyPress(key);
                return key == 0;
            }
        }
        break;
    default:
        break;
    }
    return pf::Form::eventFilter(watched, event);
}

// Gets moves over parts that no control covers, also with no button held, because Form_Load()
// turns mouse tracking on for the window.
void frmNote::mouseMoveEvent(QMouseEvent* event)
{
    pf::Form::mouseMoveEvent(event);
    // The bare window: back to the arrow, and the title-bar buttons released.
    unsetCursor();
    LoadPicture(imgExit, QStringLiteral("closeup.gif"));
    LoadPicture(imgMinimize, QStringLiteral("minimizeup.gif"));
}

void frmNote::mouseReleaseEvent(QMouseEvent* event)
{
    pf::Form::mouseReleaseEvent(event);
}
