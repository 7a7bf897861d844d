#pragma once
// The program's text files (options, recent lists, books): one byte per
// character (Latin-1), lines ended by CR LF. Readers also take a lone CR or LF,
// read a TAB as a blank and stop at the first zero byte.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace modTextFile
{

// One byte per character; a character above 255 becomes '?', a zero character
// is dropped (a zero byte would end the text on reading).
QByteArray encode(const QString& text);

// The first character of `text` that these files cannot keep (one above
// U+00FF), or an empty text when all fit. Editors refuse such text before
// saving, as the files stay one byte per character for other copies to read.
QString unstorable(const QString& text);

// The lines of `bytes` up to the first zero byte. CR LF, a lone CR and a lone
// LF each end a line; a last line without an ending counts when it is not
// empty. TABs come back as blanks.
QStringList splitLines(const QByteArray& bytes);

// The bytes of the file, or false when it cannot be read (anything but a
// regular file is not read). A missing file gives no bytes; with
// `createIfMissing` it is also created, empty.
bool readBytes(const QString& path, QByteArray& bytes, bool createIfMissing = false);
bool readLines(const QString& path, QStringList& lines, bool createIfMissing = false);

// Replaces the file as a whole: a failed write leaves the old file as it was,
// and `reason` (when given) says why, in the system's words.
bool writeBytes(const QString& path, const QByteArray& bytes, QString* reason = nullptr);
// Each line followed by CR LF; a CR or LF inside a line is written as a blank
// so that one line never turns into two.
bool writeLines(const QString& path, const QStringList& lines);

// A line as it will be written: CR and LF replaced by blanks.
QString singleLine(const QString& line);

} // namespace modTextFile
