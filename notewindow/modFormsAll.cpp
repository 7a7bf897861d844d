#include "notewindow/modFormsAll.h"

#include "core/modFileIO.h"
#include "core/modGlobals.h"
#include "core/modTimers.h"
#include "mainwindow/frmStatus.h"
#include "notestack/frmNoteStack.h"
#include "notewindow/frmNote.h"
#include "platform/Clock.h"
#include "platform/Forms.h"
#include "platform/Program.h"
#include "platformgui/Form.h"

#include <QElapsedTimer>
#include <QLatin1String>
#include <QList>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>

namespace modForms
{

namespace
{

// A walk visits the windows loaded when it begins; QPointer notices the ones
// that close meanwhile.
QList<QPointer<QObject>> snapshot()
{
    QList<QPointer<QObject>> out;
    for (QObject* f : pf::Forms::loaded())
        out.append(f);
    return out;
}

bool stillLoaded(const QPointer<QObject>& f)
{
    return f && pf::Forms::isLoaded(f);
}

// An edit still open would otherwise be left out of the save.
void commitRunningEdit(QObject* form)
{
    if (auto* note = qobject_cast<frmNote*>(form); note && note->IsEditing)
        pf::Forms::callByName(note, "ThisFormLostFocus");
}

void commitStackEdit(frmNoteStack* stack)
{
    if (stack && !stack->isStackEmpty() && stack->isEditing(stack->selectedIndex()))
        stack->TextLostFocus();
}

void closeProgress(QPointer<frmStatus>& status)
{
    if (status) {
        status->hide();
        frmStatus::unloadInstance();
    }
}

// A progress window closed by other means than Cancel stops the walk as well,
// and so does the end of the program.
bool cancelled(const QPointer<frmStatus>& status)
{
    return !status || status->Cancelled || pf::Program::stopping();
}

// The progress window of a walk over every Jotling.
QPointer<frmStatus> openProgress(const QString& title, const QString& text, int count)
{
    QPointer<frmStatus> status = frmStatus::instance();
    status->setWindowTitle(title);
    status->Initialize(text, count);
    return status;
}

// Runs `step` on every Jotling window of `forms` that is still loaded, letting
// messages in before each; false, with the progress window closed, once the
// walk is cancelled.
template <class Step>
bool forEachJotling(const QList<QPointer<QObject>>& forms, QPointer<frmStatus>& status, Step step)
{
    for (const auto& f : forms) {
        pf::Clock::DoEvents();
        if (cancelled(status)) {
            closeProgress(status);
            return false;
        }
        if (stillLoaded(f) && IsJotlingWindow(f))
            step(f);
    }
    return true;
}

// A walk that writes no window still gives messages their turn, though not
// before every window: each turn would let every window paint once more.
class QuietPump
{
public:
    explicit QuietPump(bool firstTurnNow)
    {
        if (!firstTurnNow)
            m_last.start();
    }
    void operator()()
    {
        if (m_last.isValid() && m_last.elapsed() < kQuietPumpMs)
            return;
        pf::Clock::DoEvents();
        m_last.start();
    }

private:
    static constexpr int kQuietPumpMs = 20;
    QElapsedTimer m_last;
};

} // namespace

bool IsJotlingWindow(const QObject* form)
{
    return form && pf::Forms::formName(form) == QLatin1String("frmNote") &&
           pf::Forms::tag(form) == QLatin1String("1");
}

int CountJotlingWindows()
{
    int n = 0;
    for (QObject* f : pf::Forms::loaded())
        if (IsJotlingWindow(f))
            ++n;
    return n;
}

void SaveAllNotes()
{
    if (pf::Program::stopping())
        return;
    pf::Program::LongRun run;
    // One rewrite of the data file for the whole run, also when it is cancelled.
    modFileIO::SaveBatch batch;
    gSaveProgress = 0;
    const auto forms = snapshot();
    int desktop = 0;
    for (const auto& f : forms)
        if (IsJotlingWindow(f))
            ++desktop;
    frmNoteStack* stack = frmNoteStack::ifLoaded();
    const int stacked = stack ? stack->NumOfRazozodi() : 0;
    if (desktop == 0 && stacked == 0)
        return;

    QPointer<frmStatus> status =
        openProgress(QStringLiteral("Saving ... - Razozodi"), QStringLiteral("Saving jotlings ..."),
                     desktop + stacked);
    status->show();
    status->repaint();

    const bool whole = forEachJotling(forms, status, [&status](QObject* f) {
        commitRunningEdit(f);
        pf::Forms::callByName(f, "SaveThisNote");
        if (!status)
            return;
        status->proStatus->repaint();
        ++gSaveProgress;
        status->proStatus->setValue(gSaveProgress);
    });
    if (!whole)
        return;

    stack = frmNoteStack::ifLoaded();
    if (stack) {
        commitStackEdit(stack);
        stack->SaveThisStack(); // closes the progress window
    } else {
        closeProgress(status);
    }
}

VBBool SaveAllNotesQuiet(bool messagesFirst)
{
    // The end of the program saves everything itself, once its runs are unwound.
    if (pf::Program::stopping())
        return vbTrue;
    pf::Program::LongRun run;
    modFileIO::SaveBatch batch;
    gSaveProgress = 0;
    QuietPump pump(messagesFirst);
    for (const auto& f : snapshot()) {
        pump();
        if (pf::Program::stopping())
            return vbTrue;
        if (!stillLoaded(f) || !IsJotlingWindow(f))
            continue;
        commitRunningEdit(f);
        pf::Forms::callByName(f, "SaveThisNote");
    }
    if (frmNoteStack* stack = frmNoteStack::ifLoaded()) {
        commitStackEdit(stack);
        stack->SaveThisStackSys();
    }
    return vbTrue;
}

void TransferAllToNoteStack()
{
    const int desktop = CountJotlingWindows();
    if (desktop == 0 || pf::Program::stopping())
        return;
    pf::Program::LongRun run;
    modFileIO::SaveBatch batch;

    QPointer<frmStatus> status =
        openProgress(QStringLiteral("Transferring ... - Razozodi"),
                     QStringLiteral("Transferring all Razozodi to NoteStack ..."), desktop);
    status->proStatus->setMinimum(0);
    status->proStatus->setMaximum(desktop);
    status->show();
    status->repaint();

    int moved = 0;
    for (int pass = 0; pass < desktop; ++pass) {
        pf::Clock::DoEvents();
        const bool whole = forEachJotling(snapshot(), status, [&status, &moved](QObject* f) {
            ++moved;
            pf::Forms::callByName(f, "ToTheNoteStack");
            if (!status)
                return;
            status->proStatus->setValue(moved);
            status->repaint();
        });
        if (!whole)
            return;
    }
    closeProgress(status);
}

void CloseAllForms()
{
    modTimers::SetAutoSaveTimer(vbFalse);
    const auto forms = snapshot();
    QPointer<QObject> menu;
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        const QPointer<QObject>& f = *it;
        if (!stillLoaded(f))
            continue;
        if (pf::Forms::formName(f) == QLatin1String("frmMenu")) {
            menu = f;
            continue;
        }
        if (auto* w = qobject_cast<QWidget*>(f.data()))
            w->hide();
        pf::Forms::callByName(f, "Destroy");
        if (!f)
            continue;
        if (auto* form = qobject_cast<pf::Form*>(f.data())) {
            form->Unload();
        } else {
            pf::Forms::remove(f);
            f->deleteLater();
        }
    }
    if (auto* w = qobject_cast<QWidget*>(menu.data()))
        w->hide();
}

void ShowHiddenNotes()
{
    for (const auto& f : snapshot()) {
        if (!stillLoaded(f) || !IsJotlingWindow(f))
            continue;
        if (auto* w = qobject_cast<QWidget*>(f.data()); w && !w->isVisible())
            w->show();
    }
}

VBBool IsDialogOpen()
{
    static const QStringList ours = {QStringLiteral("frmNote"), QStringLiteral("frmNoteStack"),
                                     QStringLiteral("frmMenu"), QStringLiteral("frmSplash"),
                                     QStringLiteral("frmStatus")};
    // By name: the note factory asks for every Jotling it makes, and the notes
    // are most of the loaded forms.
    for (const QString& name : pf::Forms::loadedFormNames()) {
        if (ours.contains(name))
            continue;
        for (QObject* f : pf::Forms::loadedNamed(name)) {
            auto* w = qobject_cast<QWidget*>(f);
            if (w && w->isVisible())
                return vbTrue;
        }
    }
    return vbFalse;
}

} // namespace modForms
