// The printer adapter drawing real PDF pages: twips from the printable corner
// become points on the page, each printed text one line, long documents pages.
#include "platformgui/Printer.h"
#include "support/PrintCapture.h"

#include <gtest/gtest.h>

namespace
{

// Prints through the shared pf::Printer and reads the resulting PDF back from the capture as lines
// of text with page and position in points. A test sets position and font, prints, and ends the
// document; the capture then holds the job for checking. The printer outlives a single test and
// keeps its position and font, so the tests set what they depend on before printing. The capture
// is new for each test, and its queue and job answers can be changed to play another paper or a
// failing service.
class PdfPrint : public ::testing::Test
{
protected:
    // The fields must be set before Print, which takes place and font from them. x and y are
    // twips, 20 to a point, so 720 is 36 points; the size is in points.
    void print(double x, double y, const QString& text, double size = 10, bool bold = false)
    {
        pr.CurrentX = x;
        pr.CurrentY = y;
        pr.FontName = QStringLiteral("Liberation Sans");
        pr.FontSize = size;
        pr.FontBold = bold;
        pr.Print(text);
    }
    // Expects exactly one job in the capture, so it suits one document per test. The list is empty
    // when no job came, so callers assert the size before they index.
    QList<PdfLine> endDoc()
    {
        EXPECT_TRUE(pr.EndDoc());
        EXPECT_EQ(capture.jobs.size(), 1);
        return capture.jobs.isEmpty() ? QList<PdfLine>() : pdfLines(capture.jobs.last().pdf);
    }

    PrintCapture capture;
    pf::Printer& pr = pf::Printer::instance();
};

} // namespace

TEST_F(PdfPrint, TwipsFromThePrintableCornerBecomePointsOnThePage)
{
    print(720, 720, QStringLiteral("Title"), 12, true);
    print(1440, 2160, QStringLiteral("Inch in"));
    print(2880, 4320, QStringLiteral("Two inches"));
    const QList<PdfLine> lines = endDoc();
    ASSERT_EQ(lines.size(), 3);
    // Each expected value is the twips divided by 20: 1440 / 20 = 72 across and 2160 / 20 = 108
    // down, with nothing added for a margin.
    const struct {
        double x, y;
        const char* text;
    } expected[] = {{36, 36, "Title"}, {72, 108, "Inch in"}, {144, 216, "Two inches"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].page, 1);
        EXPECT_NEAR(lines[i].x, expected[i].x, 1.0);
        EXPECT_NEAR(lines[i].y, expected[i].y, 1.0);
        EXPECT_EQ(lines[i].text, QString::fromUtf8(expected[i].text));
    }
    EXPECT_EQ(capture.jobs[0].queue, "Fake");
    EXPECT_EQ(capture.jobs[0].title, "Razozodi");
}

TEST_F(PdfPrint, EachPrintedTextIsOneLineBelowTheOneBefore)
{
    pr.CurrentX = 720;
    pr.CurrentY = 720;
    pr.FontName = QStringLiteral("Liberation Sans");
    pr.FontSize = 10;
    // Read after the font is set, since the height depends on it. It is in twips, hence the
    // division by 20 below.
    const double lineTw = pr.TextHeight();
    const QStringList texts = {QStringLiteral("first line"),
                               QStringLiteral("second, a longer line"),
                               QStringLiteral("third \u20AC \u00FC")};
    for (const QString& t : texts) {
        // Only CurrentX is set again. CurrentY is left alone, so the step down to the next line
        // has to come from Print itself.
        pr.CurrentX = 720;
        pr.Print(t);
    }
    const QList<PdfLine> lines = endDoc();
    ASSERT_EQ(lines.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].text, texts[i]);
        EXPECT_NEAR(lines[i].x, 36, 1.0);
        EXPECT_NEAR(lines[i].y, 36 + i * lineTw / 20, 1.0);
    }
}

