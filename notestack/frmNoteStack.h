#pragma once
// The note stack: one window holding any number of Jotlings as tabs. Each
// Jotling is one entry of the parallel arrays below and one control set
// (fraDisplay/lblDisplay/imgDisplay/fraText/txtText of the same index); the tab
// at 1-based position k shows the Jotling of index k - 1.
#include "core/clsNoteProps.h"
#include "core/vbtypes.h"
#include "platformgui/EventRoutes.h"
#include "platformgui/Form.h"
#include "platformgui/WindowDrag.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QLineEdit;
class QPlainTextEdit;
class StackTabStrip;

class frmNoteStack : public pf::Form, public pf::SingleForm<frmNoteStack>
{
    Q_OBJECT
public:
    ~frmNoteStack() override;

    // Subclassing hooks of the shared window procedure.
    Q_INVOKABLE bool Initialize();
    Q_INVOKABLE qint32 GetLpPrevWndProc() const { return lpPrevWndProc; }

    // The note factory's entry: the stack keeps this very object. Returns the
    // new Jotling's index (always the last).
    Q_INVOKABLE int AddANote(const NotePropsPtr& props);
    // index -1: the selected Jotling. Deletes its data-file record too.
    Q_INVOKABLE void DeleteThisNote(int index);
    // Number of tabs: 1 also for an empty stack (the placeholder tab).
    Q_INVOKABLE qint16 NumOfRazozodi() const;
    Q_INVOKABLE void SetActivatedForm();
    Q_INVOKABLE void ShowNewTitle();

    // Save-all's share: with the progress window, and without any window.
    Q_INVOKABLE void SaveThisStack();
    Q_INVOKABLE void SaveThisStackSys();

    Q_INVOKABLE void Destroy();
    Q_INVOKABLE void TextLostFocus();

    // Alarms: timers on this window, id = the Jotling's Tag.
    Q_INVOKABLE void ResetAlarms();
    // Multiplies seconds by 1000 in place; arms when no timer runs and AlarmOn
    // is on, else stops a running one.
    void AlarmSet(qint32& seconds, qint32 index);
    Q_INVOKABLE void AlarmCont(qint32 timerId);

    // Moves a stacked Jotling to the desktop (index -1: the selected one).
    Q_INVOKABLE void NoteToDesktop(int index);
    // Moves every stacked Jotling to the desktop, with the progress window.
    Q_INVOKABLE void TransferAllToDesktop();

    // A tab's caption: the text fitted to the room the tab draws it in.
    QString fitTabCaption(const QString& text);
    Q_INVOKABLE QString ShortenString(const QString& text, float maxWidth, const QString& fontName,
                                      float fontSize);
    Q_INVOKABLE void lockform(qint32 index);

    // --- events of the window's controls (mouse buttons: 1 left, 2 right, 4 middle) ---
    void imgAlarm_MouseDown(int button);
    void imgPassword_MouseDown(int button);
    void imgSettings_MouseDown(int button);
    void imgSend_MouseDown(int button);
    void imgEmail_MouseDown(int button);
    void imgHelp_MouseDown(int button);
    void imgToDesktop_Click();
    void imgAdd_Click();
    void imgDelete_Click();
    void imgExit_MouseDown(int button);
    void imgExit_MouseUp(int button);
    void imgExit_Click();
    void imgMenu_MouseDown(int button);
    void lblPassword_Click();
    void lblDisplay_MouseDown(int index, int button);
    void imgDisplay_MouseDown(int index, int button);
    void lblEdit_Click();
    void lblTitle_MouseDown(int button);
    void txtText_GotFocus(int index);
    void txtText_LostFocus(int index);
    void txtTitle_GotFocus();
    // True when the key was swallowed (Enter).
    bool txtTitle_KeyPress(int keyAscii);
    void txtTitle_LostFocus();
    bool isTitleOpen() const { return m_titleProps != nullptr; }

    // Menu items.
    void mnuDesktop0_Click();
    void mnuDesktop1_Click();
    void mnuPrint0_Click();
    void mnuPrint1_Click();
    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuTitle_Click();
    void mnuPassword_Click();
    void mnuAlarm_Click();
    void mnuLocked_Click();
    void mnuSettings_Click();
    void mnuSend_Click();
    void mnuEmail_Click();
    void mnuDelete_Click();
    void mnuHelp_Click();

