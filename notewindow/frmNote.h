#pragma once
// The window of one desktop Jotling: its own title bar, text and edit areas,
// toolbar, locked panel and edge handles. Sizes are kept in twips; pf::Twips
// turns them into pixels.
#include "core/clsNoteProps.h"
#include "core/vbtypes.h"
#include "notedialogs/modTextFit.h"
#include "platformgui/Form.h"
#include "platformgui/WindowDrag.h"

#include <QFont>
#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <array>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;

// A control's place in twips, relative to its container.
struct TwRect {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

// A line control: end points in twips and its width in pixels.
struct TwLine {
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    int BorderWidth = 1;
};

class frmNote : public pf::Form
{
    Q_OBJECT
public:
    explicit frmNote(Listing listing = Listing::Now);
    ~frmNote() override;

    // The hidden template window loaded at start-up; never a Jotling.
    static frmNote* templateWindow();

    // --- called by the note factory and the operations over all windows ---
    Q_INVOKABLE void InitiateNote(const NotePropsPtr& props);
    Q_INVOKABLE void RemoveToolBar();
    Q_INVOKABLE void SetFocusToTitleBar();
    Q_INVOKABLE NotePropsPtr GetThisNoteProps() const { return ThisNoteProps; }
    Q_INVOKABLE void SaveThisNote();
    Q_INVOKABLE void ToTheNoteStack();
    Q_INVOKABLE void ThisFormLostFocus();
    Q_INVOKABLE void Destroy();
    Q_INVOKABLE qint64 GetLpPrevWndProc() const { return lpPrevWndProc; }
    // Alarm timer expired / one step of flashing (called by name by the timer callbacks).
    Q_INVOKABLE void AlarmCont();
    Q_INVOKABLE void flash();
    // Rolls up a window being made for a Jotling stored rolled up.
    Q_INVOKABLE void ScrollForm();
    Q_INVOKABLE void lockform();

    // Made on first use: most windows never open a menu or edit their text.
    void ensureMenus();
    QPlainTextEdit* editBox();
    QLineEdit* titleEditor();
    QFrame* lockedPanel(); // with lblPassword

    // Arms the alarm timer, or kills it when it runs; seconds becomes milliseconds.
    void AlarmSet(qint32& seconds);
    // Fits a text to a width in twips, measured in the given font.
    QString ShortenString(const QString& text, float maxWidth, const QString& fontName,
                          float fontSize);
    QString ShortenPath(const QString& text, float maxWidth, const QString& fontName,
                        float fontSize);

    // --- the window's geometry in twips; a size change runs Form_Resize ---
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    double Left() const;
    double Top() const;
    void setWidth(double twips);
    void setHeight(double twips);
    void setLeft(double twips);
    void setTop(double twips);
    void Move(double left, double top, double width, double height);

    // Window colours and font (the template's are the built-in defaults).
    qint32 BackColor() const { return m_backColor; }
    void setBackColor(qint32 color);
    qint32 ForeColor() const { return m_foreColor; }
    QString FontName() const { return m_fontName; }
    float FontSize() const { return m_fontSize; }

    // The layout table: every control's place in twips.
    const TwRect& tw(const QWidget* control) const;
    const TwLine& line(const QWidget* line) const;
    // Colours of controls as colour values; the layout keeps what was given.
    void setControlBack(QWidget* control, qint32 color);
    void setControlFore(QWidget* control, qint32 color);
    void setLineColor(QFrame* line, qint32 color);
    qint32 foreColorOf(const QWidget* control) const { return m_fore.value(control, 0); }
    // The text shown in display mode and held by the edit box (Data keeps CR LF).
    void ShowData(const QString& data);
    // Back colour last given to a control or the window (colour value).
    qint32 backColorOf(const QWidget* control) const;
    qint32 lineColorOf(const QWidget* line) const;
    // Name of the picture file last loaded into a picture control ("" for none).
    static QString pictureOf(const QLabel* image);
    // Loads gImagesPath/fileName into a picture control; a missing file shows nothing.
    static void LoadPicture(QLabel* image, const QString& fileName);
    // Loads a picture from a full path; false (and cleared) when it cannot be read.
    static bool LoadPictureFile(QLabel* image, const QString& path);

