#include "platformgui/Printer.h"

#include "platform/Program.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>

namespace pf
{

namespace
{

Printer::Hook& currentHook()
{
    static Printer::Hook h;
    return h;
}

// A size below one point (the date of a Jotling of 2 points or less, printed
// two points smaller) prints at one point; a size that is no number at 10.
double printedSize(double size)
{
    if (!std::isfinite(size))
        return 10.0;
    return std::clamp(size, 1.0, 500.0);
}

QFont fontOf(const QString& name, double size, bool bold, bool italic)
{
    QFont f(name);
    f.setPointSizeF(printedSize(size));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

double twipsPerScreenPixel()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchY() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

// Without the queue's own paper: A4, all of it printable.
QPageLayout pageOrA4(const QPageLayout& page)
{
    if (page.isValid())
        return page;
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// The document as a PDF file on the queue's page, twips measured from the
// printable area's corner. A PDF writer, not a QPrinter: Qt's printer asks the
// print service itself, without a time limit.
bool renderPdf(const QList<Printer::Line>& lines, const QPageLayout& layout, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(layout);
    writer.setTitle(QStringLiteral("Razozodi"));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const double pxPerTwip = writer.resolution() / 1440.0;
    const double pageTw =
        writer.pageLayout().paintRectPixels(writer.resolution()).height() / pxPerTwip;
    // A document longer than a page goes on with the next page from the top margin.
    double shift = 0;
    for (const Printer::Line& l : lines) {
        const QFont f = fontOf(l.fontName, l.fontSize, l.bold, l.italic);
        painter.setFont(f);
        const QFontMetricsF fm(f, &writer);
        const double heightTw = fm.height() / pxPerTwip;
        if (l.y - shift + heightTw > pageTw && l.y - shift > 720) {
            if (!writer.newPage())
                return false;
            shift = l.y - 720;
        }
        painter.drawText(QPointF(l.x * pxPerTwip, (l.y - shift) * pxPerTwip + fm.ascent()), l.text);
    }
    return painter.end() && QFileInfo(path).size() > 0;
}

PrintSpooler::Status printDocument(const QList<Printer::Line>& lines)
{
    using PrintSpooler::Failure;
    // Asked first, so that a queue refusing jobs is told before anything is drawn.
    const PrintSpooler::Status queue = PrintSpooler::defaultQueue();
    if (!queue.ok())
        return queue;
    QTemporaryFile pdf(QDir::tempPath() + QStringLiteral("/razozodi-print-XXXXXX.pdf"));
    if (!pdf.open())
        return {Failure::NotRendered, queue.queue, pdf.errorString()};
    pdf.close();
    if (!renderPdf(lines, pageOrA4(queue.page), pdf.fileName()))
        return {Failure::NotRendered, queue.queue, {}};
    PrintSpooler::Status job =
        PrintSpooler::submit(queue.queue, pdf.fileName(), QStringLiteral("Razozodi"));
    if (job.ok() && queue.stopped) {
        job.stopped = true;
        job.detail = queue.detail;
    }
    return job;
}

// Runs the job on a thread of its own, this thread's events going on meanwhile:
// the windows and the listener never wait for the print service.
PrintSpooler::Status awayFromThisThread(const QList<Printer::Line>& lines)
{
    PrintSpooler::Status result;
    // An end asked for meanwhile waits until the print handler has unwound.
    const Program::LongRun run;
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([&] { result = printDocument(lines); }));
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // The loop also ends when the program does; the job is still seen through.
    worker->wait();
    return result;
}

} // namespace

Printer& Printer::instance()
{
    static Printer p;
    return p;
}

double Printer::TextHeight() const
{
    const QFontMetricsF fm(fontOf(FontName, FontSize, FontBold, FontItalic));
    return fm.height() * twipsPerScreenPixel();
}

void Printer::Print(const QString& text)
{
    m_lines.append(
        Line{CurrentX, CurrentY, text, FontName, printedSize(FontSize), FontBold, FontItalic});
    CurrentX = 0;
    CurrentY += TextHeight();
}

void Printer::reset()
{
    m_lines.clear();
    CurrentX = 0;
    CurrentY = 0;
}

bool Printer::EndDoc()
{
    const QList<Line> lines = m_lines;
    reset();
    m_failure = {};
    if (Hook h = currentHook())
        return h(lines);
    m_failure = awayFromThisThread(lines);
    return m_failure.ok();
}

QString Printer::failureReason() const
{
    return PrintSpooler::describe(m_failure);
}

QString Printer::heldReason() const
{
    return PrintSpooler::describeHeld(m_failure);
}

void Printer::setHook(Hook h)
{
    currentHook() = std::move(h);
}

Printer::Hook Printer::hook()
{
    return currentHook();
}

Printer::Recorder::Recorder(bool result) : m_previous(currentHook())
{
    currentHook() = [this, result](const QList<Line>& doc) {
        m_documents.append(doc);
        return result;
    };
}

Printer::Recorder::~Recorder()
{
    currentHook() = m_previous;
}

} // namespace pf
