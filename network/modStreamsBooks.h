#pragma once
// The bytes of the recent-lists file and of the two alias books, one byte per
// character, lines ended by CR LF.
#include "network/modEmailRecipients.h"
#include "network/modSendHosts.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace modStreams
{

// One line of a book as the editor writes it: the alias and its entry list.
struct BookPair {
    QString alias;
    QString value; // entries joined by ", "
};
using BookPairs = QList<BookPair>;

// Line 1, CR LF, line 2, CR LF.
QByteArray BuildMiscSetText(const QString& line1, const QString& line2);

// Rows from the lines "alias NAME entry, entry, ..."; other lines are skipped.
// A line with a name and no entry list gives no row.
modEmail::AddressBook ParseAddressBook(const QByteArray& bytes);
modSend::SendBook ParseSendBook(const QByteArray& bytes);

// "alias ", the alias, a blank, the value, CR LF for every pair. Both books are
// written alike.
QByteArray BuildAddressBook(const BookPairs& pairs);
QByteArray BuildSendBook(const BookPairs& pairs);

} // namespace modStreams
