#pragma once
// The program options and the new-Jotling template, built once at start-up in
// this order.
#include "core/vbtypes.h"

#include <QString>

namespace modInit
{

// The template note window's design colours and font.
inline constexpr qint32 kDefaultForeColor = qint32(0x80000012u); // system colour of button text
inline constexpr qint32 kDefaultBackColor = 0x0000FFFF;          // yellow
inline const QString kDefaultFontName = QStringLiteral("MS Sans Serif");
inline constexpr float kDefaultFontSize = 8.25f;

// A new gDefaultProgramOptions with the built-in values.
void SetProgramDefaults();
// A new gProgramOptions: the defaults, the options file read over them, and a
// missing sound or picture file switched off with a message.
void LoadProgramOptions();
// A new gInitNoteProps: the option fields of gProgramOptions, the rest reset.
void SetNoteDefaults();
// A new gNewNoteProps, a copy of gInitNoteProps.
void SetNewNoteProps();

} // namespace modInit
