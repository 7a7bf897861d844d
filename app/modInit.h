#pragma once
// Start-up: the program's entry point. The options procedures of start-up are
// in core/modInitOptions.h.
#include "core/modInitOptions.h"

namespace modInit
{

// Runs start-up once, step by step; returns when the program is up (or a
// fatal message was shown).
void Main();

// Hands the core the window calls it makes: the note factory and the save-all.
// Main does it first; tests of the windows do it before they start.
void ConnectCore();

// The display has gone and the process is ending under us (an exit() from
// below the event loop): commits the text being edited and saves every changed
// Jotling, pumping no message and showing no box.
void SaveWithoutDisplay();

// A fatal check stopped start-up; the program is to end.
bool EndedFatally();

// Tests: the folder that holds images/ and help/ (empty: the program's own).
void setProgramFolder(const QString& folder);

// (254 / 3048) x twips / pixels, in single precision: twips per pixel / 12.
float MeasureScaleFactor(double twips, double pixels);

} // namespace modInit
