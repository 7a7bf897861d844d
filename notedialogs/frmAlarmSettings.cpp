/*
 * Edits mAlarm, a working copy of one note's alarm fields, and copies it back only after an
 * accepted OK. Initialize fills the copy and the controls, and the AlarmPage base works on that
 * same copy. mOKPressed carries the outcome from the buttons or the close box to AlarmResult.
 * Those exits merely hide the window, so the copy and the outcome can still be read before the
 * form is unloaded.
 */
#include "notedialogs/frmAlarmSettings.h"

#include "core/modCopyObject.h"
#include "mainwindow/modDialogs.h"
#include "notedialogs/CheckLabel.h"
#include "notedialogs/modTextFit.h"
#include "notewindow/modForms.h"
#include "notewindow/modFormsAll.h"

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

// The name must equal the control's objectName, because Form_Load finds the control by it.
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
// A twip is 1/1440 inch, so at 96 dpi 15 twips make a pixel and the client area is 304 by 248
// pixels.
constexpr double kClientWidth = 4560;
constexpr double kClientHeight = 3720;

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

// Bases are built before members, so AlarmPage is handed mAlarm before it is constructed; the
// AlarmPage constructor may keep the reference but must not read through it.
frmAlarmSettings::frmAlarmSettings()
    : pf::Form(QStringLiteral("frmAlarmSettings"), nullptr,
               Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint),
      AlarmPage(this, mAlarm)
{
    setWindowTitle(QStringLiteral("This note's alarm settings"));
    modDialogs::useDesignFont(this);

    makeAlarmControls(this);
    OKButton = makeButton(this, "OKButton", QStringLiteral("OK"));
    CancelButton = makeButton(this, "CancelButton", QStringLiteral("Cancel"));
    // Never shown; ShortenPath passes it on to modTextFit.
    lblTest = modForms::MakePlainLabel(this, "lblTest", QString());
    lblTest->hide();

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });

    // Each call puts the second control right after the first, so the pairs have to run from front
    // to back.
    QWidget::setTabOrder(chkAlarm, dtpAlarmDate);
    QWidget::setTabOrder(dtpAlarmDate, dtpAlarmTime);
    QWidget::setTabOrder(dtpAlarmTime, chkSoundFile);
    QWidget::setTabOrder(chkSoundFile, cmdSoundFile);
    QWidget::setTabOrder(cmdSoundFile, chkFlash);
    QWidget::setTabOrder(chkFlash, OKButton);
    QWidget::setTabOrder(OKButton, CancelButton);

    // Comes last because it looks up the finished controls by name.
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
        // A focus shape covers nearly the same area as its label, shaAlarm 1092 by 200 at the same
        // corner as lblAlarm with 1212 by 204, so it has to lie on top to be seen.
        shape->raise();
    }
    mOKPressed = vbFalse;
    modForms::ScaleForm(this);
    setFixedSize(size());
    // Uses the final size, hence after scaling. On an available area of 1920 by 1080 at the
    // origin, a 304 by 248 window goes to 959 - 151 = 808 and 539 - 123 = 416.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    chkAlarm->setFocus();
}

void frmAlarmSettings::Initialize(clsNoteProps& props)
{
    modCopyObject::CopyNoteToAlarm(mAlarm, props);
    showAlarm();
}

void frmAlarmSettings::AlarmResult(clsNoteProps& props)
{
    // Form_Load starts the flag as False, so without an OK the note's properties stay untouched.
    if (mOKPressed == vbTrue)
        modCopyObject::CopyAlarmToNote(mAlarm, props);
}

QString frmAlarmSettings::ShortenPath(const QString& text, float maxWidth, const QString& fontName,
                                      float fontSize)
{
    return modTextFit::ShortenPath(lblTest, text, maxWidth, fontName, fontSize);
}

// ---------------------------------------------------------------- handlers

void frmAlarmSettings::OKButton_Click()
{
    // With the alarm off, neither the time nor the sound file is checked, and OK goes through.
    if (CheckLabel::value(chkAlarm) == 1) {
        if (!alarmTimeAccepted())
            return;
        // The form may be destroyed while the sound file is being checked, so a refusal touches
        // cmdSoundFile only if the form still exists and returns either way.
        const QPointer<frmAlarmSettings> self(this);
        if (!soundFileAccepted()) {
            if (self)
                cmdSoundFile->setFocus();
            return;
        }
    }
    // Reached only when the checks have passed; a refusal leaves the window open for correction.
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
