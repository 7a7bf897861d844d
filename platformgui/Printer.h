#pragma once
// The default printer as a page that texts are printed on line by line: a
// current position in twips from the printable area's corner, the font of the
// next line, and EndDoc, which sends the document.
#include "platformgui/PrintSpooler.h"

#include <QList>
#include <QString>
#include <functional>

namespace pf
{

class Printer
{
public:
    // One printed text: where it starts (twips) and in which font.
    struct Line {
        double x = 0;
        double y = 0;
        QString text;
        QString fontName;
        double fontSize = 0;
        bool bold = false;
        bool italic = false;
    };

    static Printer& instance();

    double CurrentX = 0;
    double CurrentY = 0;
    QString FontName = QStringLiteral("Arial");
    double FontSize = 10;
    bool FontBold = false;
    bool FontItalic = false;

    // Prints at the current position, then moves to the start of the next line.
    void Print(const QString& text);
    // Height of one line of the current font, in twips.
    double TextHeight() const;
    // Sends the document and starts a new one; false unless the default queue
    // took the job (the document is dropped either way). The print service is
    // asked on a thread of its own while this thread's events are handled.
    bool EndDoc();
    // Why the last EndDoc failed, for the person; empty when it printed or when
    // no reason is known.
    QString failureReason() const;
    // When the last EndDoc's job was taken by a stopped queue: that it waits
    // there, with the queue's message; empty otherwise.
    QString heldReason() const;
    const QList<Line>& pending() const { return m_lines; }

    // Tests: documents go to the hook instead of a printer; its result is EndDoc's.
    using Hook = std::function<bool(const QList<Line>& document)>;
    static void setHook(Hook hook);
    static Hook hook();

    // Records every document sent while it lives; puts the previous hook back.
    class Recorder
    {
    public:
        explicit Recorder(bool result = true);
        ~Recorder();
        Recorder(const Recorder&) = delete;
        Recorder& operator=(const Recorder&) = delete;
        const QList<QList<Line>>& documents() const { return m_documents; }

    private:
        Hook m_previous;
        QList<QList<Line>> m_documents;
    };

private:
    Printer() = default;
    void reset();
    QList<Line> m_lines;
    PrintSpooler::Status m_failure;
};

} // namespace pf
