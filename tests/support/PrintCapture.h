#pragma once
// Printing in tests without a print service: a stand-in queue that keeps a copy
// of every PDF it is handed, and the text of such a PDF with its positions.
#include "platformgui/PrintSpooler.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>

struct PdfLine {
    int page = 0;
    double x = 0; // points from the page's left edge
    double y = 0; // points from the page's top edge to the line's top
    QString text; // its words joined by blanks
};

// The lines of a PDF as pdftotext reads them, page by page, top to bottom.
inline QList<PdfLine> pdfLines(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QList<PdfLine> out;
    QXmlStreamReader xml(p.readAllStandardOutput());
    int page = 0;
    PdfLine line;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("line")) {
            line = PdfLine{page, xml.attributes().value(QLatin1String("xMin")).toDouble(),
                           xml.attributes().value(QLatin1String("yMin")).toDouble(), QString()};
        } else if (xml.isStartElement() && xml.name() == QLatin1String("word")) {
            if (!line.text.isEmpty())
                line.text += QLatin1Char(' ');
            line.text += xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("line")) {
            out.append(line);
        }
    }
    return out;
}

inline int pdfPages(const QList<PdfLine>& lines)
{
    return lines.isEmpty() ? 0 : lines.last().page;
}

// While it lives the print service is this stand-in: its default queue and its
// answer to a job are set by the test; every job's PDF is kept.
class PrintCapture
{
public:
    PrintCapture()
    {
        pf::PrintSpooler::setFake(
            {[this] {
                 QThread::msleep(answerDelayMs);
                 return queue;
             },
             [this](const QString& q, const QString& file, const QString& title) {
                 const QString kept = m_dir.filePath(QStringLiteral("job%1.pdf").arg(jobs.size()));
                 QFile::copy(file, kept);
                 jobs.append(Job{q, kept, title});
                 pf::PrintSpooler::Status answer = job;
                 answer.queue = q;
                 return answer;
             }});
    }
    ~PrintCapture() { pf::PrintSpooler::clearFake(); }
    PrintCapture(const PrintCapture&) = delete;
    PrintCapture& operator=(const PrintCapture&) = delete;

    struct Job {
        QString queue;
        QString pdf;
        QString title;
    };
    pf::PrintSpooler::Status queue{pf::PrintSpooler::Failure::None, QStringLiteral("Fake"), {}};
    pf::PrintSpooler::Status job;
    unsigned long answerDelayMs = 0; // how long the queue takes to answer
    QList<Job> jobs;

private:
    QTemporaryDir m_dir;
};
