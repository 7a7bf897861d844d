#pragma once
// Send recipient lists: the grammar of a To text of hosts ("10.0.0.2@8000
// (Ann), host.lan, alias") and the resolution of aliases through the send
// book's rows. Hosts and names are only ever data.
#include <QList>
#include <QString>

namespace modSend
{

struct HostRecipient {
    QString host;    // IP address or host name, or an alias while not resolved
    QString name;    // possibly empty
    qint32 port = 0; // 0: none given (the send window uses DefaultPort)
};
using HostList = QList<HostRecipient>;

// One entry of an alias in the send book, in file order.
struct SendBookRow {
    QString alias;
    QString host;
    QString name;
    qint32 port = 0;
};
using SendBook = QList<SendBookRow>;

inline constexpr qsizetype MaxResolvedHosts = 1000;

// A host address holds "."; a bare machine name is an alias.
bool IsHostAddress(const QString& text);

// Trims `entry` in place; the name is what stands in parentheses, the host the
// rest, with "@port" after it. A port that is no whole 32-bit number gives 0
// (the default port), never another entry's port.
void ParseHostEntry(QString& entry, QString& name, QString& host, qint32& port);

// The same cutting at commas as the e-mail lists.
HostList SplitHostList(const QString& list);

// One pass of alias expansion, as modEmail::ResolveEmailAliases.
bool ResolveHostAliases(HostList& list, const SendBook& book);

// Splits and resolves in up to modAliases::MaxAliasPasses passes.
bool ResolveHostText(const QString& text, const SendBook& book, HostList& hosts);

} // namespace modSend
