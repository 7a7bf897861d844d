// How long the data file takes to save and to read back, for the start-up with
// the most Jotlings a run can make (100) and texts of a realistic size.
#include "core/WindowCalls.h"
#include "core/clsNoteProps.h"
#include "core/modFileIO.h"
#include "core/modGlobals.h"
#include "core/modStreams.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

NotePropsPtr note(int tag, int textChars)
{
    auto p = newNoteProps();
    p->Tag = tag;
    p->TitleBarTitle = QStringLiteral("Jotling %1").arg(tag);
    p->DateCreated = QStringLiteral("18/12/2026");
    p->FontName = QStringLiteral("Liberation Sans");
    p->FontSize = 10;
    p->FrmWidth = 2160;
    p->FrmHeight = 1440;
    p->Data = QString(textChars, QLatin1Char('x'));
    return p;
}

void resetImage(const QString& dir)
{
    gDatPath = dir + QStringLiteral("/razozodi.dat");
    gBakPath = dir + QStringLiteral("/razozodi.bak");
    gDataImage.clear();
    gDataLength = 0;
    gDataNoteCount = 0;
    gReadingData = vbFalse;
    gDataFileBusy = vbFalse;
}

// The quiet save after start-up: every Jotling written once, each save
// rewriting the whole file.
void BM_SaveAll(benchmark::State& state)
{
    QTemporaryDir dir;
    const int count = int(state.range(0));
    QList<NotePropsPtr> notes;
    for (int i = 1; i <= count; ++i)
        notes.append(note(i, 2000));
    for (auto _ : state) {
        resetImage(dir.path());
        for (const auto& n : notes)
            benchmark::DoNotOptimize(modFileIO::SaveNoteRecord(n, true));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SaveAll)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_RecordRoundTrip(benchmark::State& state)
{
    const auto p = note(1, int(state.range(0)));
    QByteArray buf;
    for (auto _ : state) {
        qint32 len = 0;
        modStreams::WriteNoteRecord(*p, buf, len);
        benchmark::DoNotOptimize(modStreams::ReadNoteRecord(buf, 1, len));
    }
    state.SetBytesProcessed(state.iterations() * buf.size());
}
BENCHMARK(BM_RecordRoundTrip)->Arg(100)->Arg(10000)->Arg(100000);

// A save-all of 100 big notes in one batch over an image that holds them all,
// as a save-all runs it: its cost should follow the file's size, not the
// square of it.
void BM_SaveAllBigBatch(benchmark::State& state)
{
    QTemporaryDir dir;
    QList<NotePropsPtr> notes;
    for (int i = 1; i <= 100; ++i)
        notes.append(note(i, int(state.range(0))));
    resetImage(dir.path());
    for (const auto& n : notes)
        modFileIO::SaveNoteRecord(n, true);
    for (auto _ : state) {
        modFileIO::SaveBatch batch;
        for (const auto& n : notes)
            benchmark::DoNotOptimize(modFileIO::SaveNoteRecord(n, true));
    }
}
BENCHMARK(BM_SaveAllBigBatch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

qint32 g_made = 0;
bool madeByFactory(const NotePropsPtr& props, VBBool, qint16)
{
    props->Tag = ++g_made;
    return true;
}

// The start-up read of 100 big notes: the file read, every record made into
// a Jotling (by a factory that only numbers it) and put into the image.
void BM_LoadBig(benchmark::State& state)
{
    QTemporaryDir dir;
    resetImage(dir.path());
    {
        modFileIO::SaveBatch batch;
        for (int i = 1; i <= 100; ++i)
            modFileIO::SaveNoteRecord(note(i, int(state.range(0))), true);
    }
    windowCalls::set({&madeByFactory, nullptr, nullptr});
    modFileIO::setLoadPause(0);
    const QByteArray file = gDataImage.left(gDataLength);
    for (auto _ : state) {
        state.PauseTiming();
        QFile f(gDatPath);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(file);
        f.close();
        g_made = 0;
        state.ResumeTiming();
        modFileIO::ReadDataFile();
    }
    windowCalls::set({});
}
BENCHMARK(BM_LoadBig)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
