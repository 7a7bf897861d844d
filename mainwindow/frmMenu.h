#pragma once
// The program's main window: eight picture buttons, the product logo and a
// resize grip; it hosts the note-send listener and the notification-area icon
// and owns the end of the program.
#include "core/vbtypes.h"
#include "platformgui/Form.h"
#include "platformgui/WindowDrag.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class NoteListener;
namespace pf
{
class TrayIcon;
}

class frmMenu : public pf::Form, public pf::SingleForm<frmMenu>
{
    Q_OBJECT
public:
    ~frmMenu() override;

    // Outer size in twips (client area plus the frame the system gives it).
    float Width() const;
    float Height() const;
    void setWidth(float twips);
    void setHeight(float twips);
    // The designed geometry of a control, in twips after scaling, as the last
    // layout left it.
    struct TwipsRect {
        float left = 0, top = 0, width = 0, height = 0;
    };
    TwipsRect twipsOf(const QWidget* control) const;

    // Lays the window out for its current size.
    void ResizeForm();

    // The listener's receive time-out, stopped when the window closes.
    void KillServerTimer();
    NoteListener* listener() const { return m_listener; }

    // The commands of the buttons and of the popup menu.
    enum class Command {
        NewNote,
        ViewNoteStack,
        ShowOptions,
        SaveAll,
        AllToDesktop,
        AllToNoteStack,
        ShowHelp,
        ShowAbout,
        ExitProgram,
    };
    // Tests: sees every command a button or a menu item runs; returning true
    // keeps the command itself from running.
    static std::function<bool(Command)>& commandInterceptor();
    // Tests: shows the popup menu and returns the chosen item (QMenu::exec by
    // default).
    static std::function<QAction*(QMenu*, const QPoint&)>& popupRunner();

    // Picture-button handlers: act on the left button going down.
    void imgNewUp_MouseDown(int button, int shift, float x, float y);
    void imgNoteStackUp_MouseDown(int button, int shift, float x, float y);
    void imgOptionsUp_MouseDown(int button, int shift, float x, float y);
    void imgSaveUp_MouseDown(int button, int shift, float x, float y);
    void imgNtoDUp_MouseDown(int button, int shift, float x, float y);
    void imgDtoNUp_MouseDown(int button, int shift, float x, float y);
    void imgExitUp_MouseDown(int button, int shift, float x, float y);
    void imgHelpUp_MouseDown(int button, int shift, float x, float y);
    void imgRazozodiLogo_Click();
    void imgResize_MouseDown(int button, int shift, float x, float y);

    // Messages of the notification-area icon (0x203 double click, 0x205 right
    // button up).
    void TrayIcon_Message(int message);

    // Popup menu items.
    void mnuAbout_Click();
    void mnuShow_Click();
    void mnuExit_Click();
    void mnuHelp_Click();
    void mnuAllNoteStack_Click();
    void mnuAllDesktop_Click();
    void mnuSave_Click();
    void mnuOptions_Click();
    void mnuNotestack_Click();
    void mnuNew_Click();
    void mnuCancel_Click();
    void runMenuItem(QAction* item);

    // The ordered end with the final save.
    void ExitProgram();
    // Every other end (close box, session end, termination signal): saves the
    // changed Jotlings too, then the same closing.
    void EndWithoutExitCommand();
    bool isEnding() const { return m_ending; }
    // The session manager's request for the data: saves every changed
    // Jotling, and the program goes on.
    void CommitData();

    // Layout members, twips after scaling.
    float MinGridWidth = 0;
    float MinGridHeight = 0;
    float LeftMargin = 0;
    float ColumnPitch = 0;
    float RowPitch = 0;
    float LabelOffset = 0;
    float LogoOffset = 0;
    float ExtraColumnGap = 0;
    float ExtraRowGap = 0;
    // Distances of the grip from the right and bottom edges of the client area.
    float GripOffsetX = 0;
    float GripOffsetY = 0;

    VBBool NtoDBusy = vbFalse;
    VBBool DtoNBusy = vbFalse;
    VBBool SaveBusy = vbFalse;
    VBBool AllToDesktopRunning = vbFalse;
    VBBool AllToNoteStackRunning = vbFalse;
    VBBool InTray = vbFalse;
    VBBool Exiting = vbFalse;

    // Controls.
    QLabel* imgNewUp = nullptr;
    QLabel* imgNewDown = nullptr;
    QLabel* lblNew = nullptr;
    QLabel* imgNoteStackUp = nullptr;
    QLabel* imgNoteStackDown = nullptr;
    QLabel* lblNoteStack = nullptr;
    QLabel* imgOptionsUp = nullptr;
    QLabel* imgOptionsDown = nullptr;
    QLabel* lblOptions = nullptr;
    QLabel* imgSaveUp = nullptr;
    QLabel* imgSaveDown = nullptr;
    QLabel* lblSave = nullptr;
    QLabel* imgNtoDUp = nullptr;
    QLabel* imgNtoDDown = nullptr;
    QLabel* lblNtoD = nullptr;
    QLabel* imgDtoNUp = nullptr;
    QLabel* imgDtoNDown = nullptr;
    QLabel* lblDtoN = nullptr;
    QLabel* imgExitUp = nullptr;
    QLabel* imgExitDown = nullptr;
    QLabel* lblExit = nullptr;
    QLabel* imgHelpUp = nullptr;
    QLabel* imgHelpDown = nullptr;
    QLabel* lblHelp = nullptr;
    QLabel* imgRazozodiLogo = nullptr;
    QLabel* imgResize = nullptr;
    QMenu* mnuPopup = nullptr;
    pf::TrayIcon* trayIcon() const { return m_tray; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Form_Unload() override;

private:
    friend class pf::GlobalForm<frmMenu>;
    frmMenu();
    struct Button;
    struct Layout;

    void Form_Load();
    void Form_Resize();
    void Form_QueryUnload();
    void pressButton(Button& b, int button);
    void pressExit(int button);
    void showPressed(Button& b, bool pressed);
    void runCommand(Command c);
    void bringToFront();
    void applyLayout();
    void runExitSequence();
    void endNow();
    void applyWantedOuterSize();
    void frameMayHaveChanged();

    void NewNote();
    void ViewNoteStack();
    void ShowOptions();
    void SaveAll();
    void AllToDesktop();
    void AllToNoteStack();
    void ShowHelp();
    void ShowAbout();
    void runOptionsDialog();
    void runAboutWindow(bool foreground);

    Layout* m_layout = nullptr;
    QList<Button>* m_buttons = nullptr;
    NoteListener* m_listener = nullptr; // a child of the window
    pf::TrayIcon* m_tray = nullptr;
    bool m_ending = false;  // an end was asked for
    bool m_closing = false; // the exit sequence runs
    bool m_loaded = false;
    pf::WindowDrag m_grip{this};
    QPoint m_gripPressGlobal;
    // The outer size start-up asked for, in pixels (-1: none), kept until the
    // window has been shown with its frame; and the frame it was applied with.
    QSize m_wantedOuter{-1, -1};
    QSize m_wantedFrame;
};
