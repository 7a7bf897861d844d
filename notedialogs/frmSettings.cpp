/*
 * Runs a three-page dialog whose controls all work on one copy, mSettings, shared with the
 * AlarmPage and PwdPage bases. The constructor creates and connects the controls, then Form_Load
 * places them by name from a table and opens the first page. Initialize fills the copy and the
 * display, and the click handlers change both together. OK checks the alarm time, the picture and
 * the sound file before it sets mOKPressed and hides the window. SettingsResult looks at that
 * flag, so it must be called before the form is unloaded.
 */
#include "notedialogs/frmSettings.h"

#include "core/modCopyObject.h"
#include "core/modGlobals.h"
#include "core/modNumerics.h"
#include "mainwindow/modDialogs.h"
#include "notedialogs/CheckLabel.h"
#include "notedialogs/modAlarmControls.h"
#include "notedialogs/modTextFit.h"
#include "notewindow/modForms.h"
#include "notewindow/modFormsAll.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platformgui/Color.h"
#include "platformgui/CommonDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTimeEdit>

namespace
{

// One row of the layout table. Form_Load finds the control by this name, so it must equal the
// object name given when the control was made; for an unknown name findChild returns null.
struct Place {
    const char* name;
    double left, top, width, height;
};

// Design geometry in twips, relative to each control's frame. The tab strip's
// page area (fraTabPane) lies below its tabs.
constexpr Place kLayout[] = {
    {"TabOptions", 120, 120, 4356, 380},
    {"fraTabPane", 120, 480, 4356, 3465},
    {"fraAppearanceOut", 240, 4560, 4188, 3300},
    {"fraPasswordOut", 4800, 480, 4200, 3300},
    {"fraAlarmOut", 240, 480, 4200, 3300},
    {"fraCommand", 380, 3950, 4212, 500},
    {"cmdOK", 1560, 70, 1215, 375},
    {"cmdCancel", 2880, 70, 1215, 375},
    {"lblTest", 0, 5000, 36, 192},
    // Appearance
    {"fraFont", 0, 0, 4092, 1452},
    {"lblFont1", 120, 240, 852, 204},
    {"lblFontName", 1080, 240, 2772, 204},
    {"lblFont2", 120, 480, 852, 204},
    {"lblFontSize", 1080, 480, 2772, 204},
    {"lblFont3", 120, 720, 732, 204},
    {"lblFontStyle", 1080, 720, 2772, 204},
    {"cmdFont", 240, 948, 3500, 372},
    {"fraColors", 0, 1550, 4092, 1740},
    {"lblForeColor", 120, 264, 1332, 204},
    {"cmdForeColor", 960, 240, 252, 252},
    {"lblBackColor", 120, 624, 1452, 204},
    {"cmdBackColor", 1560, 600, 252, 252},
    {"chkBackPic", 120, 960, 132, 192},
    {"lblBackPic", 360, 960, 2052, 204},
    {"shaBackPic", 360, 960, 2004, 204},
    {"cmdPicFile", 480, 1188, 3500, 372},
    // Password
    {"chkPwd", 0, 0, 132, 192},
    {"lblPwdHead", 240, 0, 1452, 204},
    {"shaPwd", 240, 0, 1356, 204},
    {"fraPasswordIn", 0, 240, 4092, 1500},
    {"chkPwd1", 240, 240, 132, 192},
    {"lblPwd1", 480, 240, 1092, 200},
    {"shaPwd1", 480, 240, 972, 204},
    {"chkPwd2", 240, 600, 132, 192},
    {"lblPwd2", 480, 600, 852, 200},
    {"shaPwd2", 480, 600, 780, 204},
    {"cmdChangePwd", 240, 960, 3650, 372},
    // Alarm
    {"chkAlarm", 0, 0, 132, 192},
    {"lblAlarm", 240, 0, 1212, 204},
    {"shaAlarm", 240, 0, 1092, 204},
    {"fraAlarmIn", 0, 240, 4092, 2412},
    {"lblAlarmDate", 120, 384, 492, 204},
    {"dtpAlarmDate", 696, 312, 1596, 276},
    {"lblAlarmTime", 120, 744, 492, 204},
    {"dtpAlarmTime", 696, 672, 1596, 276},
    {"lblAlarm1", 120, 1100, 1332, 204},
    {"chkSoundFile", 360, 1350, 132, 192},
    {"lblSoundFile", 600, 1350, 1452, 204},
    {"shaSoundFile", 600, 1350, 1368, 204},
    {"cmdSoundFile", 720, 1580, 3240, 372},
    {"chkFlash", 360, 2040, 132, 192},
    {"lblFlash", 600, 2040, 1332, 204},
    {"shaFlash", 600, 2034, 1200, 204},
};
// The outer size 4644 x 4836 less the border and the caption.
constexpr double kClientWidth = 4524;
// The height loses 420 twips: 4836 - 420 = 4416. The width above loses 120: 4644 - 120 = 4524.
constexpr double kClientHeight = 4416;

const QString kChooseFile = QStringLiteral("Choose file");

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QFrame* makeFrame(QWidget* parent, const char* name, bool border)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    if (border) {
        f->setFrameShape(QFrame::Box);
        f->setFrameShadow(QFrame::Sunken);
    } else {
        f->setFrameShape(QFrame::NoFrame);
    }
    return f;
}

