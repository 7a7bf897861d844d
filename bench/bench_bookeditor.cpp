// How long the book editor takes to open a send book of 15,000 aliases, and
// how much memory it keeps once it is closed again; and how long a title of two
// million characters takes to fit into a title bar.
#include "core/modGlobals.h"
#include "netgui/frmBook.h"
#include "notedialogs/modTextFit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <malloc.h>
#include <string>

namespace
{

// Resident memory of this process, in kB.
long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void writeBook(const QString& path, int aliases)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    for (int i = 0; i < aliases; ++i)
        f.write("alias a" + QByteArray::number(i) + " 10.0.0." + QByteArray::number(i % 250) +
                "@8000 (Host " + QByteArray::number(i) + ")\r\n");
}

void BM_OpenSendBook(benchmark::State& state)
{
    QTemporaryDir dir;
    gSendBookPath = dir.filePath(QStringLiteral("host.txt"));
    writeBook(gSendBookPath, int(state.range(0)));
    malloc_trim(0);
    const long before = residentKb();
    long open = 0;
    for (auto _ : state) {
        frmBook* b = frmBook::instance();
        b->Initialize(false);
        open = residentKb();
        frmBook::unloadInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        malloc_trim(0); // what was freed goes back to the system
    }
    state.counters["open_MB"] = double(open - before) / 1024;
    state.counters["kept_MB"] = double(residentKb() - before) / 1024;
}
BENCHMARK(BM_OpenSendBook)->Arg(15000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FitHugeTitle(benchmark::State& state)
{
    QLabel measuring;
    const QString title(qsizetype(state.range(0)), QLatin1Char('m'));
    for (auto _ : state)
        benchmark::DoNotOptimize(modTextFit::ShortenString(
            &measuring, title, 2000, QStringLiteral("Liberation Sans"), 8.25f));
}
BENCHMARK(BM_FitHugeTitle)->Arg(20000)->Arg(2000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gScaleFactor = 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
