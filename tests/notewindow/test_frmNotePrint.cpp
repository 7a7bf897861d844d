/*
 * Prints jotlings from a note window and checks the result at two depths. Printer::Recorder
 * catches the printed lines with their text, font and place, while PrintCapture stands in for the
 * print queue: it gives prepared answers and keeps each job's PDF. A printed document is the
 * title, the lines of the text and the creation date, in that order, and the helpers in NotePrint
 * rely on this. Further tests cover the messages for failed or waiting jobs, a program end asked
 * for during printing, and copying and pasting the whole text.
 */
#include "NoteFixture.h"
#include "support/PrintCapture.h"

#include "platform/Program.h"
#include "platformgui/Clipboard.h"
#include "platformgui/Printer.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

namespace
{

class NotePrint : public NoteFixture
{
protected:
    // The text lines of a printed document: all but the title and the date.
    static QStringList textLines(const QList<pf::Printer::Line>& doc)
    {
        QStringList out;
        // Skips the first and the last line. A jotling without text prints just these two, which
        // gives an empty list.
        for (qsizetype i = 1; i + 1 < doc.size(); ++i)
            out << doc[i].text;
        return out;
    }
    static QList<pf::Printer::Line> printOne(frmNote* w)
    {
        // Catches what is printed while it exists. It is gone when this function returns, so a
        // later print in the same test can go to another receiver.
        pf::Printer::Recorder printer;
        w->mnuPrint0_Click();
        EXPECT_EQ(printer.documents().size(), 1);
        // value(0) gives an empty list when nothing was printed, so a failed check above does not
        // lead to reading past the end.
        return printer.documents().value(0);
    }
};

TEST_F(NotePrint, TitleTextAndDateWithTheirFontsAndGaps)
{
    auto p = jotling();
    p->TitleBarTitle = QStringLiteral("Shopping");
    p->FontName = QStringLiteral("Liberation Serif");
    p->FontSize = 10;
    p->FontItalicOn = vbTrue;
    p->Data = QStringLiteral("milk\r\neggs\r\nbread");
    frmNote* w = window(p);
    // Set beforehand, so that the check after printing shows that the handler clears it.
    w->MenuShown = vbTrue;
    const auto doc = printOne(w);
    EXPECT_EQ(w->MenuShown, vbFalse);
    ASSERT_EQ(doc.size(), 5);

    const QString titleFont = w->lblTitle->font().family();
    EXPECT_EQ(doc[0].text, QStringLiteral("Shopping"));
    EXPECT_EQ(doc[0].fontName, titleFont);
    // The title prints two points above the jotling's font size of 10, and the date two points
    // below it.
    EXPECT_DOUBLE_EQ(doc[0].fontSize, 12);
    EXPECT_TRUE(doc[0].bold);
    EXPECT_FALSE(doc[0].italic);
    // 720 twips are half an inch, used as the left and the top margin.
    EXPECT_DOUBLE_EQ(doc[0].x, 720);
    EXPECT_DOUBLE_EQ(doc[0].y, 720);

    EXPECT_EQ(textLines(doc), (QStringList{"milk", "eggs", "bread"}));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_DOUBLE_EQ(doc[i].x, 720);
        EXPECT_EQ(doc[i].fontName, QStringLiteral("Liberation Serif"));
        EXPECT_DOUBLE_EQ(doc[i].fontSize, 10);
        EXPECT_FALSE(doc[i].bold);
        EXPECT_TRUE(doc[i].italic);
        EXPECT_GT(doc[i].y, doc[i - 1].y);
    }
    // A gap of 720 twips after the title's line and after the text.
    pf::Printer& pr = pf::Printer::instance();
    // The printer is given the title's font by hand, because TextHeight measures with the font
    // that is set at the moment.
    pr.FontName = titleFont;
    pr.FontSize = 12;
    pr.FontBold = true;
    pr.FontItalic = false;
    EXPECT_NEAR(doc[1].y - doc[0].y, pr.TextHeight() + 720, 1e-6);
    // Only a lower bound: the distance is the height of the last text line plus the gap of 720.
    EXPECT_GT(doc[4].y - doc[3].y, 720);

