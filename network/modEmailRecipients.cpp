/*
 * Turns a To text into recipients in two stages: the text is split and each piece parsed, then
 * aliases are replaced from the book in passes. An unresolved alias travels in the address field,
 * so the "@" test alone tells it from a finished address. ResolveEmailText runs both stages on the
 * caller's list, each pass working on what the one before it left. The book is only read.
 */
#include "network/modEmailRecipients.h"

#include "core/modText.h"
#include "network/modAliases.h"

namespace modEmail
{

namespace
{

// Cuts after the first `open` (when present), then before the first `close` of
// what is left, so brackets in the wrong order still give a defined piece.
QString between(QString s, QChar open, QChar close)
{
    const qsizetype o = s.indexOf(open);
    if (o >= 0)
        s = s.mid(o + 1);
    const qsizetype c = s.indexOf(close);
    if (c >= 0)
        s = s.left(c);
    return s;
}

} // namespace

bool IsEmailAddress(const QString& text)
{
    return text.contains(u'@');
}

void ParseEmailEntry(QString& entry, QString& name, QString& address)
{
    entry = modText::trimBlanks(entry);
    name.clear();
    const qsizetype at = entry.indexOf(u'@');
    if (at < 0) {
        address = entry;
        return;
    }
    qsizetype start = entry.lastIndexOf(u' ', at);
    start = start < 0 ? 0 : start + 1;
    qsizetype end = entry.indexOf(u' ', at);
    if (end < 0)
        end = entry.size();
    const QString word = entry.mid(start, end - start);
    address = between(word, u'<', u'>');

    const QString rest = modText::trimBlanks(entry.left(start) + entry.mid(end));
    if (rest.isEmpty())
        return;
    QString n = between(rest, u'(', u')');
    const qsizetype q = n.indexOf(u'"');
    if (q >= 0) {
        n = n.mid(q + 1);
        const qsizetype q2 = n.indexOf(u'"');
        if (q2 >= 0)
            n = n.left(q2);
    }
    name = n;
}

EmailList SplitEmailList(const QString& list)
{
    EmailList out;
    for (QString entry : modText::splitEntries(list)) {
        EmailRecipient r;
        ParseEmailEntry(entry, r.name, r.address);
        out.append(r);
    }
    return out;
}

bool ResolveEmailAliases(EmailList& list, const AddressBook& book)
{
    // Entries and rows both keep their address in `address`.
    return modAliases::expandOnce(
        list, book, MaxResolvedRecipients, IsEmailAddress, [](const auto& e) { return e.address; },
        [](const AddressBookRow& row) {
            return EmailRecipient{row.address, row.name};
        });
}

bool ResolveEmailText(const QString& text, const AddressBook& book, EmailList& recipients)
{
    recipients = SplitEmailList(text);
    return modAliases::resolve(recipients,
                               [&book](auto& list) { return ResolveEmailAliases(list, book); });
}

} // namespace modEmail