    // Tests: the button pauses (empty: the real wait).
    using PauseHook = std::function<void(float seconds)>;
    static void setPauseHook(PauseHook hook);

    // Model, read-only for others.
    bool isStackEmpty() const { return StackEmpty; }
    int noteCount() const { return NoteCount; }
    int selectedIndex() const;
    NotePropsPtr notePropsAt(int index) const;
    int indexOfTag(qint32 tag) const;
    // Index of the Jotling with this very property object; -1 once it left.
    int indexOfNote(const NotePropsPtr& props) const;
    bool isEditing(int index) const;
    bool isLocked(int index) const;
    bool isAlarmActive(int index) const;
    bool isMenuShown(int index) const;
    int arrayUpperBound() const { return int(NoteProps.size()) - 1; }

    // Width in twips into which tab captions are fitted.
    float TabWidth = 0;

    // Controls. The arrays hold one element per control set.
    QVector<QFrame*> fraDisplay;
    QVector<QLabel*> lblDisplay;
    QVector<QLabel*> imgDisplay;
    QVector<QFrame*> fraText;
    QVector<QPlainTextEdit*> txtText;

    QFrame* fraToolBar = nullptr;
    QLabel* imgAdd = nullptr;
    QLabel* imgDelete = nullptr;
    QLabel* imgPassword = nullptr;
    QLabel* imgAlarm = nullptr;
    QLabel* imgSettings = nullptr;
    QLabel* imgSend = nullptr;
    QLabel* imgEmail = nullptr;
    QLabel* imgHelp = nullptr;
    QLabel* imgToDesktop = nullptr;
    QLabel* imgHide = nullptr;
    StackTabStrip* tabNotes = nullptr;
    QFrame* fraTitleBar = nullptr;
    QLabel* imgMenu = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* imgExit = nullptr;
    QFrame* linTitleBar = nullptr;
    QLineEdit* txtTitle = nullptr;
    QFrame* fraPassword = nullptr;
    QLabel* lblPassword = nullptr;
    QFrame* fraEmpty = nullptr;
    QLabel* lblEmpty = nullptr;
    QLabel* lblEdit = nullptr;
    QLabel* lblTest = nullptr;
    QLabel* imgResize = nullptr;

    // The text menu and the main (title-bar) menu.
    QMenu* mnuPopup = nullptr;
    QAction* mnuDesktop0 = nullptr;
    QAction* mnuPrint0 = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QMenu* mnuPopup2 = nullptr;
    QAction* mnuDesktop1 = nullptr;
    QAction* mnuPrint1 = nullptr;
    QAction* mnuTitle = nullptr;
    QMenu* mnuProps = nullptr;
    QAction* mnuPassword = nullptr;
    QAction* mnuAlarm = nullptr;
    QAction* mnuLocked = nullptr;
    QMenu* mnuActions = nullptr;
    QAction* mnuSettings = nullptr;
    QAction* mnuSend = nullptr;
    QAction* mnuEmail = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuHelp = nullptr;

    // A control's place in twips, as the layout last set it.
    QRectF geometryTwips(const QWidget* w) const;

    // Writes (keep) or deletes a Jotling's data-file record; true when done.
    using RecordWriter = std::function<bool(const NotePropsPtr& props, bool keep)>;
    // Tests: replaces the data-file writer (empty: the real one).
    static void setRecordWriter(RecordWriter writer);

    // Shows a picture of the images folder in a picture control; a missing
    // file leaves the control empty.
    static void showPicture(QLabel* img, const QString& fileName);
    // The line under the title bar in a colour value.
    void setTitleLineColor(qint32 colorValue);

protected:
    frmNoteStack();

private:
    friend class pf::GlobalForm<frmNoteStack>;
    friend class NoteStackProbe;

    static bool writeRecord(const NotePropsPtr& props, bool keep);

