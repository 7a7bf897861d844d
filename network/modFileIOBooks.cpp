/*
 * Keeps the recent To texts and the two alias books in files. Reads go through readTextFile, which
 * turns a failure into empty bytes, so the parsers need no error path. Both recent lists share one
 * file, one line each, so saving one list first reads the other back. RecordRecentText ties the
 * list rule to the save.
 */
#include "network/modFileIOBooks.h"

#include "core/modGlobals.h"
#include "core/modText.h"
#include "core/modTextFile.h"

#include <QFileInfo>

namespace modFileIO
{

namespace
{

// The file's bytes, created empty when missing. Anything but a plain file (a
// folder, a pipe that would block the reader) reads as empty and is left alone.
QByteArray readTextFile(const QString& path)
{
    QByteArray bytes;
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return bytes;
    if (!modTextFile::readBytes(path, bytes, true))
        bytes.clear();
    return bytes;
}

} // namespace

void ReadMiscSet(QString& line1, QString& line2)
{
    line1.clear();
    line2.clear();
    const QStringList lines = modTextFile::splitLines(readTextFile(gMiscSetPath));
    if (lines.isEmpty())
        return;
    line1 = modText::trimBlanks(lines[0]);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString t = modText::trimBlanks(lines[i]);
        if (!t.isEmpty()) {
            line2 = t;
            return;
        }
    }
}

QStringList LoadRecentList(bool isSend)
{
    QString line1, line2;
    ReadMiscSet(line1, line2);
    const QStringList pieces = (isSend ? line2 : line1).split(u';');
    QStringList list;
    for (qsizetype i = 0; i < pieces.size() && list.size() < MaxRecentEntries; ++i) {
        const QString entry = modText::trimBlanks(pieces[i]);
        // Splitting an empty line still gives one empty piece, which is dropped here so that the
        // list comes out empty. Blank pieces further forward stay: "a;;b" gives three entries,
        // "a;" gives one.
        if (i == pieces.size() - 1 && entry.isEmpty())
            break;
        list.append(entry);
    }
    return list;
}

bool SaveRecentList(bool isSend, const QStringList& list)
{
    const QString joined = list.mid(0, MaxRecentEntries).join(u';');
    QString line1, line2;
    ReadMiscSet(line1, line2);
    (isSend ? line2 : line1) = joined;
    return modTextFile::writeBytes(gMiscSetPath, modStreams::BuildMiscSetText(line1, line2));
}

bool AddToRecentList(QStringList& recent, const QString& text)
{
    if (recent.contains(text))
        return false;
    // Makes room before the new text goes in, so the list ends at MaxRecentEntries at most, even
    // if it came in longer.
    while (recent.size() >= MaxRecentEntries)
        recent.removeLast();
    recent.prepend(text);
    return true;
}

void RecordRecentText(bool isSend, QStringList& recent, const QString& text)
{
    // A text already listed costs no write. The save's result is dropped: when writing fails, the
    // list in memory still holds the new text.
    if (AddToRecentList(recent, text))
        SaveRecentList(isSend, recent);
}

modEmail::AddressBook ReadAddressBook()
{
    return modStreams::ParseAddressBook(readTextFile(gAddressBookPath));
}

modSend::SendBook ReadSendBook()
{
    return modStreams::ParseSendBook(readTextFile(gSendBookPath));
}

bool WriteAddressBook(const modStreams::BookPairs& pairs)
{
    return modTextFile::writeBytes(gAddressBookPath, modStreams::BuildAddressBook(pairs));
}

bool WriteSendBook(const modStreams::BookPairs& pairs)
{
    return modTextFile::writeBytes(gSendBookPath, modStreams::BuildSendBook(pairs));
}

} // namespace modFileIO
