// A save-all of 100 changed Razozodi as the program runs it: 90 note windows
// on the desktop and 10 in the note stack, each with a text of 1,400
// characters, all marked changed, saved by the quiet save-all into a data
// file on disk. Runs offscreen.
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
#include <benchmark/benchmark.h>

namespace
{

QList<NotePropsPtr> g_notes;

void setUpProgram(const QString& data)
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
        p->Data = QString(1400, QLatin1Char('x'));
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
BENCHMARK(BM_SaveAll100Changed)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    pf::MsgBox::setHandler(pf::MsgBox::defaultAnswer);
    QTemporaryDir data;
    setUpProgram(data.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