    // --- event handlers (mouse Button: 1 left, 2 right, 4 middle) ---
    void Form_Resize();
    void lblTitle_MouseDown(int Button, int Shift, float X, float Y);
    void lblTitle_DblClick();
    void lblResize_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void lblResizeh_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void lblResizev_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void lblDisplay_MouseDown(int Button, int Shift, float X, float Y);
    void imgDisplay_MouseDown(int Button, int Shift, float X, float Y);
    void lblEdit_Click();
    void txtText_Click();
    void txtText_GotFocus() {}
    void txtText_LostFocus();
    void txtTitle_GotFocus();
    void txtTitle_KeyPress(qint16& KeyAscii);
    void txtTitle_LostFocus();
    void fraButtons_Click();
    void fraTitleBar_Click();
    void lblPassword_Click();
    void lblPassword_MouseMove(int Button, int Shift, float X, float Y);
    void imgMenu_MouseUp(int Button, int Shift, float X, float Y);
    void imgMenu_MouseMove(int Button, int Shift, float X, float Y);
    // Toolbar buttons; the menu items call them with Button 1.
    void imgPassword_MouseDown(int Button, int Shift, float X, float Y);
    void imgAlarm_MouseDown(int Button, int Shift, float X, float Y);
    void imgSettings_MouseDown(int Button, int Shift, float X, float Y);
    void imgSend_MouseDown(int Button, int Shift, float X, float Y);
    void imgEmail_MouseDown(int Button, int Shift, float X, float Y);
    void imgHelp_MouseDown(int Button, int Shift, float X, float Y);
    void imgPassword_MouseMove(int Button, int Shift, float X, float Y);
    void imgAlarm_MouseMove(int Button, int Shift, float X, float Y);
    void imgSettings_MouseMove(int Button, int Shift, float X, float Y);
    void imgSend_MouseMove(int Button, int Shift, float X, float Y);
    void imgEmail_MouseMove(int Button, int Shift, float X, float Y);
    void imgHelp_MouseMove(int Button, int Shift, float X, float Y);
    void imgMinimize_MouseMove(int Button, int Shift, float X, float Y);
    void imgExit_MouseMove(int Button, int Shift, float X, float Y);
    void imgExit_MouseDown(int Button, int Shift, float X, float Y);
    void imgExit_MouseUp(int Button, int Shift, float X, float Y);
    void imgExit_Click();
    void imgMinimize_MouseDown(int Button, int Shift, float X, float Y);
    void imgMinimize_MouseUp(int Button, int Shift, float X, float Y);
    void imgMinimize_Click();
    void mnuTitle_Click();
    void mnuScrolled_Click();
    void mnuToolBarOn_Click();
    void mnuOnTop_Click();
    void mnuNoteStack0_Click();
    void mnuNoteStack1_Click() { mnuNoteStack0_Click(); }
    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuPrint0_Click();
    void mnuPrint1_Click() { mnuPrint0_Click(); }
    void SpliceStringToPrint();
    void mnuPassword_Click();
    void mnuAlarm_Click();
    void mnuLocked_Click();
    void mnuSettings_Click();
    void mnuSend_Click();
    void mnuEmail_Click();
    void mnuHelp_Click();
    void mnuDelete_Click();
    void ToggleToolBar();
    void EnterEditMode();
    void LeaveEditMode();
    void StopFlashingIfOn();
    // The picture buttons' press pause: 0.2 s while messages are processed.
    static void ShortPause();
    // Tests: runs instead of the wait of ShortPause (empty: the real wait).
    static void setPauseHook(std::function<void()> hook);

    // --- members ---
    qint16 TimerId = 0;
    NotePropsPtr ThisNoteProps;
    VBBool IsFlashing = vbFalse;
    VBBool FlashNormal = vbFalse;
    qint32 FlashBackColor = 0;
    qint64 lpPrevWndProc = 0;
    QPointer<QWidget> HookedHwnd;
    VBBool IsHooked = vbFalse;
    VBBool AlarmTimerOn = vbFalse;
    VBBool MenuShown = vbFalse;
    VBBool IsEditing = vbFalse;
    VBBool IsLocked = vbFalse;

    // Layout metrics in twips, set when the window loads.
    float MenuDropOffset = 0;
    float TitleReserve = 0;
    float MinimizeOffset = 0;
    float ExitOffset = 0;
    float DisplayRightMargin = 0;
    float ToolBarOffset = 0;
    float ToolBarRightMargin = 0;
    float CornerGripOffset = 0;
    float EditLabelReserve = 0;
    float RolledHeight = 0;
    float MinWidth = 0;
    float MinHeightMargin = 0;
    float NoToolBarMargin = 0;
    float ToolBarOnReserve = 0;
    float ToolBarOffReserve = 0;
    float ToolBarGap = 0;
    float IconFitMargin = 0;
    float HandleInset = 0;
    float TopRightGripOffset = 0;

    // --- controls ---
    QFrame* fraTitleBar = nullptr;
    QFrame* fraButtons = nullptr;
    QFrame* fraDisplay = nullptr;
    QFrame* fraText = nullptr;
    QFrame* fraPassword = nullptr;
    std::array<QLabel*, 6> lblResize{};
    std::array<QLabel*, 2> lblResizeh{};
    std::array<QLabel*, 2> lblResizev{};
    QLabel* imgMenu = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* imgMinimize = nullptr;
    QLabel* imgExit = nullptr;
    QFrame* linTitleBar = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLabel* imgSend = nullptr;
    QLabel* imgPassword = nullptr;
    QLabel* imgAlarm = nullptr;
    QLabel* imgEmail = nullptr;
    QLabel* imgSettings = nullptr;
    QLabel* imgHelp = nullptr;
    QLabel* lblEdit = nullptr;
    QFrame* linToolBar = nullptr;
    QLabel* imgDisplay = nullptr;
    QLabel* lblDisplay = nullptr;
    QPlainTextEdit* txtText = nullptr;
    QLabel* lblPassword = nullptr;
    QLabel* lblTest = nullptr;

