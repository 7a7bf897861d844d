#pragma once
// Field-by-field copies between the records and the program options.
#include "core/clsAlarmProps.h"
#include "core/clsNoteProps.h"
#include "core/clsPwdProps.h"
#include "core/clsSettingsProps.h"
#include "core/clsprogramoptions.h"

namespace modCopyObject {

void CopyNoteToPwd(clsPwdProps& to, const clsNoteProps& from);
void CopyPwdToNote(const clsPwdProps& from, clsNoteProps& to);
void CopyNoteToAlarm(clsAlarmProps& to, const clsNoteProps& from);
void CopyAlarmToNote(const clsAlarmProps& from, clsNoteProps& to);
void CopyNoteToSettings(clsSettingsProps& to, const clsNoteProps& from);
void CopySettingsToNote(const clsSettingsProps& from, clsNoteProps& to);
void CopyOptionsToNote(const clsprogramoptions& from, clsNoteProps& to);
// Every field but Comments and SaveTag.
void CopyNote(const clsNoteProps& from, clsNoteProps& to);
void CopyOptions(const clsprogramoptions& from, clsprogramoptions& to);

} // namespace modCopyObject