// A frame with a caption, as the Font and Colors groups are drawn.
QFrame* makeGroup(QWidget* parent, const char* name, const QString& caption)
{
    QFrame* f = makeFrame(parent, name, true);
    // The caption label is named after its frame, so fraFont gets fraFontCaption. The temporary
    // byte array lives until the end of this statement, which covers the call.
    auto* title = modForms::MakePlainLabel(f, (QByteArray(name) + "Caption").constData(), caption);
    title->move(6, 0);
    // The filled background covers the frame's line where it would otherwise run through the
    // caption text.
    title->setAutoFillBackground(true);
    return f;
}

// Colours the button through both palette and style sheet, the latter taking a colour name such as
// #ff0000. The number itself is kept unconverted in the FaceColor property, where it can be read
// back.
void setFace(QPushButton* button, qint32 color)
{
    const QColor c = pf::Color::toQColor(color);
    QPalette pal = button->palette();
    pal.setColor(QPalette::Button, c);
    button->setPalette(pal);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(c.name()));
    button->setProperty("FaceColor", color);
}

QString styleWord(bool bold, bool italic)
{
    if (bold && italic)
        return QStringLiteral("Bold Italic");
    if (bold)
        return QStringLiteral("Bold");
    if (italic)
        return QStringLiteral("Italic");
    return QStringLiteral("Regular");
}

// Width in twips, the unit in which the Shorten functions are given their limit. At 15 twips per
// pixel, a label 100 pixels wide gives 1500.
double widthTw(const QWidget* w)
{
    return w->width() * pf::Twips::perPixel();
}

} // namespace