    QMenu* mnuPopup = nullptr;
    QAction* mnuNoteStack0 = nullptr;
    QAction* mnuPrint0 = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QMenu* mnuPopupIco = nullptr;
    QAction* mnuNoteStack1 = nullptr;
    QAction* mnuPrint1 = nullptr;
    QAction* mnuTitle = nullptr;
    QMenu* mnuProps = nullptr;
    QAction* mnuPassword = nullptr;
    QAction* mnuAlarm = nullptr;
    QAction* mnuToolBarOn = nullptr;
    QAction* mnuScrolled = nullptr;
    QAction* mnuOnTop = nullptr;
    QAction* mnuLocked = nullptr;
    QMenu* mnuActions = nullptr;
    QAction* mnuSettings = nullptr;
    QAction* mnuSend = nullptr;
    QAction* mnuEmail = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuHelp = nullptr;

    // Tests: the manual move and size that stand in where the window system
    // refuses to move or size the window itself.
    bool manualDragActive() const { return m_drag.manualActive(); }
    // Tests: the window system's move or size from a press on the window runs.
    bool systemDragActive() const { return m_drag.systemDrag() != pf::WindowDrag::None; }

protected:
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Form_Load();
    void InitLayout();
    void ScaleNote(double H, double W, double reserve);
    void SetToolbarPictures();
    void ShowLockedPanel(bool show);
    void StartFlashing();
    void StopFlashing();
    void PlayAlarmSound();
    void RemoveNote();
    void ToNoteStackAlias() { mnuNoteStack0_Click(); }
    void ShowSettingsDialog();
    void ShowPwdSettingsDialog();
    void ShowAlarmDialog();
    void ShowEmailDialog();
    void ShowSendDialog();
    // The Jotling's title as a dialog of the given width (twips) shows it in its caption.
    QString captionTitle(double dialogWidth);
    // Steps shared by the toolbar presses; false when the window went away.
    bool pressPicture(QLabel* button, const QString& pressed);
    // A read-only Jotling asks for its password first; a wrong one is told
    // with `refusal` under `title`. False then, or when the window went.
    bool passReadOnlyGate(const QString& refusal,
                          const QString& title = QStringLiteral("Access failed"));
    bool runGatedDialog(QLabel* button, const QString& pressed, const QString& refusal,
                        void (frmNote::*dialog)());
    QString unlockPrompt();
    void DragNote(int Button);
    void pressHandle(int hitTest);
    void followDrag(pf::WindowDrag::Kind kind, Qt::Edges edges, const QPoint& delta);
    void endDrag(pf::WindowDrag::Kind kind);
    void takePlaceFromPress(QObject* watched, const QMouseEvent& press);
    // Moves the window as the program does; what moves it otherwise is the
    // window manager, whose moves are stored.
    void placeAt(const QPoint& place);
    bool shownOnScreen() const;
    void applyWindowSize();
    void keepMinimumSize();
    void setTw(QWidget* control, double left, double top, double width, double height);
    void setTwLine(QFrame* line, double x1, double y1, double x2, double y2, int width);
    void setFlashColors(qint32 color);
    void setDataText(const QString& data);
    QString editorTextAsData() const;
    double measureTw(const QString& text) const;
    QString fitTitle(const QString& text, float maxWidth, const QString& fontName, float fontSize,
                     modTextFit::Keep keep);
    bool AskPassword(const QString& prompt);
    bool askToUnlock();
    bool isReadOnly() const;
    QString shownTitle() const;
    void place(QWidget* control);
    const QWidget* textViewport() const;
    void dispatchMouse(QObject* watched, QEvent* event);

    // Whole titles lately measured, with their fonts: a window laid out again
    // at another width measures a title once per font.
    struct MeasuredTitle {
        QFont font;
        int dpi = 0;
        QString text;
        double width = 0;
    };
    std::array<MeasuredTitle, 4> m_measuredTitles;
    int m_nextMeasured = 0;

    double m_width = 0;
    double m_height = 0;
    qint32 m_backColor = 0x0000FFFF;
    qint32 m_foreColor = qint32(0x80000012);
    QString m_fontName = QStringLiteral("MS Sans Serif");
    float m_fontSize = 8.25f;
    int m_resizeDepth = 0;
    bool m_settingSize = false;
    bool m_placing = false;
    bool m_titleEditing = false;
    // The editor's text as last filled from Data, and that Data: an unchanged
    // text keeps the Jotling's own line ends.
    QString m_editorPlain;
    QString m_editorData;
    QPoint m_lastPressGlobal;

    QHash<const QWidget*, TwRect> m_tw;
    QHash<const QWidget*, TwLine> m_lines;
    QHash<const QWidget*, qint32> m_back;
    QHash<const QWidget*, qint32> m_lineColor;
    QHash<const QWidget*, qint32> m_fore;

    // The title drag and the handles' sizing; by hand where the system refuses.
    pf::WindowDrag m_drag{this};
    QPoint m_dragStartPos;
    double m_dragStartWidthTw = 0;
    double m_dragStartHeightTw = 0;
};
