#include "platformgui/Printer.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTemporaryFile>

#include <cmath>

namespace pf
{

namespace
{

Printer::Hook& currentHook()
{
    static Printer::Hook h;
    return h;
}

QFont fontOf(const QString& name, double size, bool bold, bool italic)
{
    QFont f(name);
    f.setPointSizeF(std::isfinite(size) && size >= 1 ? std::min(size, 500.0) : 10.0);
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

QPageLayout pageLayoutOf(const QString& queue)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
    if (!info.isNull()) {
        const QPrinter printer(info, QPrinter::HighResolution);
        return printer.pageLayout();
    }
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// The document as a PDF file on the queue's page, twips measured from the
// printable area's corner.
bool renderPdf(const QList<Printer::Line>& lines, const QPageLayout& layout, const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(layout);
    printer.setDocName(QStringLiteral("Razozodi"));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double pxPerTwip = printer.resolution() / 1440.0;
    const double pageTw =
        printer.pageLayout().paintRectPixels(printer.resolution()).height() / pxPerTwip;
    // A document longer than a page goes on with the next page from the top margin.
    double shift = 0;
    for (const Printer::Line& l : lines) {
        const QFont f = fontOf(l.fontName, l.fontSize, l.bold, l.italic);
        painter.setFont(f);
        const QFontMetricsF fm(f, &printer);
        const double heightTw = fm.height() / pxPerTwip;
        if (l.y - shift + heightTw > pageTw && l.y - shift > 720) {
            if (!printer.newPage())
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
    if (!renderPdf(lines, pageLayoutOf(queue.queue), pdf.fileName()))
        return {Failure::NotRendered, queue.queue, {}};
    return PrintSpooler::submit(queue.queue, pdf.fileName(), QStringLiteral("Razozodi"));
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
    m_lines.append(Line{CurrentX, CurrentY, text, FontName, FontSize, FontBold, FontItalic});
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
    m_failure = printDocument(lines);
    return m_failure.ok();
}

QString Printer::failureReason() const
{
    return PrintSpooler::describe(m_failure);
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
