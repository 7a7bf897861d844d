/*
 * Helpers for alarm controls that set up and load the date and time pickers and let the user
 * choose a sound file. They keep no state: results go into the given widget or output argument.
 * Values outside a picker's range are pulled to the nearest allowed one instead of being refused.
 */
#include "notedialogs/modAlarmControls.h"

#include "notewindow/modForms.h"
#include "platform/MsgBox.h"
#include "platformgui/CommonDialog.h"

#include <QDate>
#include <QDateEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QTime>
#include <QTimeEdit>
#include <algorithm>

namespace modAlarmControls
{

namespace
{
const QDate kFirst(1999, 1, 1);
const QDate kLast(9999, 12, 31);
} // namespace

void SetupDatePicker(QDateEdit* dtp)
{
    dtp->setDisplayFormat(QStringLiteral("ddd, MM/dd/yyyy"));
    dtp->setDateRange(kFirst, kLast);
    dtp->setCalendarPopup(true);
}

void SetupTimePicker(QTimeEdit* dtp)
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // The long form may name the time zone; a picker cannot edit one.
    format.remove(QLatin1Char('t'));
    // Removing the zone letter can leave a space at the end: "h:mm:ss AP t" becomes "h:mm:ss AP".
    // A format without seconds is replaced below, so that the seconds given to LoadTime can be
    // seen and edited.
    format = format.trimmed();
    if (!format.contains(QLatin1Char('s')))
        format = QStringLiteral("HH:mm:ss");
    dtp->setDisplayFormat(format);
}

void LoadDate(QDateEdit* dtp, int year, int month, int day)
{
    const int y = std::clamp(year, kFirst.year(), kLast.year());
    const int m = std::clamp(month, 1, 12);
    // The day is limited last because its maximum depends on the year and month: 2023, 2, 31
    // becomes 28 February 2023.
    const int d = std::clamp(day, 1, QDate(y, m, 1).daysInMonth());
    QDate date(y, m, d);
    date = std::clamp(date, kFirst, kLast);
    // Keeps the picker's change signals silent, so that loading a value is not taken for an edit
    // by the user.
    const QSignalBlocker block(dtp);
    dtp->setDate(date);
}

void LoadTime(QTimeEdit* dtp, int hour, int minute, int second)
{
    const QSignalBlocker block(dtp);
    dtp->setTime(
        QTime(std::clamp(hour, 0, 23), std::clamp(minute, 0, 59), std::clamp(second, 0, 59)));
}

bool ChooseSoundFile(const QString& current, QString& chosen)
{
    pf::CommonDialog::OpenFile request;
    request.filter = QStringLiteral("WAV Files (*.wav)|*.wav|All Files (*.*)|*.*");
    request.filterIndex = 1;
    request.dialogTitle = QStringLiteral("Open sound file");
    request.fileName = current;
    request.flags = kOpenFlags;
    pf::CommonDialog::ShowOpen(request);
    // An empty name counts as a valid choice and is handed back. After a refused file, chosen
    // keeps its old value.
    if (!request.fileName.isEmpty() && modForms::IsSoundFile(request.fileName) != vbTrue) {
        pf::MsgBox::show(QStringLiteral("Invalid sound file."),
                         pf::MsgBox::OKOnly | pf::MsgBox::Critical, QStringLiteral("Error"));
        return false;
    }
    chosen = request.fileName;
    return true;
}

void TellNoSoundFile()
{
    pf::MsgBox::show(QStringLiteral("You have selected to play a sound for the alarm.\n"
                                    "Please enter a valid sound file."),
                     pf::MsgBox::OKOnly | pf::MsgBox::Critical,
                     QStringLiteral("Alarm Sound Error"));
}

} // namespace modAlarmControls
