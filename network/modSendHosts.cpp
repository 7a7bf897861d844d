/*
 * Turns a typed list of hosts into recipients and swaps the aliases among them for rows of the
 * send book. ResolveHostText splits the text through SplitHostList, which hands each entry to
 * ParseHostEntry for its name, host and port, and then gives the list to modAliases::resolve with
 * ResolveHostAliases as the single pass. The dot looked for by IsHostAddress tells an address from
 * an alias. No state is kept between calls.
 */
#include "network/modSendHosts.h"

#include "core/modText.h"
#include "network/modAliases.h"

#include <cmath>
#include <limits>

namespace modSend
{

namespace
{

// A number with blanks around it, rounded half to even to a 32-bit whole
// number; false for anything else.
bool readPort(const QString& text, qint32& port)
{
    const QString t = modText::trimBlanks(text);
    if (t.isEmpty())
        return false;
    for (QChar c : t) // digits, sign and decimal point only: no "inf", "nan" or hex
        if (!c.isDigit() && c != u'.' && c != u'-' && c != u'+' && c != u'e' && c != u'E')
            return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    const double r = std::nearbyint(v);
    // The range is tested on the double, since converting one that does not fit qint32 is
    // undefined behaviour: 3000000000 is refused here.
    if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
        return false;
    port = qint32(r);
    return true;
}

} // namespace

bool IsHostAddress(const QString& text)
{
    return text.contains(u'.');
}

void ParseHostEntry(QString& entry, QString& name, QString& host, qint32& port)
{
    entry = modText::trimBlanks(entry);
    const qsizetype open = entry.indexOf(u'(');
    if (open < 0) {
        name.clear();
        host = entry;
    } else {
        const qsizetype close = entry.indexOf(u')', open + 1);
        name = modText::trimBlanks(entry.mid(open + 1, close < 0 ? -1 : close - open - 1));
        host =
            modText::trimBlanks(entry.left(open) + (close < 0 ? QString() : entry.mid(close + 1)));
    }
    port = 0;
    const qsizetype at = host.indexOf(u'@');
    if (at >= 0) {
        qint32 p = 0;
        if (readPort(host.mid(at + 1), p))
            port = p;
        host = modText::trimBlanks(host.left(at));
    }
}

HostList SplitHostList(const QString& list)
{
    HostList out;
    for (QString entry : modText::splitEntries(list)) {
        HostRecipient r;
        ParseHostEntry(entry, r.name, r.host, r.port);
        out.append(r);
    }
    return out;
}

bool ResolveHostAliases(HostList& list, const SendBook& book)
{
    // Entries and rows both keep their address in `host`.
    return modAliases::expandOnce(
        list, book, MaxResolvedHosts, IsHostAddress, [](const auto& e) { return e.host; },
        [](const SendBookRow& row) {
            return HostRecipient{row.host, row.name, row.port};
        });
}

bool ResolveHostText(const QString& text, const SendBook& book, HostList& hosts)
{
    hosts = SplitHostList(text);
    return modAliases::resolve(hosts,
                               [&book](auto& list) { return ResolveHostAliases(list, book); });
}

} // namespace modSend
