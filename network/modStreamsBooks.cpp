/*
 * Converts between alias books and their bytes, and builds the two-line recent-lists text. Both
 * parsers run forEachAliasLine over the bytes and differ in the splitter that turns an entry list
 * into rows; both builders share buildBook. A parsed book has one row per entry while a BookPair
 * holds a whole list, so parsed rows cannot be passed to a builder as they are.
 */
#include "network/modStreamsBooks.h"

#include "core/modText.h"
#include "core/modTextFile.h"

namespace modStreams
{

namespace
{

// The alias and the entry list of every "alias" line, in file order. A line
// holding only a name defines nothing (its entries would otherwise land under
// some other alias).
template <class Fn> void forEachAliasLine(const QByteArray& bytes, Fn fn)
{
    const QStringList lines = modTextFile::splitLines(bytes);
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1String("alias")))
            continue;
        const QString rest = modText::trimBlanks(line.mid(6));
        const qsizetype blank = rest.indexOf(u' ');
        if (blank < 0)
            continue;
        fn(rest.left(blank), rest.mid(blank + 1));
    }
}

QByteArray buildBook(const BookPairs& pairs)
{
    QByteArray out;
    for (const BookPair& p : pairs) {
        out += "alias ";
        out += modTextFile::encode(modTextFile::singleLine(p.alias));
        out += ' ';
        out += modTextFile::encode(modTextFile::singleLine(p.value));
        out += "\r\n";
    }
    return out;
}

} // namespace

QByteArray BuildMiscSetText(const QString& line1, const QString& line2)
{
    QByteArray out = modTextFile::encode(modTextFile::singleLine(line1));
    out += "\r\n";
    out += modTextFile::encode(modTextFile::singleLine(line2));
    out += "\r\n";
    return out;
}

modEmail::AddressBook ParseAddressBook(const QByteArray& bytes)
{
    modEmail::AddressBook rows;
    forEachAliasLine(bytes, [&rows](const QString& alias, const QString& list) {
        for (const modEmail::EmailRecipient& e : modEmail::SplitEmailList(list))
            rows.append({alias, e.address, e.name});
    });
    return rows;
}

modSend::SendBook ParseSendBook(const QByteArray& bytes)
{
    modSend::SendBook rows;
    forEachAliasLine(bytes, [&rows](const QString& alias, const QString& list) {
        for (const modSend::HostRecipient& h : modSend::SplitHostList(list))
            rows.append({alias, h.host, h.name, h.port});
    });
    return rows;
}

QByteArray BuildAddressBook(const BookPairs& pairs)
{
    return buildBook(pairs);
}

QByteArray BuildSendBook(const BookPairs& pairs)
{
    return buildBook(pairs);
}

} // namespace modStreams
