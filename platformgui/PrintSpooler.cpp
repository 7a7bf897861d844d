#include "platformgui/PrintSpooler.h"

#include <QScopeGuard>

#include <cups/cups.h>

#include <memory>
#include <optional>

namespace pf::PrintSpooler
{

namespace
{

std::optional<Fake>& fake()
{
    static std::optional<Fake> f;
    return f;
}

struct HttpClose {
    void operator()(http_t* h) const { httpClose(h); }
};
using Http = std::unique_ptr<http_t, HttpClose>;

Http connectToService()
{
    return Http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000,
                             nullptr));
}

QString lastError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

bool serviceGone(ipp_status_t status)
{
    return status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL ||
           status == IPP_STATUS_ERROR_DEVICE;
}

// What the queue says of itself ("paper jam", the reason it was stopped).
QString stateMessage(http_t* http, const char* queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                     "/printers/%s", queue);
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state-message");
    ipp_t* response = cupsDoRequest(http, request, "/"); // takes the request
    QString message;
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
        message = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    ippDelete(response);
    return message;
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
    const int count = cupsGetDests2(http.get(), &dests);
    const auto freeDests = qScopeGuard([&] { cupsFreeDests(count, dests); });
    Status st;
    if (count == 0) {
        st.failure = serviceGone(cupsLastError()) ? Failure::ServiceNotRunning : Failure::NoPrinter;
        return st;
    }
    const cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests);
    if (!dest)
        return {Failure::NoDefaultPrinter, {}, {}};
    st.queue = QString::fromUtf8(dest->name);
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    if (accepting && qstrcmp(accepting, "false") == 0) {
        st.failure = Failure::NotAcceptingJobs;
        st.detail = stateMessage(http.get(), dest->name);
    }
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
    const int n = cupsAddOption("document-format", "application/pdf", 0, &options);
    const int job =
        cupsPrintFile2(http.get(), queue.toUtf8().constData(), pdfFile.toLocal8Bit().constData(),
                       title.toUtf8().constData(), n, options);
    cupsFreeOptions(n, options);
    if (job > 0)
        return {Failure::None, queue, {}};
    const ipp_status_t status = cupsLastError();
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
    cupsSetServer(server.isEmpty() ? nullptr : server.toUtf8().constData());
}

} // namespace pf::PrintSpooler
