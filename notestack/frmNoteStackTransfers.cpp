// Jotlings leaving the note stack's keeping: their data-file records written
// and deleted, the save-all runs, and the moves to the desktop.
#include "notestack/frmNoteStack.h"

#include "core/modCopyObject.h"
#include "core/modFileIO.h"
#include "core/modGlobals.h"
#include "mainwindow/frmStatus.h"
#include "notestack/StackTabStrip.h"
#include "notewindow/modCreateNote.h"
#include "platform/Clock.h"
#include "platform/Program.h"
#include "platformgui/WindowSystem.h"

#include <QPointer>
#include <QProgressBar>

namespace
{

frmNoteStack::RecordWriter& writerSlot()
{
    static frmNoteStack::RecordWriter w;
    return w;
}

bool defaultWriter(const NotePropsPtr& props, bool keep)
{
    return modFileIO::SaveNoteRecord(props, keep);
}

} // namespace

// ---------------------------------------------------------------------------
// The record writer

void frmNoteStack::setRecordWriter(RecordWriter writer)
{
    writerSlot() = std::move(writer);
}

bool frmNoteStack::writeRecord(const NotePropsPtr& props, bool keep)
{
    if (!props)
        return false;
    return writerSlot() ? writerSlot()(props, keep) : defaultWriter(props, keep);
}

// ---------------------------------------------------------------------------
// Moving to the desktop

void frmNoteStack::NoteToDesktop(int index)
{
    if (index == -1)
        index = selectedIndex();
    if (!holds(index))
        return;
    if (NoteEditing[index])
        commitText(index);
    auto copy = newNoteProps();
    modCopyObject::CopyNote(*NoteProps[index], *copy);
    // Taken out here and written there in one rewrite of the data file.
    modFileIO::SaveBatch move;
    DeleteThisNote(index);
    modCreateNote::CreateNote(copy, vbFalse, modCreateNote::MovedNote);
}

void frmNoteStack::TransferAllToDesktop()
{
    if (StackEmpty || pf::Program::stopping())
        return;
    pf::Program::LongRun run;
    modFileIO::SaveBatch batch; // one rewrite of the data file for the run
    const int n = tabNotes->count();
    QPointer<frmStatus> status = frmStatus::instance();
    status->setWindowTitle(QStringLiteral("Transferring ... - Razozodi"));
    status->Initialize(QStringLiteral("Transferring jotlings to desktop ..."), n);
    // Each new note window maps on top of the others; the progress window has
    // to stay above them, on-top Jotlings included, until the run ends.
    pf::WindowSystem::setOnTop(status, true);
    status->show();
    status->repaint();
    if (status->proStatus) {
        status->proStatus->setMinimum(0);
        status->proStatus->setMaximum(n);
    }
    QPointer<frmNoteStack> self(this);
    for (int i = 0; i < n; ++i) {
        pf::Clock::DoEvents();
        // Closing the progress window by other means stops the run as Cancel
        // does; so does the end of the program.
        if (!self || !status || status->Cancelled != vbFalse || StackEmpty ||
            pf::Program::stopping())
            break;
        if (status->proStatus) {
            status->proStatus->setValue(i + 1);
            status->proStatus->repaint();
        }
        NoteToDesktop(-1);
        if (status)
            status->raise();
    }
    if (status) {
        status->hide();
        frmStatus::unloadInstance();
    }
}

// ---------------------------------------------------------------------------
// Saving

void frmNoteStack::SaveThisStack()
{
    commitOpenEdits();
    frmStatus* status = frmStatus::ifLoaded();
    if (!StackEmpty && !pf::Program::stopping()) {
        pf::Program::LongRun run;
        // Work on the Jotlings as they stand now; the writer's wait can run an
        // alarm that moves one out, and its record must then stay deleted.
        const QVector<NotePropsPtr> notes = NoteProps.mid(0, tabNotes->count());
        for (int i = 0; i < notes.size(); ++i) {
            // The progress window paints and its Cancel is seen only while
            // messages get through.
            pf::Clock::DoEvents();
            status = frmStatus::ifLoaded();
            if ((status && status->Cancelled != vbFalse) || pf::Program::stopping())
                break;
            if (status && status->proStatus) {
                status->proStatus->setValue(int(gSaveProgress + i));
                status->proStatus->repaint();
            }
            saveOne(notes[i]);
        }
    }
    frmStatus::unloadInstance();
}

void frmNoteStack::SaveThisStackSys()
{
    commitOpenEdits();
    if (StackEmpty)
        return;
    const QVector<NotePropsPtr> notes = NoteProps.mid(0, tabNotes->count());
    for (const NotePropsPtr& p : notes)
        saveOne(p);
}

void frmNoteStack::saveOne(const NotePropsPtr& p)
{
    if (!p || p->SaveTag != 1 || !NoteProps.contains(p) || StackEmpty)
        return;
    // A Jotling whose record could not be written stays marked for the next save.
    if (writeRecord(p, true))
        p->SaveTag = 0;
}
