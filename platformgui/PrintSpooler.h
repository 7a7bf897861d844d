#pragma once
// The print service: which queue takes the next job, on what paper, and
// handing it a file. Printing checks the queue before it renders and checks
// that the job was taken, so a refused job is reported instead of lost. Each
// conversation gives the service about kAnswerTimeoutMs to answer: one that
// takes the connection and never answers is told as not running, not waited for.
#include <QPageLayout>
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
    QString queue;        // the queue asked or used
    QString detail;       // the service's own words, when it gave any
    bool stopped = false; // the queue takes jobs but holds them until it is started
    QPageLayout page =
        QPageLayout(); // the queue's paper and printable area (invalid: it names none)
    bool ok() const { return failure == Failure::None; }
};

constexpr int kAnswerTimeoutMs = 4000;

// The default queue with its paper, failing unless it accepts jobs now.
Status defaultQueue();
// Hands a PDF file to the queue; ok once the service has taken the job.
Status submit(const QString& queue, const QString& pdfFile, const QString& title);

// Why printing failed, for the person (empty for Failure::None).
QString describe(const Status& status);
// For a job a stopped queue took: that it waits there (empty otherwise).
QString describeHeld(const Status& status);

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