    EXPECT_EQ(doc[4].text, p->DateCreated);
    EXPECT_DOUBLE_EQ(doc[4].fontSize, 8);
    EXPECT_TRUE(doc[4].bold);
    EXPECT_EQ(doc[4].fontName, titleFont);
    EXPECT_TRUE(pr.pending().isEmpty());
}

TEST_F(NotePrint, LineEndsOfTheText)
{
    struct Case {
        const char* data;
        QStringList lines;
    };
    // A carriage return ends a line and a line feed is dropped, so "one\ntwo" prints as one line
    // and "x\r\rY" as three. A line end at the close of the text leaves an empty last line, while
    // an empty text prints no line at all.
    const Case cases[] = {
        {"", {}},
        {"a\r\nb\r\nc\r\n", {"a", "b", "c", ""}},
        {"one\ntwo", {"onetwo"}},
        {"\r\n", {"", ""}},
        {"x\r\rY", {"x", "", "Y"}},
    };
    auto p = jotling();
    frmNote* w = window(p);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        p->Data = QString::fromLatin1(c.data);
        EXPECT_EQ(textLines(printOne(w)), c.lines);
    }
    // The title shown for an untitled Jotling is its number.
    p->Data = QString::fromUtf8("5 \u20ac");
    const auto doc = printOne(w);
    EXPECT_EQ(doc[0].text, w->lblTitle->text());
    EXPECT_EQ(textLines(doc), QStringList{QString::fromUtf8("5 \u20ac")});
}

TEST_F(NotePrint, LongParagraphBreaksAtTheFirstBlankPastTheWidth)
{
    auto p = jotling();
    p->FontName = QStringLiteral("Liberation Sans");
    p->FontSize = 10;
    p->FontBoldOn = vbTrue;
    QString para;
    for (int i = 0; i < 60; ++i)
        para += QStringLiteral("word%1 ").arg(i);
    para += QString(300, QLatin1Char('L')); // a word longer than a line stays whole
    p->Data = para;
    frmNote* w = window(p);
    const QStringList lines = textLines(printOne(w));
    ASSERT_GT(lines.size(), 2);
    // Putting the lines together gives the paragraph back, so a break loses no character: the
    // blank stays at the end of the line it closes.
    EXPECT_EQ(lines.join(QString()), para);
    EXPECT_FALSE(w->lblTest->font().bold()); // switched off again

    // A copy of the measuring label's font with bold switched on, so that the test measures as the
    // print did without changing the label.
    QFont f = w->lblTest->font();
    f.setBold(true);
    const QFontMetricsF fm(f, w->lblTest);
    auto width = [&](const QString& s) { return fm.horizontalAdvance(s) * pf::Twips::perPixel(); };
    // Leaves out the last line, which ends with the text and not at a break.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].toStdString());
        EXPECT_TRUE(lines[i].endsWith(QLatin1Char(' ')));
        EXPECT_GT(width(lines[i]), 8600);
        // Cut at the blank before: still narrow enough, so this was the first chance.
        const QString shorter = lines[i].left(lines[i].lastIndexOf(QLatin1Char(' '), -2) + 1);
        // The search from -2 starts ahead of the closing blank, so "a bc " is cut to "a ". If that
        // shorter line were already wider than 8600 twips, the break should have come there.
        EXPECT_LE(width(shorter), 8600);
    }
    EXPECT_TRUE(lines.last().endsWith(QString(300, QLatin1Char('L'))));
}

TEST_F(NotePrint, AVeryLongTextPrintsWithoutStalling)
{
    auto p = jotling();
    // Two hard cases in one paragraph: a word of 200000 letters with nowhere to break, then 20000
    // places to break. Measuring the whole line again for each character would take time growing
    // with the square of the length.
    p->Data = QString(200000, QLatin1Char('x')) + QString(20000, QLatin1Char(' '));
    frmNote* w = window(p);
    const QStringList lines = textLines(printOne(w));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.join(QString()), p->Data);
}

