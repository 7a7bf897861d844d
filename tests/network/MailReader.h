/*
 * Hands raw mail to a python3 process and turns what it parsed into plain structs that tests can
 * compare. The messages travel as base64 strings in a JSON array on standard input, and the answer
 * is a JSON array in the same order, so result i belongs to message i. Failures are not thrown:
 * the reason lands in the error field of the results. The comparison and stream operators at the
 * end let assertions compare mailboxes and print them readably.
 */
#pragma once
// Reads a message the way a mail program does, with Python's standard e-mail
// package (RFC 5322 headers, RFC 2045 bodies, RFC 2047 encoded words): what a
// receiver sees, checked by a reader this program's encoder never wrote.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <ostream>

namespace mailreader
{

struct Mailbox {
    QString group; // the group the mailbox stands in, empty when none
    QString name;
    QString address;
};

struct ReadMail {
    QString error; // empty when the message was read
    QList<Mailbox> from;
    QList<Mailbox> to;
    QString subject;
    QString organization;
    QString body;        // decoded, lines ended by "\n"
    QStringList defects; // whatever the reader found wrong, headers included
};

// With "smtp" as its argument the script takes one leading dot off a line, so "..x" is read as
// ".x"; otherwise the bytes stay as they are. Defects of the message come first, then those of
// From and To, prefixed with the header's name. A missing header gives an empty value, and a mail
// without a plain text part gives an empty body.
inline const char* readerScript()
{
    return R"PY(
import sys, json, base64
from email import policy
from email.parser import BytesParser

def read(raw, smtp):
    if smtp:
        # What the server keeps of the data: one leading dot taken off each line.
        raw = b"\r\n".join(l[1:] if l.startswith(b".") else l for l in raw.split(b"\r\n"))
    msg = BytesParser(policy=policy.default).parsebytes(raw)
    defects = [type(d).__name__ for d in msg.defects]

    def mailboxes(name):
        h = msg[name]
        if h is None:
            return []
        defects.extend(name + ": " + type(d).__name__ for d in h.defects)
        return [{"group": g.display_name or "", "name": a.display_name, "address": a.addr_spec}
                for g in h.groups for a in g.addresses]

    def text(name):
        h = msg[name]
        return "" if h is None else str(h)

    part = msg.get_body(preferencelist=("plain",))
    body = part.get_content() if part is not None else ""
    return {"from": mailboxes("From"), "to": mailboxes("To"), "subject": text("Subject"),
            "organization": text("Organization"), "body": body.replace("\r\n", "\n"),
            "defects": defects}

smtp = sys.argv[1] == "smtp"
json.dump([read(base64.b64decode(m), smtp) for m in json.load(sys.stdin)], sys.stdout)
)PY";
}

// Each of `messages` as the server got it between "data" and "." (`fromSmtp`,
// dots of dot-stuffing still in), or as bare messages. One reader for them all.
inline QList<ReadMail> readMany(const QList<QByteArray>& messages, bool fromSmtp = true)
{
    // The results exist before anything can go wrong, so a failure has somewhere to put its reason
    // and read() can take the first one.
    QList<ReadMail> mails(messages.size());
    // One process serves the whole batch, so one message that makes the script raise fails all of
    // them.
    auto fail = [&mails](const QString& why) {
        for (ReadMail& m : mails)
            m.error = why;
        return mails;
    };
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        python = QStringLiteral("/usr/bin/python3");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(readerScript()),
                     fromSmtp ? QStringLiteral("smtp") : QStringLiteral("plain")});
    if (!p.waitForStarted(10000))
        return fail(QStringLiteral("python3 does not start: ") + p.errorString());
    // Base64 carries bytes that are not valid Unicode unharmed through JSON, and being plain ASCII
    // it converts from Latin-1 without loss.
    QJsonArray input;
    for (const QByteArray& m : messages)
        input.append(QString::fromLatin1(m.toBase64()));
    p.write(QJsonDocument(input).toJson(QJsonDocument::Compact));
    // json.load reads to the end of its input; with the channel left open the script would wait
    // for more until the time-out below.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return fail(QStringLiteral("the reader failed: ") +
                    QString::fromUtf8(p.readAllStandardError()));
    // Output that is not JSON parses to an empty array, which the size check catches unless the
    // batch was empty too.
    const QJsonArray out = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    if (out.size() != messages.size())
        return fail(QStringLiteral("the reader gave no answer"));
    auto boxes = [](const QJsonValue& v) {
        QList<Mailbox> list;
        for (const QJsonValue& m : v.toArray()) {
            const QJsonObject b = m.toObject();
            list.append({b[QStringLiteral("group")].toString(),
                         b[QStringLiteral("name")].toString(),
                         b[QStringLiteral("address")].toString()});
        }
        return list;
    };
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QJsonObject o = out[i].toObject();
        ReadMail& mail = mails[i];
        mail.from = boxes(o[QStringLiteral("from")]);
        mail.to = boxes(o[QStringLiteral("to")]);
        mail.subject = o[QStringLiteral("subject")].toString();
        mail.organization = o[QStringLiteral("organization")].toString();
        mail.body = o[QStringLiteral("body")].toString();
        for (const QJsonValue& d : o[QStringLiteral("defects")].toArray())
            mail.defects << d.toString();
    }
    return mails;
}

// Starts a process of its own per call, so several messages are read faster through readMany.
inline ReadMail read(const QByteArray& message, bool fromSmtp = true)
{
    return readMany({message}, fromSmtp).first();
}

inline bool operator==(const Mailbox& a, const Mailbox& b)
{
    return a.group == b.group && a.name == b.name && a.address == b.address;
}

// Prints [group] "name" <address>, without the bracketed part when there is no group.
inline std::ostream& operator<<(std::ostream& os, const Mailbox& m)
{
    return os << (m.group.isEmpty() ? "" : "[" + m.group.toStdString() + "] ") << '"'
              << m.name.toStdString() << "\" <" << m.address.toStdString() << '>';
}

} // namespace mailreader
