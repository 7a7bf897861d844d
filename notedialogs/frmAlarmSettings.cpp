#include "notedialogs/frmAlarmSettings.h"

#include "core/modCopyObject.h"
#include "core/modGlobals.h"
#include "core/modNumerics.h"
#include "notedialogs/CheckLabel.h"
#include "notedialogs/modAlarmControls.h"
#include "notedialogs/modTextFit.h"
#include "notewindow/modAlarm.h"
#include "notewindow/modForms.h"
#include "notewindow/modFormsAll.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimeEdit>

namespace
{

struct Place {
    const char* name;
    double left, top, width, height;
};

// Design geometry in twips; positions inside fraAlarmIn are relative to it.
constexpr Place kLayout[] = {
    {"chkAlarm", 240, 240, 132, 192},       {"lblAlarm", 480, 240, 1212, 204},
    {"shaAlarm", 480, 240, 1092, 200},      {"fraAlarmIn", 240, 480, 4092, 2412},
    {"lblAlarmDate", 120, 384, 492, 204},   {"dtpAlarmDate", 696, 312, 1596, 276},
    {"lblAlarmTime", 120, 744, 492, 204},   {"dtpAlarmTime", 696, 672, 1596, 276},
    {"lblAlarm1", 120, 1100, 1332, 204},    {"chkSoundFile", 360, 1350, 132, 192},
    {"lblSoundFile", 600, 1350, 1452, 204}, {"shaSoundFile", 600, 1350, 1350, 200},
    {"cmdSoundFile", 720, 1580, 3252, 372}, {"chkFlash", 360, 2040, 132, 192},
    {"lblFlash", 600, 2040, 1332, 204},     {"shaFlash", 600, 2040, 1212, 200},
    {"OKButton", 1680, 3120, 1215, 375},    {"CancelButton", 3120, 3120, 1215, 375},
    {"lblTest", 2160, 0, 36, 192},
};
constexpr double kClientWidth = 4560;
constexpr double kClientHeight = 3720;
constexpr double kFontPoints = 8;

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

frmAlarmSettings* frmAlarmSettings::instance()
{
    return pf::GlobalForm<frmAlarmSettings>::get();
}
frmAlarmSettings* frmAlarmSettings::ifLoaded()
{
    return pf::GlobalForm<frmAlarmSettings>::ifLoaded();
}
void frmAlarmSettings::unloadInstance()
{
    pf::GlobalForm<frmAlarmSettings>::unload();
}

frmAlarmSettings::frmAlarmSettings()
    : pf::Form(QStringLiteral("frmAlarmSettings"), nullptr,
               Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("This note's alarm settings"));
    QFont f = font();
    f.setPointSizeF(kFontPoints);
    setFont(f);

    chkAlarm = CheckLabel::makeBox(this, "chkAlarm");
    lblAlarm = makeLabel(this, "lblAlarm", QStringLiteral("Alarm enabled"));
    shaAlarm = CheckLabel::makeFocusShape(this, "shaAlarm");
    fraAlarmIn = new QFrame(this);
    fraAlarmIn->setObjectName(QStringLiteral("fraAlarmIn"));
    fraAlarmIn->setFrameShape(QFrame::Box);
    fraAlarmIn->setFrameShadow(QFrame::Sunken);
    lblAlarmDate = makeLabel(fraAlarmIn, "lblAlarmDate", QStringLiteral("Date:"));
    dtpAlarmDate = new QDateEdit(fraAlarmIn);
    dtpAlarmDate->setObjectName(QStringLiteral("dtpAlarmDate"));
    lblAlarmTime = makeLabel(fraAlarmIn, "lblAlarmTime", QStringLiteral("Time:"));
    dtpAlarmTime = new QTimeEdit(fraAlarmIn);
    dtpAlarmTime->setObjectName(QStringLiteral("dtpAlarmTime"));
    lblAlarm1 = makeLabel(fraAlarmIn, "lblAlarm1", QStringLiteral("Getting attention:"));
    chkSoundFile = CheckLabel::makeBox(fraAlarmIn, "chkSoundFile");
    lblSoundFile = makeLabel(fraAlarmIn, "lblSoundFile", QStringLiteral("Play sound (*.wav):"));
    shaSoundFile = CheckLabel::makeFocusShape(fraAlarmIn, "shaSoundFile");
    cmdSoundFile = makeButton(fraAlarmIn, "cmdSoundFile", QStringLiteral("Choose file"));
    chkFlash = CheckLabel::makeBox(fraAlarmIn, "chkFlash");
    lblFlash = makeLabel(fraAlarmIn, "lblFlash", QStringLiteral("Flashing window"));
    shaFlash = CheckLabel::makeFocusShape(fraAlarmIn, "shaFlash");
    OKButton = makeButton(this, "OKButton", QStringLiteral("OK"));
    CancelButton = makeButton(this, "CancelButton", QStringLiteral("Cancel"));
    lblTest = makeLabel(this, "lblTest", QString());
    lblTest->hide();