TEST_F(NotePrint, AFailedPrintIsReported)
{
    frmNote* w = window(jotling());
    // Given false, the recorder still takes the document but reports the print as failed.
    pf::Printer::Recorder failing(false);
    pf::MsgBox::Recorder boxes;
    w->mnuPrint1_Click();
    EXPECT_EQ(failing.documents().size(), 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Print failed"));
}

TEST_F(NotePrint, AJobTheQueueRefusesIsReportedWithTheReason)
{
    frmNote* w = window(jotling());
    PrintCapture queue;
    // The answer to handing over the job. The queue member, used in the tests below, holds the
    // answer about the printer's state instead.
    queue.job = {pf::PrintSpooler::Failure::NotAcceptingJobs, {}, QStringLiteral("paper jam")};
    pf::MsgBox::Recorder boxes;
    w->mnuPrint0_Click();
    EXPECT_EQ(queue.jobs.size(), 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt, QStringLiteral("The Jotling could not be printed.\n\n"
                                                      "The printer \"Fake\" is not accepting "
                                                      "jobs.\npaper jam"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Print failed"));

    // Back to the default answer, which lets the job through.
    queue.job = {};
    w->mnuPrint0_Click();
    EXPECT_EQ(queue.jobs.size(), 2);
    EXPECT_EQ(boxes.count(), 1); // a job taken says nothing
}

TEST_F(NotePrint, AJobAStoppedQueueTookIsToldToWait)
{
    frmNote* w = window(jotling());
    PrintCapture queue;
    // No failure, but the last value says the printer is stopped. The job is handed over all the
    // same, and the message only tells that it waits.
    queue.queue = {pf::PrintSpooler::Failure::None, QStringLiteral("Office"),
                   QStringLiteral("out of toner"), true};
    pf::MsgBox::Recorder boxes;
    w->mnuPrint0_Click();
    EXPECT_EQ(queue.jobs.size(), 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].prompt,
              QStringLiteral("The Jotling is not printed yet.\n\nThe printer \"Office\" is "
                             "stopped: the job waits in its queue until the printer is started "
                             "again.\nout of toner"));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Printer stopped"));
    EXPECT_EQ(boxes.shown()[0].icon(), pf::MsgBox::Exclamation);
}

// The windows stay while the print service is asked: an end asked for
// meanwhile waits until the print handler is done, and shows no box.
TEST_F(NotePrint, AnEndAskedForWhileTheServiceIsAskedWaitsForThePrint)
{
    frmNote* w = window(jotling());
    PrintCapture queue;
    queue.queue = {pf::PrintSpooler::Failure::ServiceNotRunning, {}, {}};
    // Long enough for the timer below to fire at 50 ms, in the middle of the wait.
    queue.answerDelayMs = 300;
    int ends = 0;
    pf::Program::setEndHook([&](int) { ++ends; });
    bool endedDuringPrint = false;
    QTimer::singleShot(50, [&] {
        pf::Program::requestEnd([&] { pf::Program::end(0); });
        // Read right after the request: a count above zero here would mean that the program ended
        // inside the print handler.
        endedDuringPrint = ends > 0;
    });
    pf::MsgBox::Recorder boxes;
    w->mnuPrint0_Click();
    EXPECT_FALSE(endedDuringPrint);
    // The service answers that it is not running, which would otherwise call for a message.
    EXPECT_EQ(boxes.count(), 0);
    // True means that an end was waiting. This also proves that the timer fired, since the flag
    // above would be false without it too.
    EXPECT_TRUE(pf::Program::runPendingEnd());
    EXPECT_EQ(ends, 1);
    // The hook refers to a local variable, so it has to be removed before the test returns.
    pf::Program::setEndHook(nullptr);
}

// The date prints two points below the text, but never below one point.
TEST_F(NotePrint, TheDateOfATinyFontPrintsAtOnePoint)
{
    // Size 3 gives a title of 5 and a date of 1. For 1.5 the date would work out to -0.5, so the
    // floor of one point applies.
    const struct {
        double size, title, text, date;
    } cases[] = {{3, 5, 3, 1}, {2, 4, 2, 1}, {1.5, 3.5, 1.5, 1}, {1, 3, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        auto p = jotling();
        p->FontSize = c.size;
        p->Data = QStringLiteral("tiny");
        const auto doc = printOne(window(p));
        ASSERT_EQ(doc.size(), 3);
        EXPECT_DOUBLE_EQ(doc[0].fontSize, c.title);
        EXPECT_DOUBLE_EQ(doc[1].fontSize, c.text);
        EXPECT_DOUBLE_EQ(doc[2].fontSize, c.date);
    }
}

TEST_F(NotePrint, ALongParagraphBreaksOnThePageWhereItsLinesBreak)
{
    auto p = jotling();
    p->FontName = QStringLiteral("Liberation Sans");
    p->FontSize = 10;
    QString para;
    for (int i = 0; i < 60; ++i)
        para += QStringLiteral("word%1 ").arg(i);
    p->Data = QStringLiteral("Short line\r\n") + para;
    frmNote* w = window(p);
    // The recorded lines serve as the model for the second print, which goes to the queue as a
    // PDF.
    const QStringList expected = textLines(printOne(w));
    ASSERT_GE(expected.size(), 3);

    PrintCapture queue;
    w->mnuPrint0_Click();
    ASSERT_EQ(queue.jobs.size(), 1);
    const QList<PdfLine> lines = pdfLines(queue.jobs[0].pdf);
    // The title, the text's lines, the date.
    ASSERT_EQ(lines.size(), expected.size() + 2);
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // Lines broken at a blank still carry it at their end, so the expected text is trimmed
        // before comparing.
        EXPECT_EQ(lines[i + 1].text, expected[i].trimmed());
        // The margin of 720 twips is 36 points, at 20 twips to the point.
        EXPECT_NEAR(lines[i + 1].x, 36, 1.0);
    }
    EXPECT_NEAR(lines[0].y, 36, 1.0);
    EXPECT_EQ(lines.last().text, p->DateCreated);
}

TEST_F(NotePrint, CopyAndPasteWholeTextThroughTheClipboard)
{
    auto p = jotling();
    p->Data = QStringLiteral("A & B\r\nline two");
    frmNote* w = window(p);
    p->SaveTag = 0;
    w->mnuCopy_Click();
    EXPECT_EQ(pf::Clipboard::text(), p->Data);
    w->mnuPaste_Click();
    // Pasting replaces the whole text: pasting the copy back leaves it the same and not doubled.
    EXPECT_EQ(p->Data, QStringLiteral("A & B\r\nline two"));
    // The jotling keeps its line ends as \r\n, while the label shows them as \n.
    EXPECT_EQ(w->lblDisplay->text(), QStringLiteral("A & B\nline two"));

    pf::Clipboard::clear();
    w->mnuPaste_Click();
    // An empty clipboard is pasted like any other text and so empties the jotling.
    EXPECT_TRUE(p->Data.isEmpty());
    EXPECT_TRUE(w->editBox()->toPlainText().isEmpty());
    // Marked, so a save before any deactivation (Exit from the menu) keeps it.
    EXPECT_EQ(p->SaveTag, 1);

    // A read-only Jotling keeps its text even if the handler is reached.
    pf::Clipboard::setText(QStringLiteral("over"));
    p->PwdOn = vbTrue;
    p->PwdReadonlyOn = vbTrue;
    w->mnuPaste_Click();
    // The text was already empty, so staying empty shows that "over" was not pasted.
    EXPECT_TRUE(p->Data.isEmpty());
}

} // namespace