TEST_F(PdfPrint, ALongDocumentGoesOnOnTheNextPageFromTheTopMargin)
{
    pr.CurrentX = 720;
    pr.CurrentY = 720;
    pr.FontName = QStringLiteral("Liberation Sans");
    pr.FontSize = 12;
    const int count = 120; // about two A4 pages of 12-point lines
    for (int i = 0; i < count; ++i) {
        pr.CurrentX = 720;
        pr.Print(QStringLiteral("line %1").arg(i + 1));
    }
    const QList<PdfLine> lines = endDoc();
    ASSERT_EQ(lines.size(), count);
    EXPECT_GE(pdfPages(lines), 2);
    const double pageHeight = 842; // A4 in points, the stand-in queue's page
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].text, QStringLiteral("line %1").arg(i + 1)); // none lost, in order
        // y is the top of the line, so the 12 points of the font are added to see that its foot is
        // still on the page.
        EXPECT_LT(lines[i].y + 12, pageHeight);
        if (i > 0 && lines[i].page != lines[i - 1].page) {
            EXPECT_EQ(lines[i].page, lines[i - 1].page + 1);
            EXPECT_NEAR(lines[i].y, 36, 1.0); // a new page starts at the top margin
        } else if (i > 0) {
            EXPECT_GT(lines[i].y, lines[i - 1].y);
        }
    }
}

TEST_F(PdfPrint, TheQueuesPaperAndPrintableAreaPlaceTheText)
{
    // The margins are left, top, right, bottom: 20 mm and 30 mm are the ones that move the text.
    capture.queue.page = QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait,
                                     QMarginsF(20, 30, 10, 10), QPageLayout::Millimeter);
    print(720, 720, QStringLiteral("Corner"));
    const QList<PdfLine> lines = endDoc();
    ASSERT_EQ(lines.size(), 1);
    // Points per millimetre: 20 mm is 56.7 points, so x is about 92.7, and 30 mm is 85.0, so y is
    // about 121.0.
    const double mm = 72 / 25.4;
    EXPECT_NEAR(lines[0].x, 20 * mm + 36, 1.0);
    EXPECT_NEAR(lines[0].y, 30 * mm + 36, 1.0);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {capture.jobs[0].pdf});
    ASSERT_TRUE(info.waitForFinished(15000));
    EXPECT_TRUE(info.readAllStandardOutput().contains("420 x 595 pts (A5)"));
}

// --- the print service's answer ---

TEST_F(PdfPrint, AQueueThatFailsTheCheckGetsNoJobAndSaysWhy)
{
    using F = pf::PrintSpooler::Failure;
    // Each status is the failure, the queue's name and the service's own words. When there are
    // such words, they follow the sentence on a second line.
    const struct {
        const char* name;
        pf::PrintSpooler::Status queue;
        const char* reason;
    } cases[] = {
        {"ServiceDown", {F::ServiceNotRunning, {}, {}}, "The print service is not running."},
        {"NoPrinter", {F::NoPrinter, {}, {}}, "No printer is set up."},
        {"NoDefault", {F::NoDefaultPrinter, {}, {}}, "No default printer is chosen."},
        {"Refusing",
         {F::NotAcceptingJobs, QStringLiteral("Office"), QStringLiteral("paper jam")},
         "The printer \"Office\" is not accepting jobs.\npaper jam"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        capture.queue = c.queue;
        print(720, 720, QStringLiteral("x"));
        EXPECT_FALSE(pr.EndDoc());
        EXPECT_EQ(pr.failureReason(), QString::fromUtf8(c.reason));
        // The queue is checked before anything is sent, so no job may have been captured.
        EXPECT_TRUE(capture.jobs.isEmpty());
    }
}

TEST_F(PdfPrint, AJobTheQueueDidNotTakeIsAFailure)
{
    using F = pf::PrintSpooler::Failure;
    // The queue passes its check and only the job is refused, so one job is captured although
    // EndDoc returns false.
    capture.job = {F::JobRefused, {}, QStringLiteral("Printer is out of paper")};
    print(720, 720, QStringLiteral("x"));
    EXPECT_FALSE(pr.EndDoc());
    EXPECT_EQ(capture.jobs.size(), 1);
    EXPECT_EQ(
        pr.failureReason(),
        QStringLiteral("The printer \"Fake\" did not take the job.\nPrinter is out of paper"));
    // With the refusal taken away the same printer must succeed, and the reason kept from the
    // failed job must be gone.
    capture.job = {};
    print(720, 720, QStringLiteral("x"));
    EXPECT_TRUE(pr.EndDoc());
    EXPECT_EQ(pr.failureReason(), QString());
}