    modAlarmControls::SetupDatePicker(dtpAlarmDate);
    modAlarmControls::SetupTimePicker(dtpAlarmTime);

    connect(chkAlarm, &QCheckBox::stateChanged, this, [this] { chkAlarm_Click(); });
    connect(chkSoundFile, &QCheckBox::stateChanged, this, [this] { chkSoundFile_Click(); });
    connect(chkFlash, &QCheckBox::stateChanged, this, [this] { chkFlash_Click(); });
    CheckLabel::bind(chkAlarm, lblAlarm, shaAlarm, [this] { lblAlarm_Click(); });
    CheckLabel::bind(chkSoundFile, lblSoundFile, shaSoundFile, [this] { lblSoundFile_Click(); });
    CheckLabel::bind(chkFlash, lblFlash, shaFlash, [this] { lblFlash_Click(); });
    connect(dtpAlarmDate, &QDateEdit::dateChanged, this, [this] { dtpAlarmDate_Change(); });
    connect(dtpAlarmTime, &QTimeEdit::timeChanged, this, [this] { dtpAlarmTime_Change(); });
    connect(cmdSoundFile, &QPushButton::clicked, this, [this] { cmdSoundFile_Click(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });

    QWidget::setTabOrder(chkAlarm, dtpAlarmDate);
    QWidget::setTabOrder(dtpAlarmDate, dtpAlarmTime);
    QWidget::setTabOrder(dtpAlarmTime, chkSoundFile);
    QWidget::setTabOrder(chkSoundFile, cmdSoundFile);
    QWidget::setTabOrder(cmdSoundFile, chkFlash);
    QWidget::setTabOrder(chkFlash, OKButton);
    QWidget::setTabOrder(OKButton, CancelButton);

    Form_Load();
}

void frmAlarmSettings::Form_Load()
{
    mAlarm = clsAlarmProps();
    for (const Place& p : kLayout)
        modForms::SetDesign(findChild<QWidget*>(QLatin1String(p.name)), p.left, p.top, p.width,
                            p.height);
    modForms::SetDesign(this, 0, 0, kClientWidth, kClientHeight);
    for (QFrame* shape : {shaAlarm, shaFlash, shaSoundFile}) {
        shape->hide();
        shape->raise();
    }
    mOKPressed = vbFalse;
    modForms::ScaleForm(this);
    setFixedSize(size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    chkAlarm->setFocus();
}

void frmAlarmSettings::Initialize(clsNoteProps& props)
{
    modCopyObject::CopyNoteToAlarm(mAlarm, props);
    if (mAlarm.AlarmOn != vbTrue) {
        const QDateTime now = pf::Clock::now();
        mAlarm.AlarmDateDay = qint16(now.date().day());
        mAlarm.AlarmDateMonth = qint16(now.date().month());
        mAlarm.AlarmDateYear = qint16(now.date().year());
        mAlarm.AlarmTimeHour = qint16(now.time().hour());
        mAlarm.AlarmTimeMinute = qint16(now.time().minute());
        mAlarm.AlarmTimeSecond = qint16(now.time().second());
        DisableAlarmControls();
        CheckLabel::setValue(chkAlarm, 0);
    } else {
        EnableAlarmControls();
        CheckLabel::setValue(chkAlarm, 1);
    }
    setSoundCaption(mAlarm.SoundFile);
}

void frmAlarmSettings::AlarmResult(clsNoteProps& props)
{
    if (mOKPressed == vbTrue)
        modCopyObject::CopyAlarmToNote(mAlarm, props);
}

// ---------------------------------------------------------------- alarm controls

void frmAlarmSettings::loadPickers()
{
    modAlarmControls::LoadDate(dtpAlarmDate, mAlarm.AlarmDateYear, mAlarm.AlarmDateMonth,
                               mAlarm.AlarmDateDay);
    modAlarmControls::LoadTime(dtpAlarmTime, mAlarm.AlarmTimeHour, mAlarm.AlarmTimeMinute,
                               mAlarm.AlarmTimeSecond);
}

void frmAlarmSettings::EnableAlarmControls()
{
    for (QLabel* l : {lblAlarmDate, lblAlarmTime, lblAlarm1, lblSoundFile, lblFlash})
        CheckLabel::setAvailable(l, true);
    dtpAlarmDate->setEnabled(true);
    dtpAlarmTime->setEnabled(true);
    loadPickers();
    CheckLabel::setValue(chkSoundFile, modNumerics::BoolToCheck(mAlarm.SoundFileOn));
    CheckLabel::setValue(chkFlash, modNumerics::BoolToCheck(mAlarm.FlashOn));
    cmdSoundFile->setEnabled(true);
    fraAlarmIn->setEnabled(true);
}

void frmAlarmSettings::DisableAlarmControls()
{
    for (QLabel* l : {lblAlarmDate, lblAlarmTime, lblAlarm1, lblSoundFile, lblFlash})
        CheckLabel::setAvailable(l, false);
    loadPickers();
    dtpAlarmDate->setEnabled(false);
    dtpAlarmTime->setEnabled(false);
    CheckLabel::setValue(chkSoundFile, 2);
    CheckLabel::setValue(chkFlash, 2);
    cmdSoundFile->setEnabled(false);
    setSoundCaption(mAlarm.SoundFile);
    fraAlarmIn->setEnabled(false);
}

void frmAlarmSettings::setSoundCaption(const QString& path)
{
    // An empty path fitted is an empty caption, which would hide what the
    // button is for: it says "Choose file" then, whatever the sound switch.
    if (path.isEmpty()) {
        cmdSoundFile->setText(QStringLiteral("Choose file"));
    } else {
        const QFont f = cmdSoundFile->font();
        // A button would take an "&" of the path for an access key.
        cmdSoundFile->setText(modForms::DoubleAmpersand(ShortenPath(
            path, float(cmdSoundFile->width() * pf::Twips::perPixel()) - gFileButtonMargin,
            f.family(), float(f.pointSizeF()))));
    }
    cmdSoundFile->repaint();
}

QString frmAlarmSettings::ShortenPath(const QString& text, float maxWidth, const QString& fontName,
                                      float fontSize)
{
    return modTextFit::ShortenPath(lblTest, text, maxWidth, fontName, fontSize);
}

// ---------------------------------------------------------------- handlers

void frmAlarmSettings::chkAlarm_Click()
{
    const int v = CheckLabel::value(chkAlarm);
    if (v == 0 && mAlarm.AlarmOn == vbTrue) {
        DisableAlarmControls();
        mAlarm.AlarmOn = vbFalse;
    } else if (v == 1 && mAlarm.AlarmOn != vbTrue) {
        EnableAlarmControls();
        mAlarm.AlarmOn = vbTrue;
    }
}

void frmAlarmSettings::chkSoundFile_Click()
{
    CheckLabel::storeValue(chkSoundFile, mAlarm.SoundFileOn);
}

void frmAlarmSettings::chkFlash_Click()
{
    CheckLabel::storeValue(chkFlash, mAlarm.FlashOn);
}

void frmAlarmSettings::lblAlarm_Click()
{
    CheckLabel::focusAndToggle(chkAlarm);
}

void frmAlarmSettings::lblSoundFile_Click()
{
    CheckLabel::focusAndToggle(chkSoundFile);
}

void frmAlarmSettings::lblFlash_Click()
{
    CheckLabel::focusAndToggle(chkFlash);
}

void frmAlarmSettings::dtpAlarmDate_Change()
{
    const QDate d = dtpAlarmDate->date();
    mAlarm.AlarmDateDay = qint16(d.day());
    mAlarm.AlarmDateMonth = qint16(d.month());
    mAlarm.AlarmDateYear = qint16(d.year());
}

void frmAlarmSettings::dtpAlarmTime_Change()
{
    const QTime t = dtpAlarmTime->time();
    mAlarm.AlarmTimeHour = qint16(t.hour());
    mAlarm.AlarmTimeMinute = qint16(t.minute());
    mAlarm.AlarmTimeSecond = qint16(t.second());
}

void frmAlarmSettings::cmdSoundFile_Click()
{
    const QPointer<frmAlarmSettings> self(this);
    QString chosen;
    const bool ok = modAlarmControls::ChooseSoundFile(mAlarm.SoundFile, chosen);
    // The chooser waits in a loop of its own: the dialog may be gone by now.
    if (!self || isUnloading() || !ok)
        return;
    setSoundCaption(chosen);
    mAlarm.SoundFile = chosen;
}

void frmAlarmSettings::OKButton_Click()
{
    if (CheckLabel::value(chkAlarm) == 1) {
        qint32 seconds = 0;
        VBBool valid = vbFalse;
        modAlarm::CheckAlarmTime(seconds, valid, mAlarm);
        if (valid != vbTrue) {
            pf::MsgBox::show(QStringLiteral("You need to choose an alarm time in the future"),
                             pf::MsgBox::OKOnly | pf::MsgBox::Critical,
                             QStringLiteral("Alarm set failure"));
            return;
        }
        if (CheckLabel::value(chkSoundFile) == 1 && mAlarm.SoundFile.isEmpty()) {
            const QPointer<frmAlarmSettings> self(this);
            pf::MsgBox::show(QStringLiteral("You have selected to play a sound for the alarm.\n"
                                            "Please enter a valid sound file."),
                             pf::MsgBox::OKOnly | pf::MsgBox::Critical,
                             QStringLiteral("Alarm Sound Error"));
            if (self)
                cmdSoundFile->setFocus();
            return;
        }
    }
    mOKPressed = vbTrue;
    hide();
}

void frmAlarmSettings::CancelButton_Click()
{
    mOKPressed = vbFalse;
    hide();
}

void frmAlarmSettings::closeEvent(QCloseEvent* event)
{
    // The close box is Cancel. The window only hides here: its opener still
    // asks AlarmResult and then unloads it, which shows the hidden Jotlings.
    mOKPressed = vbFalse;
    event->ignore();
    hide();
}

void frmAlarmSettings::Form_Unload()
{
    modForms::ShowHiddenNotes();
}
