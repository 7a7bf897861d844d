#pragma once
// What the alarm controls share wherever they stand: the date and time
// pickers, the sound-file chooser and the refusal of a sound without a file.
#include <QString>

class QDateEdit;
class QTimeEdit;

namespace modAlarmControls
{

// Open-file flags: the file must exist, the current directory stays, no network
// button (and the bits the chooser ignores).
constexpr int kOpenFlags = 0x31448;

// "ddd, MM/dd/yyyy", 1 January 1999 to 31 December 9999.
void SetupDatePicker(QDateEdit* dtp);
// The time of day with seconds in the system's time form.
void SetupTimePicker(QTimeEdit* dtp);

// Loads the pickers from stored parts without raising their change handlers'
// work (the caller blocks them). A stored date that is no date shows the
// nearest one the picker offers; the stored parts stay as they are.
void LoadDate(QDateEdit* dtp, int year, int month, int day);
void LoadTime(QTimeEdit* dtp, int hour, int minute, int second);

// Runs the sound-file chooser preset with `current`. Returns false after
// "Invalid sound file." (the caller keeps its file); otherwise `chosen` is the
// name to take, the preset one after Cancel.
bool ChooseSoundFile(const QString& current, QString& chosen);
// Tells OK's refusal of a sound asked for with no file.
void TellNoSoundFile();

} // namespace modAlarmControls