// Both page bases get a reference to mSettings before that member is constructed, because bases
// come first. Their constructors may keep it but must not use it; Form_Load gives the copy its
// starting values.
frmSettings::frmSettings()
    : pf::Form(QStringLiteral("frmSettings"), nullptr,
               Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      AlarmPage(this, mSettings), PwdPage(this, mSettings, QString(), Qt::OtherFocusReason)
{
    setWindowTitle(QStringLiteral("Current Jotling Settings"));
    modDialogs::useDesignFont(this);

    // Created before the page frames, so it lies beneath them: Qt stacks later children of the
    // same parent higher.
    makeFrame(this, "fraTabPane", true);
    TabOptions = new QTabBar(this);
    TabOptions->setObjectName(QStringLiteral("TabOptions"));
    TabOptions->addTab(QStringLiteral("Appearance"));
    TabOptions->addTab(QStringLiteral("Password"));
    TabOptions->addTab(QStringLiteral("Alarm"));
    TabOptions->setDrawBase(false);
    TabOptions->setExpanding(false);

    fraAppearanceOut = makeFrame(this, "fraAppearanceOut", false);
    fraPasswordOut = makeFrame(this, "fraPasswordOut", false);
    fraAlarmOut = makeFrame(this, "fraAlarmOut", false);
    fraCommand = makeFrame(this, "fraCommand", false);
    cmdOK = makeButton(fraCommand, "cmdOK", QStringLiteral("OK"));
    cmdCancel = makeButton(fraCommand, "cmdCancel", QStringLiteral("Cancel"));
    // A label that stays hidden and serves ShortenString and ShortenPath for measuring text.
    lblTest = modForms::MakePlainLabel(this, "lblTest");
    lblTest->hide();

    // Appearance
    fraFont = makeGroup(fraAppearanceOut, "fraFont", QStringLiteral("Font"));
    lblFont1 = modForms::MakePlainLabel(fraFont, "lblFont1", QStringLiteral("Font name:"));
    lblFontName = modForms::MakePlainLabel(fraFont, "lblFontName");
    lblFont2 = modForms::MakePlainLabel(fraFont, "lblFont2", QStringLiteral("Font size:"));
    lblFontSize = modForms::MakePlainLabel(fraFont, "lblFontSize");
    lblFont3 = modForms::MakePlainLabel(fraFont, "lblFont3", QStringLiteral("Font style:"));
    lblFontStyle = modForms::MakePlainLabel(fraFont, "lblFontStyle");
    cmdFont = makeButton(fraFont, "cmdFont", QStringLiteral("Change font settings"));
    fraColors = makeGroup(fraAppearanceOut, "fraColors", QStringLiteral("Colors and Backgrounds"));
    lblForeColor =
        modForms::MakePlainLabel(fraColors, "lblForeColor", QStringLiteral("Text color:"));
    cmdForeColor = makeButton(fraColors, "cmdForeColor");
    lblBackColor =
        modForms::MakePlainLabel(fraColors, "lblBackColor", QStringLiteral("Background color:"));
    cmdBackColor = makeButton(fraColors, "cmdBackColor");
    chkBackPic = CheckLabel::makeBox(fraColors, "chkBackPic");
    lblBackPic = modForms::MakePlainLabel(fraColors, "lblBackPic",
                                          QStringLiteral("Display background picture:"));
    shaBackPic = CheckLabel::makeFocusShape(fraColors, "shaBackPic");
    cmdPicFile = makeButton(fraColors, "cmdPicFile", kChooseFile);

    // Password
    makePwdControls(fraPasswordOut);

    // Alarm
    makeAlarmControls(fraAlarmOut);

    connect(TabOptions, &QTabBar::currentChanged, this, [this] { TabOptions_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdFont, &QPushButton::clicked, this, [this] { cmdFont_Click(); });
    connect(cmdForeColor, &QPushButton::clicked, this, [this] { cmdForeColor_Click(); });
    connect(cmdBackColor, &QPushButton::clicked, this, [this] { cmdBackColor_Click(); });
    connect(cmdPicFile, &QPushButton::clicked, this, [this] { cmdPicFile_Click(); });
    connect(chkBackPic, &QCheckBox::stateChanged, this, [this] { chkBackPic_Click(); });
    CheckLabel::bind(chkBackPic, lblBackPic, shaBackPic, [this] { lblBackPic_Click(); });

    // The Tab key's order; each of these passes Ctrl+Tab on to HandleCtrlTab.
    const QList<QWidget*> order = {cmdFont,  cmdForeColor, cmdBackColor, chkBackPic,   cmdPicFile,
                                   chkAlarm, dtpAlarmDate, dtpAlarmTime, chkSoundFile, cmdSoundFile,
                                   chkFlash, chkPwd,       chkPwd1,      chkPwd2,      cmdChangePwd,
                                   cmdOK,    cmdCancel};
    // Links neighbours pairwise, so 17 controls need 16 calls. Controls on hidden pages stay in
    // the chain, but Qt passes over them when Tab is pressed.
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    for (QWidget* w : order)
        w->installEventFilter(this);

    // Has to come after all controls are made, since it looks them up by name and uses their
    // pointers.
    Form_Load();
}

void frmSettings::Form_Load()
{
    mSettings = clsSettingsProps();
    for (const Place& p : kLayout)
        modForms::SetDesign(findChild<QWidget*>(QLatin1String(p.name)), p.left, p.top, p.width,
                            p.height);
    // A focus shape lies over its label, as shaBackPic and lblBackPic both start at 360, 960.
    // Raising it puts it in front, and hiding it means that no label looks focused at the start.
    for (QFrame* shape : {shaBackPic, shaPwd, shaPwd1, shaPwd2, shaAlarm, shaSoundFile, shaFlash}) {
        shape->hide();
        shape->raise();
    }
    mOKPressed = vbFalse;
    modForms::SetDesign(this, 0, 0, kClientWidth, kClientHeight);
    // The order counts here: ScaleForm needs the design sizes set above, setFixedSize freezes the
    // scaled size, and the centring below measures that final size.
    modForms::ScaleForm(this);
    setFixedSize(size());
    // Subtracts half the window from the middle of the usable screen area. With the middle at 960,
    // 520 and a window of 400 by 360, whose own centre is 199, 179, the corner goes to 761, 341.
    // Without a screen the window is not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The common corner of all three pages, in twips. TabOptions_Click moves the pages itself
    // after ScaleForm has run, so the factor is applied by hand: at 1.5, 500 becomes 750.
    mPageTop = 500 * gScaleFactor;
    mPageLeft = 250 * gScaleFactor;
    // The strip never takes the keyboard focus, so a click on a tab can leave it with the first
    // control of the page.
    TabOptions->setFocusPolicy(Qt::NoFocus);
    TabOptions->raise();
    TabOptions->setCurrentIndex(0);
    // Adding the first tab already made index 0 current, so setCurrentIndex(0) emits no signal.
    // This direct call is what places the first page and hides the others.
    TabOptions_Click();
    cmdFont->setFocus();
}

// ---------------------------------------------------------------- Initialize and result

void frmSettings::Initialize(clsNoteProps& props)
{
    // The copy is filled first because the calls below display what is in it.
    modCopyObject::CopyNoteToSettings(mSettings, props);
    showPwd(props.PwdOn);
    showAlarm();
    showFontName(mSettings.FontName);
    // Only the label shows the rounded size; mSettings.FontSize keeps its fraction.
    lblFontSize->setText(QString::number(double(modNumerics::RoundSingle(mSettings.FontSize))));
    showFontStyle(mSettings.FontBoldOn == vbTrue, mSettings.FontItalicOn == vbTrue);
    setFace(cmdBackColor, mSettings.BackColor);
    setFace(cmdForeColor, mSettings.ForeColor);
    setPicCaption(mSettings.PicFile);
    CheckLabel::setValue(chkBackPic, modNumerics::BoolToCheck(mSettings.BackPicOn));
}

void frmSettings::SettingsResult(clsNoteProps& props)
{
    if (mOKPressed == vbTrue)
        modCopyObject::CopySettingsToNote(mSettings, props);
}

// ---------------------------------------------------------------- pages

void frmSettings::TabOptions_Click()
{
    // Counts the pages from 1, so tab 0 gives 1. Anything other than 1 or 2 selects the alarm
    // page.
    const int index = TabOptions->currentIndex() + 1;
    const QPoint at(pf::Twips::toPx(mPageLeft), pf::Twips::toPx(mPageTop));
    QFrame* pages[] = {fraAppearanceOut, fraPasswordOut, fraAlarmOut};
    QFrame* shown = index == 1 ? fraAppearanceOut : index == 2 ? fraPasswordOut : fraAlarmOut;
    for (QFrame* page : pages) {
        if (page == shown) {
            page->move(at);
            page->show();
        } else {
            page->hide();
        }
    }
    // A window not yet shown is left alone here; Form_Load chooses its first focus. Later page
    // changes move the focus off the page that was just hidden.
    if (isVisible()) {
        QWidget* first = index == 1   ? static_cast<QWidget*>(cmdFont)
                         : index == 2 ? static_cast<QWidget*>(chkPwd)
                                      : static_cast<QWidget*>(chkAlarm);
        first->setFocus();
    }
}

void frmSettings::HandleCtrlTab(qint16 keyCode, qint16 shift)
{
    // The shift state must be exactly 2, so Ctrl+Shift+Tab, which arrives as 3, does nothing.
    if (keyCode != 9 || shift != 2)
        return;
    // The remainder wraps the last page to the first: 0, 1, 2, then (2 + 1) % 3 = 0. The change of
    // index reaches TabOptions_Click through the currentChanged signal.
    const int next = (TabOptions->currentIndex() + 1) % TabOptions->count();
    TabOptions->setCurrentIndex(next);
}

bool frmSettings::eventFilter(QObject* watched, QEvent* event)
{
    // Translates the Qt key into the numbers HandleCtrlTab expects: 9 for Tab, and a sum of 1 for
    // Shift, 2 for Ctrl and 4 for Alt. Other keys go in as 0 and are ignored there. The event is
    // not swallowed but goes on to the base class.
    if (event->type() == QEvent::KeyPress) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        qint16 keyCode = 0;
        if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
            keyCode = 9;
        qint16 shift = 0;
        if (ke->modifiers() & Qt::ShiftModifier)
            shift |= 1;
        if (ke->modifiers() & Qt::ControlModifier)
            shift |= 2;
        if (ke->modifiers() & Qt::AltModifier)
            shift |= 4;
        HandleCtrlTab(keyCode, shift);
    }
    return pf::Form::eventFilter(watched, event);
}

// ---------------------------------------------------------------- appearance

QString frmSettings::ShortenString(const QString& text, float maxWidth, const QString& fontName,
                                   float fontSize)
{
    return modTextFit::ShortenString(lblTest, text, maxWidth, fontName, fontSize);
}

QString frmSettings::ShortenPath(const QString& text, float maxWidth, const QString& fontName,
                                 float fontSize)
{
    return modTextFit::ShortenPath(lblTest, text, maxWidth, fontName, fontSize);
}

void frmSettings::showFontName(const QString& name)
{
    // The name is measured in the label's own font, the one it will be drawn in, and not in the
    // font it names.
    const QFont f = lblFontName->font();
    lblFontName->setText(
        ShortenString(name, float(widthTw(lblFontName)), f.family(), float(f.pointSizeF())));
}

void frmSettings::showFontStyle(bool bold, bool italic)
{
    lblFontStyle->setText(styleWord(bold, italic));
}

void frmSettings::setPicCaption(const QString& path)
{
    // An empty path brings back the prompt text. Otherwise the path is shortened to the button's
    // width less gFileButtonMargin, and ampersands are doubled only after that, so the doubling
    // does not count in the measured width.
    if (path.isEmpty()) {
        cmdPicFile->setText(kChooseFile);
    } else {
        const QFont f = cmdPicFile->font();
        // A button would take an "&" of the path for an access key.
        cmdPicFile->setText(modForms::DoubleAmpersand(
            ShortenPath(path, float(widthTw(cmdPicFile)) - gFileButtonMargin, f.family(),
                        float(f.pointSizeF()))));
    }
    // Draws the new caption at once instead of waiting for the event loop.
    cmdPicFile->repaint();
}

void frmSettings::cmdFont_Click()
{
    // Becomes null if the dialog is destroyed while the font chooser is open. It has to be tested
    // before isUnloading, which is itself a call on this object.
    const QPointer<frmSettings> self(this);
    pf::CommonDialog::Font request;
    request.fontName = mSettings.FontName;
    // Kept to tell later whether the size was changed. If 8.25 is offered as 8 and accepted as 8,
    // 8.25 stays stored; if 10 is chosen, 10 is stored.
    const float presetSize = modNumerics::RoundSingle(mSettings.FontSize);
    request.fontSize = presetSize;
    request.fontBold = mSettings.FontBoldOn == vbTrue;
    request.fontItalic = mSettings.FontItalicOn == vbTrue;
    request.flags = 1;
    pf::CommonDialog::ShowFont(request);
    if (!self || isUnloading())
        return;
    // OK with the size left alone keeps the stored size, fraction and all.
    const float size =
        request.accepted && request.fontSize == presetSize ? mSettings.FontSize : request.fontSize;
    showFontName(request.fontName);
    lblFontSize->setText(QString::number(double(modNumerics::RoundSingle(size))));
    showFontStyle(request.fontBold, request.fontItalic);
    mSettings.FontName = request.fontName;
    mSettings.FontSize = size;
    mSettings.FontBoldOn = toVB(request.fontBold);
    mSettings.FontItalicOn = toVB(request.fontItalic);
}

void frmSettings::chooseColor(QPushButton* button, qint32& field)
{
    const QPointer<frmSettings> self(this);
    // The chooser works on a local value because field refers into mSettings, which is gone if the
    // dialog is destroyed meanwhile. Only after the check below is field written.
    qint32 color = field;
    pf::CommonDialog::ShowColor(color, 5);
    // The chooser waits in a loop of its own: the dialog may be gone by now.
    if (!self || isUnloading())
        return;
    setFace(button, color);
    field = color;
}

void frmSettings::cmdForeColor_Click()
{
    chooseColor(cmdForeColor, mSettings.ForeColor);
}

void frmSettings::cmdBackColor_Click()
{
    chooseColor(cmdBackColor, mSettings.BackColor);
}

void frmSettings::chkBackPic_Click()
{
    CheckLabel::storeChange(chkBackPic, mSettings.BackPicOn);
}

void frmSettings::lblBackPic_Click()
{
    CheckLabel::focusAndToggle(chkBackPic);
}

void frmSettings::cmdPicFile_Click()
{
    const QPointer<frmSettings> self(this);
    pf::CommonDialog::OpenFile request;
    request.filter = QStringLiteral(
        "All picture files|*.bmp;*.dib;*.gif;*.jpg;*.wmf;*.emf;*.ico;*.cur|"
        "Bitmaps (*.bmp,*.dib)|*.bmp;*.dib|GIF Images (*.gif)|*.gif|JPEG Images (*.jpg)|*.jpg|"
        "Metafiles (*.wmf,*.emf)|*.wmf;*.emf|Icons (*.ico,*.cur)|*.ico;*.cur|"
        "All Files (*.*)|*.*");
    request.filterIndex = 1;
    request.dialogTitle = QStringLiteral("Open picture file");
    request.fileName = mSettings.PicFile;
    request.flags = modAlarmControls::kOpenFlags;
    pf::CommonDialog::ShowOpen(request);
    if (!self || isUnloading())
        return;
    const QString name = request.fileName;
    // An empty name skips the check and is stored, which leaves the Jotling copy without a
    // picture. A file that fails the check changes neither the caption nor PicFile.
    if (!name.isEmpty() && modForms::IsPictureFile(name) != vbTrue) {
        pf::MsgBox::show(QStringLiteral("Invalid image file."),
                         pf::MsgBox::OKOnly | pf::MsgBox::Critical, QStringLiteral("Error"));
        return;
    }
    setPicCaption(name);
    mSettings.PicFile = name;
}

// ---------------------------------------------------------------- OK, Cancel, unload

void frmSettings::cmdOK_Click()
{
    const QPointer<frmSettings> self(this);
    // The time is tested only while the alarm is on. A refused check leaves the dialog open with
    // mOKPressed unset.
    if (mSettings.AlarmOn == vbTrue && !alarmTimeAccepted())
        return;
    if (CheckLabel::value(chkBackPic) == 1 && mSettings.PicFile.isEmpty()) {
        pf::MsgBox::show(QStringLiteral("You have selected to display a background picture.\n"
                                        "Please enter a valid picture file."),
                         pf::MsgBox::OKOnly | pf::MsgBox::Critical,
                         QStringLiteral("Background Picture Error"));
        // The message box runs its own event loop, so the dialog may have been destroyed before it
        // returns.
        if (!self)
            return;
        // The page must be shown before its button can take the focus. The page change also puts
        // the focus on the page's first control, so setFocus has to follow it.
        TabOptions->setCurrentIndex(0);
        cmdPicFile->setFocus();
        return;
    }
    if (!soundFileAccepted()) {
        if (!self)
            return;
        // Index 2 is the alarm page, which holds the sound file button; again the page comes
        // before the focus.
        TabOptions->setCurrentIndex(2);
        cmdSoundFile->setFocus();
        return;
    }
    // Reached only when all checks have passed. Hiding ends the modal show, while the object stays
    // for SettingsResult.
    mOKPressed = vbTrue;
    hide();
}

void frmSettings::cmdCancel_Click()
{
    // The flag needs no reset here: Form_Load cleared it, and cmdOK_Click hides the window right
    // after setting it.
    hide();
}

void frmSettings::closeEvent(QCloseEvent* event)
{
    // The close box ends the dialog as Cancel. The window only hides here: its
    // opener still asks SettingsResult and then unloads it.
    mOKPressed = vbFalse;
    // Ignoring the event keeps Qt from closing the window, so the hide below is all that happens
    // to it.
    event->ignore();
    hide();
}

void frmSettings::Form_Unload()
{
    modForms::ShowHiddenNotes();
}
