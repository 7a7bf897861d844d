#pragma once
// Small text helpers shared by the file formats, the wire formats and the To
// boxes.
#include <QString>
#include <QStringList>

namespace modText
{

// Trims the space character only: TABs and line ends are part of the text.
QString trimBlanks(const QString& s);

} // namespace modText
