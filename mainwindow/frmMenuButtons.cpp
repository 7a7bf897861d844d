/*
 * Turns mouse events on the menu window's controls into commands. eventFilter finds the control
 * that was hit and calls its MouseDown handler; the button handlers go on to pressButton or
 * pressExit, which show the pressed picture, pause and pass a command to runCommand. The window
 * may be gone after a pause or a command, so both hold a QPointer to it and test that before
 * touching members again. The logo and the resize grip take their own shorter paths.
 */
#include "mainwindow/frmMenu.h"
#include "mainwindow/frmMenuPrivate.h"

#include "core/modTimers.h"
#include "platform/Mouse.h"
#include "platformgui/Color.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

using namespace frmMenuPrivate;

namespace
{
const QColor kPressedCaption = pf::Color::toQColor(0xFFFF00);
} // namespace

// --- buttons ---

void frmMenu::showPressed(Button& b, bool pressed)
{
    b.down->setVisible(pressed);
    b.up->setVisible(!pressed);
    // The palette is copied, changed and set back, since a widget's palette can only be replaced
    // as a whole.
    QPalette pal = b.lbl->palette();
    pal.setColor(QPalette::WindowText,
                 pressed ? kPressedCaption
                         : pf::Color::toQColor(pf::Color::system(pf::Color::ButtonText)));
    b.lbl->setPalette(pal);
}

// Runs a whole press in one call: set the busy flag, show the pressed picture, pause, run the
// command, pause, then undo the first two. b must be an element of m_buttons, because its index is
// worked out from its address.
void frmMenu::pressButton(Button& b, int button)
{
    if (button != 1 || m_ending)
        return;
    // One set flag is enough to drop the press; it is not kept for later.
    for (const VBBool* flag : b.excludedBy)
        if (*flag)
            return;
    if (b.busy)
        *b.busy = vbTrue;
    // The flag pointer and the index are taken before anything can run in between, so the clean-up
    // does not go through b.
    VBBool* busy = b.busy;
    const int index = int(&b - m_buttons->data());
    QPointer<frmMenu> self(this);

    showPressed(b, true);
    modTimers::Pause(0.1f);
    if (self && !m_ending)
        runCommand(b.command);
    if (self && !m_ending)
        modTimers::Pause(0.1f);
    if (!self)
        return;
    // This also runs when m_ending was set meanwhile but the window still exists, so the picture
    // and flag do not stay in the pressed state.
    showPressed((*m_buttons)[index], false);
    if (busy)
        *busy = vbFalse;
}

void frmMenu::pressExit(int button)
{
    if (button != 1 || m_ending)
        return;
    Button& b = (*m_buttons)[bExit];
    QPointer<frmMenu> self(this);
    showPressed(b, true);
    modTimers::Pause(0.2f);
    if (!self || m_ending)
        return;
    // Unlike pressButton, the picture goes back up before the command runs, so nothing here
    // touches the window after ExitProgram.
    showPressed(b, false);
    runCommand(Command::ExitProgram);
}

void frmMenu::imgNewUp_MouseDown(int button, int, float, float)
{
    pressButton((*m_buttons)[bNew], button);
}
void frmMenu::imgNoteStackUp_MouseDown(int button, int, float, float)
{
    pressButton((*m_buttons)[bNoteStack], button);
}
void frmMenu::imgOptionsUp_MouseDown(int button, int, float, float)
{
    pressButton((*m_buttons)[bOptions], button);
}
void frmMenu::imgSaveUp_MouseDown(int button, int, float, float)
{
    pressButton((*m_buttons)[bSave], button);
}
void frmMenu::imgNtoDUp_MouseDown(int button, int, float, float)
{
    pressButton((*m_buttons)[bNtoD], button);
}
void frmMenu::imgDtoNUp_MouseDown(int button, int, float, float)
{
    pressButton((*m_buttons)[bDtoN], button);
}
void frmMenu::imgExitUp_MouseDown(int button, int, float, float)
{
    pressExit(button);
}
void frmMenu::imgHelpUp_MouseDown(int button, int, float, float)
{
    pressButton((*m_buttons)[bHelp], button);
}

void frmMenu::imgRazozodiLogo_Click()
{
    // Calls the About window directly, so the interceptor in runCommand does not see this click.
    runAboutWindow(false);
}

void frmMenu::imgResize_MouseDown(int button, int, float, float)
{
    imgResize->setCursor(Qt::SizeFDiagCursor);
    if (button != 1)
        return;
    m_wantedOuter = QSize(-1, -1); // from now on the user sizes the window
    // m_gripPressGlobal must already hold the press point; eventFilter stores it just before
    // calling this.
    m_grip.press(m_gripPressGlobal, Qt::BottomEdge | Qt::RightEdge);
}

bool frmMenu::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease &&
        t != QEvent::MouseMove && t != QEvent::MouseButtonDblClick)
        return pf::Form::eventFilter(watched, event);
    auto* me = static_cast<QMouseEvent*>(event);
    const int button = pf::Mouse::button(me->button());
    const int shift = pf::Mouse::shift(me->modifiers());
    const float x = float(pf::Twips::fromPx(int(me->position().x())));
    const float y = float(pf::Twips::fromPx(int(me->position().y())));

    if (watched == imgResize) {
        if (t == QEvent::MouseButtonPress) {
            m_gripPressGlobal = me->globalPosition().toPoint();
            imgResize_MouseDown(button, shift, x, y);
            return true;
        }
        if (t == QEvent::MouseMove)
            return m_grip.pointerMoved(me->globalPosition().toPoint(), me->buttons());
        if (t == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton)
            m_grip.release();
        return false;
    }
    if (watched == imgRazozodiLogo) {
        // A click counts on release, and only if the pointer is still over the logo; dragging off
        // it cancels.
        if (t == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton &&
            imgRazozodiLogo->rect().contains(me->position().toPoint())) {
            imgRazozodiLogo_Click();
            return true;
        }
        return false;
    }
    // The second click of a double click is no new press.
    if (t != QEvent::MouseButtonPress)
        return t == QEvent::MouseButtonDblClick;
    for (int i = 0; i < m_buttons->size(); ++i) {
        const Button& b = m_buttons->at(i);
        if (watched != b.up && watched != b.lbl)
            continue;
        using Handler = void (frmMenu::*)(int, int, float, float);
        // The order must match the button indexes, since i picks both the button and its handler:
        // i = 6 is bExit and calls imgExitUp_MouseDown. A new button needs an entry at the same
        // place here.
        static const Handler handlers[] = {
            &frmMenu::imgNewUp_MouseDown,     &frmMenu::imgNoteStackUp_MouseDown,
            &frmMenu::imgOptionsUp_MouseDown, &frmMenu::imgSaveUp_MouseDown,
            &frmMenu::imgNtoDUp_MouseDown,    &frmMenu::imgDtoNUp_MouseDown,
            &frmMenu::imgExitUp_MouseDown,    &frmMenu::imgHelpUp_MouseDown,
        };
        (this->*handlers[i])(button, shift, x, y);
        return true;
    }
    return false;
}
