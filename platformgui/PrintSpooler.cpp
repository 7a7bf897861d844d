/*
 * Asks CUPS for the default queue and its state, hands it a PDF as a job, and words the outcome
 * for the person. defaultQueue() and submit() each try the fake first, else open a connection of
 * their own that closes when they return. Outcomes travel in a Status: describe() words a failure,
 * describeHeld() a queue that takes jobs but is stopped. The fake and the server override are
 * shared by the whole process without a lock, so set them before another thread prints.
 */
#include "platformgui/PrintSpooler.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QSizeF>

#include <cups/cups.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace pf::PrintSpooler
{

namespace
{

// Empty means the real service. A fake may also fill in just one of its functions; the other call
// then still goes to CUPS.
std::optional<Fake>& fake()
{
    static std::optional<Fake> f;
    return f;
}

// Set by tests; read on the printing thread, where cupsSetServer would not reach.
QString& serverOverride()
{
    static QString server;
    return server;
}

// A connection gives the service kAnswerTimeoutMs in all; once they have
// passed, each wait for it ends within kWaitStepMs and the call fails.
constexpr int kWaitStepMs = 500;

// The deadline runs from construction, before connecting, so time spent on the connection counts
// against the later requests too.
struct Connection {
    http_t* http = nullptr;
    QDeadlineTimer deadline{kAnswerTimeoutMs};
    ~Connection()
    {
        if (http)
            httpClose(http);
    }
};
using Http = std::unique_ptr<Connection>;

// CUPS calls this each time a wait step passes without data: 1 waits another step, 0 gives the
// request up.
int keepWaiting(http_t*, void* connection)
{
    return static_cast<Connection*>(connection)->deadline.hasExpired() ? 0 : 1;
}

Http connectToService()
{
    const QByteArray server =
        serverOverride().isEmpty() ? QByteArray(cupsServer()) : serverOverride().toUtf8();
    // On the heap because CUPS keeps the address for keepWaiting; it stays the same when the
    // pointer is moved to the caller.
    auto c = std::make_unique<Connection>();
    c->http = httpConnect2(server.constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                           kAnswerTimeoutMs, nullptr);
    if (!c->http)
        return nullptr;
    // Takes seconds: 500 ms becomes 0.5.
    httpSetTimeout(c->http, kWaitStepMs / 1000.0, keepWaiting, c.get());
    return c;
}

QString lastError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// Meant for an empty queue list, where the count of 0 alone does not tell a missing printer from a
// failed request.
bool serviceGone(ipp_status_t status)
{
    return status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL ||
           status == IPP_STATUS_ERROR_DEVICE;
}

// What the queue says of itself ("paper jam", the reason it was stopped).
QString stateMessage(http_t* http, const char* queue)
{
    char uri[HTTP_MAX_URI];
    // The coding flag escapes characters in the queue name that a URI cannot hold. The host here
    // is part of the printer's name only; the request travels over http, whichever server that
    // reaches.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", queue);
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state-message");
    ipp_t* response = cupsDoRequest(http, request, "/"); // takes the request
    QString message;
    // A failed request gives a null response, which ippFindAttribute and ippDelete both accept, so
    // the message is then empty.
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
        message = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    ippDelete(response);
    return message;
}

// The queue's default paper with its printable area; invalid when it names none.
QPageLayout pageOf(http_t* http, cups_dest_t* dest)
{
    cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
    if (!info)
        return {};
    const auto freeInfo = qScopeGuard([&] { cupsFreeDestInfo(info); });
    cups_size_t size;
    if (!cupsGetDestMediaDefault(http, dest, info, 0, &size) || size.width <= 0 || size.length <= 0)
        return {};
    // Sizes and margins come in hundredths of millimetres.
    const QPageSize paper(QSizeF(size.width / 100.0, size.length / 100.0), QPageSize::Millimeter,
                          QString(), QPageSize::FuzzyMatch);
    const QMarginsF margins(size.left / 100.0, size.top / 100.0, size.right / 100.0,
                            size.bottom / 100.0);
    return QPageLayout(paper, QPageLayout::Portrait, margins, QPageLayout::Millimeter);
}

} // namespace

Status defaultQueue()
{
    if (fake() && fake()->defaultQueue)
        return fake()->defaultQueue();
    Http http = connectToService();
    if (!http)
        return {Failure::ServiceNotRunning, {}, {}};
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http->http, &dests);
    // Runs on every return below. The Status holds its own copy of the queue name, so it outlives
    // the list.
    const auto freeDests = qScopeGuard([&] { cupsFreeDests(count, dests); });
    Status st;
    if (count == 0) {
        st.failure = serviceGone(cupsLastError()) ? Failure::ServiceNotRunning : Failure::NoPrinter;
        return st;
    }
    // With no name given, CUPS returns the queue marked as default, or null when none is.
    cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests);
    if (!dest)
        return {Failure::NoDefaultPrinter, {}, {}};
    st.queue = QString::fromUtf8(dest->name);
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    // A queue that does not report this option counts as accepting. A refusing one returns here
    // without its page layout.
    if (accepting && qstrcmp(accepting, "false") == 0) {
        st.failure = Failure::NotAcceptingJobs;
        st.detail = stateMessage(http->http, dest->name);
        return st;
    }
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    // Not a failure: a stopped queue still takes jobs and holds them, so the page is read as usual
    // and only the flag and the reason are added.
    if (state && atoi(state) == IPP_PSTATE_STOPPED) {
        st.stopped = true;
        st.detail = stateMessage(http->http, dest->name);
    }
    st.page = pageOf(http->http, dest);
    return st;
}

