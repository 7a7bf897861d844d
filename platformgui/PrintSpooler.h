#pragma once
// The print service: which queue takes the next job, and handing it a file.
// Printing checks the queue before it renders and checks that the job was
// taken, so a refused job is reported instead of lost.
#include <QString>
#include <functional>

namespace pf::PrintSpooler
{

enum class Failure {
    None,
    ServiceNotRunning,
    NoPrinter,
    NoDefaultPrinter,
    NotAcceptingJobs,
    JobRefused,
    NotRendered, // the document could not be written for the queue
};

struct Status {
    Failure failure = Failure::None;
    QString queue;  // the queue asked or used
    QString detail; // the service's own words, when it gave any
    bool ok() const { return failure == Failure::None; }
};

// The default queue, failing unless it accepts jobs now.
Status defaultQueue();
// Hands a PDF file to the queue; ok once the service has taken the job.
Status submit(const QString& queue, const QString& pdfFile, const QString& title);

// Why printing failed, for the person (empty for Failure::None).
QString describe(const Status& status);

// Tests: a stand-in for the print service while set.
struct Fake {
    std::function<Status()> defaultQueue;
    std::function<Status(const QString& queue, const QString& pdfFile, const QString& title)>
        submit;
};
void setFake(Fake fake);
void clearFake();
// Tests: talk to this server (a socket path or host) instead of the system's.
void useServer(const QString& server);

} // namespace pf::PrintSpooler
