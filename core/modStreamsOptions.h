#pragma once
// The text of the options file: its 26 "key = value" lines, built from and
// parsed into program options.
#include "core/clsprogramoptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace modStreams
{

// The 26 keys, in the order they are written.
const QStringList& OptionKeys();

// The 26 lines of `options`, without line ends. A line break inside a value is
// written as a blank so that it cannot start a line of its own.
QStringList BuildOptionsLines(const clsprogramoptions& options);
// The same lines as the text of the file, each ended by CR LF.
QString BuildOptionsText(const clsprogramoptions& options);

// Sets every option named in the bytes of the file, up to the first zero byte.
void ParseOptionsText(const QByteArray& bytes, clsprogramoptions& options);
void ParseOptionsText(const QByteArray& bytes);

// Sets one option from its key (exact, case-sensitive) and value text. An
// unknown key, or a value that does not convert, changes nothing.
void SetProgramOption(const QString& key, const QString& value, clsprogramoptions& options);
void SetProgramOption(const QString& key, const QString& value);

} // namespace modStreams