    void place(QWidget* w, const QRectF& twips);
    void setSize(QWidget* w, float width, float height);
    void setOuterSize(float width, float height);
    float outerWidth() const;
    float outerHeight() const;
    static void setDesignFont(QWidget* w, const QString& family, float points, bool bold);
    void buildControls();
    void prepareSetWidgets(int i);
    void scaleForm();
    void destroySet(int i);
    bool holds(int index) const;
    void EnterEditMode(int index);
    void commitOpenEdits();
    void showSelectedAlarmState();
    void saveOne(const NotePropsPtr& p);

    void Form_Load();
    void Form_Resize();
    void LayoutNotes(float h, float w);
    void LoadNoteControls();
    void InitNoteControls(int i);
    void RemoveNote(int index);
    void RemoveNoteAt(int index);
    void SetLocked(bool lock, int index);
    void showSelected();
    void selectTab(int position);
    void commitText(int index);
    void tabNotes_Click();
    void imgHide_MouseDown(int button);
    void imgResize_MouseDown(int button, const QPoint& globalPos);
    void imgResize_MouseMove(const QPoint& globalPos, Qt::MouseButtons buttons);
    void ClearMenuShown();
    void hideSet(int i);
    void Form_Unload() override;

    // Toolbar, gates and dialogs.
    enum class ToolButton { Alarm, Password, Settings, Send, Email };
    void toolbarPress(ToolButton which, int button);
    void flashPicture(QLabel* img, const QString& down, const QString& up);
    NotePropsPtr selectedUnlocked();
    bool pressAround(QLabel* img, const QString& down, const QString& up,
                     const std::function<void()>& work);
    bool AskNotePassword(const QString& prompt, const NotePropsPtr& props);
    QString pwdPromptTitle();
    bool askTitledPassword(const NotePropsPtr& props);
    QString captionTitle(const NotePropsPtr& props, float windowWidthTwips);
    void ShowNoteSettings(const NotePropsPtr& props);
    void ShowPwdSettings(const NotePropsPtr& props);
    void ShowAlarmSettings(const NotePropsPtr& props);
    void EmailNote(const NotePropsPtr& props);
    void SendNote(const NotePropsPtr& props);
    void ShortPause();
    void pauseFor(float seconds);
    void DeleteSelectedNote(const NotePropsPtr& props);
    void deleteOperation(const NotePropsPtr& props);
    void buildMenus();
    void showPopup(QMenu* menu, const QPoint& globalPos);
    void PrintNoteText(const NotePropsPtr& props);
    void showButtonState();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // The model.
    qint32 NoteCount = 0;
    bool StackEmpty = true;
    QVector<NotePropsPtr> NoteProps;
    QVector<bool> NoteEditing;
    QVector<bool> MenuShown;
    QVector<bool> NoteLocked;
    QVector<bool> AlarmActive;

    QPointer<QWidget> SubclassHwnd;
    qint32 lpPrevWndProc = 0;
    bool Subclassed = false;

    // Layout members, real twips.
    float MenuOffsetY = 0;
    bool FormLoading = false;
    float DisplayHeightReserve = 0;
    float DisplayWidthReserve = 0;
    float TabsHeightReserve = 0;
    float TabsWidthReserve = 0;
    float TitleWidthReserve = 0;
    float DeleteButtonOffset = 0;
    float GripOffsetX = 0;
    float GripOffsetY = 0;
    float StatusOffsetY = 0;
    float StatusWidthReserve = 0;
    float InnerHeightMargin = 0;
    float InnerWidthMargin = 0;
    float InnerTop = 0;
    float InnerLeft = 0;
    float MinLayoutHeight = 0;
    float MinLayoutWidth = 0;

    // The layout table, real twips, and the window's outer size.
    QHash<const QWidget*, QRectF> m_geo;
    float m_outerWidth = 0;
    float m_outerHeight = 0;
    bool m_placedOnce = false;
    pf::WindowDrag m_grip{this};

    // The Jotling whose title box is open, and a guard against the commit
    // running again from inside itself.
    NotePropsPtr m_titleProps;
    bool m_titleCommitting = false;
    // Tells a click on a control from a press that left it.
    pf::ClickTracker m_clicks;
};