Status submit(const QString& queue, const QString& pdfFile, const QString& title)
{
    if (fake() && fake()->submit)
        return fake()->submit(queue, pdfFile, title);
    Http http = connectToService();
    if (!http)
        return {Failure::ServiceNotRunning, queue, {}};
    cups_option_t* options = nullptr;
    // Names the format outright, so the service need not work it out from the file.
    const int n = cupsAddOption("document-format", "application/pdf", 0, &options);
    // Returns the job number, or 0 on failure. The file name goes in the local encoding because it
    // is opened as a path, while queue and title are UTF-8 for the service. The temporary byte
    // arrays last until the call returns.
    const int job =
        cupsPrintFile2(http->http, queue.toUtf8().constData(), pdfFile.toLocal8Bit().constData(),
                       title.toUtf8().constData(), n, options);
    cupsFreeOptions(n, options);
    if (job > 0)
        return {Failure::None, queue, {}};
    // Read before any other request on this thread, which would replace it.
    const ipp_status_t status = cupsLastError();
    // Starts as a plain refusal with the service's own words; the two known causes below change
    // the kind of failure and keep those words.
    Status st{Failure::JobRefused, queue, lastError()};
    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
        st.failure = Failure::NotAcceptingJobs;
    else if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        st.failure = Failure::ServiceNotRunning;
    return st;
}

QString describe(const Status& s)
{
    QString text;
    switch (s.failure) {
    case Failure::None:
        return {};
    case Failure::ServiceNotRunning:
        text = QStringLiteral("The print service is not running.");
        break;
    case Failure::NoPrinter:
        text = QStringLiteral("No printer is set up.");
        break;
    case Failure::NoDefaultPrinter:
        text = QStringLiteral("No default printer is chosen.");
        break;
    case Failure::NotAcceptingJobs:
        text = QStringLiteral("The printer \"%1\" is not accepting jobs.").arg(s.queue);
        break;
    case Failure::JobRefused:
        text = QStringLiteral("The printer \"%1\" did not take the job.").arg(s.queue);
        break;
    case Failure::NotRendered:
        text = QStringLiteral("The document for the printer could not be written.");
        break;
    }
    // The reason goes on a line of its own, as in "No default printer is chosen." followed by the
    // detail when there is one.
    if (!s.detail.isEmpty())
        text += QLatin1Char('\n') + s.detail;
    return text;
}

QString describeHeld(const Status& s)
{
    // Needs the Status of defaultQueue(): the one submit() builds after a successful job never has
    // the stopped flag set.
    if (!s.ok() || !s.stopped)
        return {};
    QString text =
        QStringLiteral("The printer \"%1\" is stopped: the job waits in its queue until the "
                       "printer is started again.")
            .arg(s.queue);
    if (!s.detail.isEmpty())
        text += QLatin1Char('\n') + s.detail;
    return text;
}

void setFake(Fake f)
{
    fake() = std::move(f);
}

void clearFake()
{
    fake().reset();
}

void useServer(const QString& server)
{
    // An empty name goes back to the server CUPS is configured for. Connections already open keep
    // theirs.
    serverOverride() = server;
}

} // namespace pf::PrintSpooler
