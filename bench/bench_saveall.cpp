// A save-all of 100 changed Razozodi as the program runs it: 90 note windows
// on the desktop and 10 in the note stack, each with a text of 1,400
// characters (with --big: 100,000 characters in lines of about 60), all marked
// changed, saved by the quiet save-all into a data file on disk. Runs
// offscreen. Goal for --big: within 100 ms.
#include "core/modCopyObject.h"
#include "core/modFileIO.h"
#include "core/modGlobals.h"
#include "core/modInitOptions.h"
#include "notestack/frmNoteStack.h"
#include "notewindow/frmNote.h"
#include "notewindow/modCreateNote.h"
#include "notewindow/modFormsAll.h"
#include "platform/Forms.h"
#include "platform/MsgBox.h"
#include "platform/Timers.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>

namespace
{

QList<NotePropsPtr> g_notes;

// 100,000 characters in lines of about 60, CR LF between them, as typed.
QString bigText(int i)
{
    const QStringList words =
        (QStringLiteral("Note %1. ").arg(i) +
         QStringLiteral("The quick brown fox jumps over the lazy dog. ").repeated(3))
            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString text, line;
    for (int k = 0; text.size() < 100000; ++k) {
        const QString& w = words.at(k % words.size());
        if (!line.isEmpty() && line.size() + 1 + w.size() > 60) {
            text += line + QStringLiteral("\r\n");
            line = w;
        } else {
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + w;
        }
    }
    return text.left(100000);
}

void setUpProgram(const QString& data, bool big)
{
    pf::Timers::setPaused(true);
    pf::Twips::setPerPixel(15);
    gScaleFactor = 1.25f;
    gImagesPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../images");
    setDataPaths(data);
    modInit::SetProgramDefaults();
    modInit::LoadProgramOptions();
    modInit::SetNoteDefaults();
    modInit::SetNewNoteProps();
    frmNoteStack::instance()->Initialize();
    for (int i = 0; i < 100; ++i) {
        auto p = newNoteProps();
        modCopyObject::CopyNote(*gNewNoteProps, *p);
        p->TitleBarTitle = QStringLiteral("Jotling %1").arg(i + 1);
        p->Data = big ? bigText(i) : QString(1400, QLatin1Char('x'));
        modCreateNote::CreateNote(p, i >= 90 ? vbTrue : vbFalse, modCreateNote::NewNote);
        g_notes.append(p);
    }
    QCoreApplication::processEvents();
    modForms::SaveAllNotesQuiet();
}

void BM_SaveAll100Changed(benchmark::State& state)
{
    const int before = modFileIO::WriteCount();
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& p : g_notes)
            p->SaveTag = 1;
        state.ResumeTiming();
        modForms::SaveAllNotesQuiet();
    }
    for (const auto& p : g_notes)
        if (p->SaveTag != 0)
            state.SkipWithError("a Jotling was left unsaved");
    state.counters["writes_per_save"] =
        double(modFileIO::WriteCount() - before) / double(state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pf::MsgBox::setHandler(pf::MsgBox::defaultAnswer);
    // --big is ours; the rest is Google Benchmark's.
    bool big = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--big") {
            big = true;
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    }
    QTemporaryDir data;
    setUpProgram(data.path(), big);
    benchmark::RegisterBenchmark(big ? "BM_SaveAll100ChangedBig" : "BM_SaveAll100Changed",
                                 BM_SaveAll100Changed)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
