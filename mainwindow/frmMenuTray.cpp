/*
 * Answers the notification-area icon and its popup menu. A left double click makes a new note; a
 * right click opens the menu and passes the chosen action to runMenuItem, which finds the handler
 * by the action's object name. Apart from showing the window and cancelling, the handlers end in
 * runCommand, as the buttons do, so both routes behave alike.
 */
#include "mainwindow/frmMenu.h"
#include "mainwindow/frmMenuPrivate.h"

#include "platformgui/TrayIcon.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

// --- notification-area icon and popup menu ---

void frmMenu::TrayIcon_Message(int message)
{
    if (m_ending)
        return;
    if (windowState() & Qt::WindowMinimized)
        bringToFront();
    switch (message) {
    case pf::TrayIcon::LeftButtonDoubleClick:
        bringToFront();
        runCommand(Command::NewNote);
        break;
    case pf::TrayIcon::RightButtonUp: {
        bringToFront();
        QPointer<frmMenu> self(this);
        // The chosen item runs once the menu's own loop has ended.
        QAction* chosen = popupRunner()(mnuPopup, QCursor::pos());
        // No choice, or a window destroyed while the menu was open, runs nothing.
        if (self && chosen)
            runMenuItem(chosen);
        break;
    }
    default:
        break;
    }
}

void frmMenu::runMenuItem(QAction* item)
{
    if (!item || m_ending)
        return;
    using Handler = void (frmMenu::*)();
    // The keys must equal the object names given to the menu's actions; renaming an action without
    // changing this table makes its item do nothing.
    static const QHash<QString, Handler> handlers = {
        {QStringLiteral("mnuAbout"), &frmMenu::mnuAbout_Click},
        {QStringLiteral("mnuShow"), &frmMenu::mnuShow_Click},
        {QStringLiteral("mnuExit"), &frmMenu::mnuExit_Click},
        {QStringLiteral("mnuHelp"), &frmMenu::mnuHelp_Click},
        {QStringLiteral("mnuAllNoteStack"), &frmMenu::mnuAllNoteStack_Click},
        {QStringLiteral("mnuAllDesktop"), &frmMenu::mnuAllDesktop_Click},
        {QStringLiteral("mnuSave"), &frmMenu::mnuSave_Click},
        {QStringLiteral("mnuOptions"), &frmMenu::mnuOptions_Click},
        {QStringLiteral("mnuNotestack"), &frmMenu::mnuNotestack_Click},
        {QStringLiteral("mnuNew"), &frmMenu::mnuNew_Click},
        {QStringLiteral("mnuCancel"), &frmMenu::mnuCancel_Click},
    };
    // An unknown name yields a null member pointer, which is skipped.
    if (const Handler h = handlers.value(item->objectName()))
        (this->*h)();
}

void frmMenu::mnuAbout_Click()
{
    bringToFront();
    runCommand(Command::ShowAbout);
}

void frmMenu::mnuShow_Click()
{
    bringToFront();
    // The minimized state must go before InTray is cleared and the window shown. Otherwise
    // Form_Resize would find a minimized window that is not in the tray and hide it again.
    setWindowState(Qt::WindowNoState);
    m_tray->remove();
    InTray = vbFalse;
    show();
    bringToFront();
}

void frmMenu::mnuExit_Click()
{
    bringToFront();
    runCommand(Command::ExitProgram);
}

void frmMenu::mnuHelp_Click()
{
    bringToFront();
    runCommand(Command::ShowHelp);
}

void frmMenu::mnuAllNoteStack_Click()
{
    bringToFront();
    runCommand(Command::AllToNoteStack);
}

void frmMenu::mnuAllDesktop_Click()
{
    bringToFront();
    runCommand(Command::AllToDesktop);
}

void frmMenu::mnuSave_Click()
{
    bringToFront();
    runCommand(Command::SaveAll);
}

void frmMenu::mnuOptions_Click()
{
    bringToFront();
    runCommand(Command::ShowOptions);
}

void frmMenu::mnuNotestack_Click()
{
    bringToFront();
    runCommand(Command::ViewNoteStack);
}

void frmMenu::mnuNew_Click()
{
    bringToFront();
    runCommand(Command::NewNote);
}

void frmMenu::mnuCancel_Click()
{
    bringToFront();
}
