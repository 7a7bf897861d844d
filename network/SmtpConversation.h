#pragma once
// The e-mail window's SMTP conversation: one message to every recipient through
// the server, each reply awaited in a polling wait under a 50 s reply timer and
// the whole conversation under a 90 s send timer. Window-free: the window shows
// what the callbacks report.
#include "network/Conversation.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

struct SmtpRecipient {
    QString address;
    QString name; // may be empty
};

class SmtpConversation : public Conversation
{
    Q_OBJECT
public:
    explicit SmtpConversation(QObject* parent = nullptr);

    static constexpr int SendTimerMs = 90000;
    static constexpr int WaitTimerMs = 50000;

    // Settings, set by the window's Initialize.
    QString ServerName;
    qint32 ServerPort = 25;
    QString FromAddress;
    QString FromName;
    QString Organization;

    // The whole conversation; returns when it has ended, however.
    void SendEmail(const QList<SmtpRecipient>& recipients, const QString& subject,
                   const QString& body);
    // Waits for a reply whose first three characters are `code`.
    void WaitFor(const QString& code);

    void Stop() override;
    void KillWaitForTimerEmail();
    void KillTimerEmail();
    // For the timer callbacks: stop, then say why.
    void KillWaitForTimerEmailX();
    void KillTimerEmailX();

    // The header block, every line ended by CR LF.
    static QByteArray BuildHeader(const QList<SmtpRecipient>& recipients, const QString& fromName,
                                  const QString& fromAddress, const QString& subject,
                                  const QString& organization, const QDateTime& when);
    // The body: the text as UTF-8 quoted-printable with CR LF line ends,
    // dot-stuffed, followed by CR LF.
    static QByteArray BuildBody(const QString& text);
    // A value for one header or command line: no CR or LF survives in it.
    static QString OneLine(const QString& value);
    static QString DateLine(const QDateTime& when);
    // A reply by which the server refuses to go on (4xx, 5xx).
    static bool IsRefusal(const QString& reply);
    // A server's reply as a message shows it: its first lines, each cut to a
    // readable length, so no reply can make a box wider or taller than the screen.
    static QString ShownReply(const QString& reply);
    static constexpr int MaxShownLines = 5;
    static constexpr int MaxShownLineLength = 100;
    // How long a refused conversation waits for the answer to its "quit".
    static constexpr int QuitGraceMs = 2000;

    static const char* const MailerAddress;

protected:
    void sendTimedOut() override { KillTimerEmailX(); }
    void waitTimedOut() override { KillWaitForTimerEmailX(); }
    void socketFailed(const QString& description) override;

private:
    void sendLine(const QByteArray& bytes);
    void refused(const QString& replyText);
    void closedByServer();
    void sayGoodbye();
};
