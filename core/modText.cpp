#include "core/modText.h"

namespace modText
{

QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

QStringList splitEntries(const QString& list)
{
    QStringList pieces = list.split(u',');
    // A trailing comma, with or without blanks after it, adds nothing; so does
    // an empty text.
    if (pieces.size() > 1 ? trimBlanks(pieces.last()).isEmpty() : pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

} // namespace modText
