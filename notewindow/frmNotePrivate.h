#pragma once
// Helpers that several of frmNote's own files share; nothing outside them includes this.
#include <QCursor>
#include <QString>

namespace frmNotePrivate
{

// One of the program's pointer pictures, or the fallback shape where it is missing.
QCursor cursorFromFile(const QString& fileName, Qt::CursorShape fallback);
// A font size from a record that Qt can use: a damaged one gives the default.
float saneFontSize(float size);
extern const QString kReadOnlyPrompt;

} // namespace frmNotePrivate
