#pragma once
// The recent To lists (gMiscSetPath) and the alias books (gAddressBookPath,
// gSendBookPath). Reading never reports anything: a missing, unreadable or
// empty file is an empty list or book. Writes replace the file atomically.
#include "network/modEmailRecipients.h"
#include "network/modSendHosts.h"
#include "network/modStreamsBooks.h"

#include <QString>
#include <QStringList>

namespace modFileIO
{

inline constexpr int MaxRecentEntries = 10;

// Line 1 (e-mail) trimmed, and the next non-blank line (send) trimmed. Creates
// the file, empty, when it is missing.
void ReadMiscSet(QString& line1, QString& line2);

// The recent To texts of the send window (isSend) or the e-mail window, newest
// first, at most MaxRecentEntries.
QStringList LoadRecentList(bool isSend);

// Rewrites the file with one line replaced by the first MaxRecentEntries texts
// joined by ";", keeping the other line. False when the file could not be written.
bool SaveRecentList(bool isSend, const QStringList& list);

// The rule for a used To text: a text already in `recent` (exact match) keeps
// its place and nothing changes (false); otherwise the oldest goes when the list
// is full and the text becomes the first (true). The caller then saves.
bool AddToRecentList(QStringList& recent, const QString& text);

// Both in one: applies the rule and saves the list when it changed.
void RecordRecentText(bool isSend, QStringList& recent, const QString& text);

// The book's rows in file order. Creates the file, empty, when it is missing.
modEmail::AddressBook ReadAddressBook();
modSend::SendBook ReadSendBook();

// Rewrite the book, one line per pair; no pair leaves it empty. False when it
// could not be written (the old file then stays as it was).
bool WriteAddressBook(const modStreams::BookPairs& pairs);
bool WriteSendBook(const modStreams::BookPairs& pairs);

} // namespace modFileIO
