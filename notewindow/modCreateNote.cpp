#include "notewindow/modCreateNote.h"

#include "core/modFileIO.h"
#include "core/modGlobals.h"
#include "notestack/frmNoteStack.h"
#include "notewindow/frmNote.h"
#include "notewindow/modForms.h"
#include "notewindow/modFormsAll.h"
#include "notewindow/modFormsStack.h"
#include "platform/Clock.h"
#include "platform/Forms.h"
#include "platform/MsgBox.h"
#include "platform/Timers.h"
#include "platform/Twips.h"
#include "platformgui/WindowSystem.h"
#include "platformgui/X11.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QThread>

namespace modCreateNote
{

namespace
{

constexpr qint32 kMaxNotes = 100;

// Numbers a new, loaded or received Jotling and marks it changed; a moved one
// keeps its number and date.
void numberAndMark(clsNoteProps& p, qint16 mode)
{
    if (mode == NewNote || mode == LoadedNote) {
        ++gNoteCount;
        p.Tag = gNoteCount;
    }
    if (mode == NewNote)
        p.DateCreated = pf::Clock::shortDate(pf::Clock::today());
    p.SaveTag = 1;
}

// A moved Jotling's record is written on the side it reaches at once: its old
// one is already gone. It stays marked, so the next save-all writes it as it
// always did.
void writeMoved(const NotePropsPtr& props, qint16 mode)
{
    if (mode == MovedNote)
        modFileIO::SaveNoteRecord(*props, true);
}

QSizeF screenTwips()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return {};
    const QRect g = s->geometry();
    return {pf::Twips::fromPx(g.width()), pf::Twips::fromPx(g.height())};
}

void placeWindow(frmNote* frm, const clsNoteProps& p)
{
    const QSizeF screen = screenTwips();
    const double H = screen.height();
    const double W = screen.width();
    if (p.FrmTop > 0 && p.FrmTop < H - p.FrmHeight && p.FrmLeft > 0 && p.FrmLeft < W - p.FrmWidth) {
        frm->Move(p.FrmLeft, p.FrmTop, p.FrmWidth, p.FrmHeight);
    } else {
        frm->setHeight(p.FrmHeight);
        frm->setWidth(p.FrmWidth);
        pf::WindowSystem::placeUnplaced(frm);
    }
}

// The spare note window: loaded, its X window made and its controls
// polished, but not on the list of loaded forms until it is taken.
constexpr int kSpareDelayMs = 200;
bool gKeepSpare = false;
int gSpareTimer = 0;
QPointer<frmNote> gSpare;
float gSpareScale = 0;

void makeSpare()
{
    if (gSpare || !gKeepSpare)
        return;
    gSpare = new frmNote(pf::Form::Listing::Later);
    gSpareScale = gScaleFactor;
    gSpare->winId();
    gSpare->ensurePolished();
}

void scheduleSpare()
{
    if (!gKeepSpare || gSpare || gSpareTimer)
        return;
    gSpareTimer = pf::SetTimer(nullptr, 0, kSpareDelayMs, [](int id) {
        // Start-up runs before the main loop does: its steps keep their time.
        if (QThread::currentThread()->loopLevel() == 0)
            return;
        pf::KillTimer(nullptr, id);
        gSpareTimer = 0;
        makeSpare();
    });
}

// A new note window: the spare when there is one made for today's scale.
frmNote* noteWindow()
{
    frmNote* frm = nullptr;
    if (gSpare && gSpareScale == gScaleFactor) {
        frm = gSpare;
        frm->join();
    } else {
        delete gSpare.data();
    }
    gSpare.clear();
    scheduleSpare();
    return frm ? frm : new frmNote();
}

} // namespace

void KeepSpareWindow(bool keep)
{
    gKeepSpare = keep;
    if (keep) {
        scheduleSpare();
        return;
    }
    if (gSpareTimer)
        pf::KillTimer(nullptr, gSpareTimer);
    gSpareTimer = 0;
    if (gSpare)
        gSpare->deleteLater();
    gSpare.clear();
}

bool CreateNote(const NotePropsPtr& props, VBBool toStack, qint16 mode)
{
    if (!props || mode < NewNote || mode > LoadedNote)
        return false;
    if (mode != MovedNote && gNoteCount > kMaxNotes - 1) {
        // Received Jotlings keep coming while the box is open: one box says it.
        // The data-file reader tells all it could not load in one box.
        if (gReadingData == vbFalse)
            pf::MsgBox::showAlone("limit",
                                  QStringLiteral("You cannot have more than 100 Razozodi.\n"
                                                 "Jotling not created."),
                                  pf::MsgBox::OKOnly | pf::MsgBox::Critical,
                                  QStringLiteral("error"));
        return false;
    }
    clsNoteProps& p = *props;

    if (toStack) {
        p.NoteStackOn = vbTrue;
        numberAndMark(p, mode);
        frmNoteStack* stack = frmNoteStack::instance();
        const int index = stack->AddANote(props);
        modForms::ApplyStackProps(props, index);
        modForms::ApplyStackState(props, index);
        writeMoved(props, mode);
        return true;
    }

    QPointer<frmNote> frm = noteWindow(); // loading lays it out; it stays hidden
    p.NoteStackOn = vbFalse;
    numberAndMark(p, mode);
    frm->InitiateNote(props);
    if (p.ToolBarOn == vbFalse)
        frm->RemoveToolBar();
    placeWindow(frm, p);
    modForms::ApplyNoteProps(p, frm);
    modForms::ApplyNoteState(p, frm);
    if (!frm) // closed inside a message box of the steps above
        return true;
    pf::Forms::setTag(frm, QStringLiteral("1"));
    writeMoved(props, mode);

    // Shown when that dialog unloads (ShowHiddenNotes).
    if (modForms::IsDialogOpen())
        return true;
    frm->show();
    if (mode == NewNote && gProgramOptions && gProgramOptions->titleBarOnValue() != vbFalse)
        frm->SetFocusToTitleBar();
    return true;
}

void ShowNow()
{
    pf::X11::flush();
}

} // namespace modCreateNote
