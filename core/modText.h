#pragma once
// Small text helpers shared by the file formats, the wire formats and the To
// boxes.
#include <QString>
#include <QStringList>

namespace modText
{

// Trims the space character only: TABs and line ends are part of the text.
QString trimBlanks(const QString& s);

// The comma-separated entries of a To text, untrimmed. A last entry that is
// blank adds nothing, and neither does an empty text.
QStringList splitEntries(const QString& list);

} // namespace modText
