// A save-all, a move and a transfer run each replace the data file once, and
// the file they leave holds every Jotling that exists.
#include "jotling_env.h"

#include "fakeforms.h"

#include "core/modFileIO.h"
#include "core/modGlobals.h"
#include "core/modStreams.h"
#include "mainwindow/frmStatus.h"
#include "notestack/frmNoteStack.h"
#include "notewindow/frmNote.h"
#include "notewindow/modCreateNote.h"
#include "notewindow/modFormsAll.h"
#include "platform/Forms.h"

#include <QFile>
#include <QMap>
#include <QtEndian>
#include <functional>

namespace
{

// Exercises the save paths end to end: Jotlings are built through the creation factory, an action
// is run between two readings of modFileIO::WriteCount(), and the data file is then parsed from
// disk by its own directory. The list `notes` links these steps; after a move it has to go through
// refreshNotes(), because the number may now belong to another props object. The file, gDataImage,
// gDataLength and gDataNoteCount describe one state, so a test that rewinds or resets must handle
// them together.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

qint32 longAt(const QByteArray& b, qint64 at)
{
    return qFromLittleEndian<qint32>(b.constData() + at);
}

// The records of the file by number.
QMap<qint32, NotePropsPtr> records(const QByteArray& file)
{
    QMap<qint32, NotePropsPtr> out;
    if (file.size() < 8)
        return out;
    // The count stands at offset 4 and 12-byte entries follow from offset 8, so entry 2 starts at
    // 32. Each entry gives the number and the two values ReadNoteRecord needs to find the record.
    for (qint32 i = 0; i < longAt(file, 4); ++i) {
        const qint64 e = 8 + 12 * qint64(i);
        out.insert(longAt(file, e),
                   modStreams::ReadNoteRecord(file, longAt(file, e + 4), longAt(file, e + 8)));
    }
    return out;
}

QList<frmNote*> desktopWindows()
{
    QList<frmNote*> out;
    // The cast is a second filter: a form of another class that IsJotlingWindow accepts gives null
    // here and is left out.
    for (QObject* f : pf::Forms::loaded())
        if (modForms::IsJotlingWindow(f))
            if (auto* w = qobject_cast<frmNote*>(f))
                out.append(w);
    return out;
}

frmNote* windowOf(const NotePropsPtr& p)
{
    // Compares pointers, not numbers, so a window that holds a copy of the props does not match
    // and the result is null.
    for (frmNote* w : desktopWindows())
        if (w->GetThisNoteProps() == p)
            return w;
    return nullptr;
}

} // namespace

class OneWrite : public JotlingEnv
{
public:
    NotePropsPtr make(bool stacked, const QString& text)
    {
        auto p = newProps();
        p->Data = text;
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and this method
        // has to return one.
        EXPECT_TRUE(
            modCreateNote::CreateNote(p, stacked ? vbTrue : vbFalse, modCreateNote::NewNote));
        notes.append(p);
        return p;
    }
    // Three on the desktop, two in the stack, all written.
    void fiveSaved()
    {
        for (int i = 0; i < 5; ++i)
            make(i >= 3, QStringLiteral("note %1").arg(i));
        ASSERT_EQ(modForms::SaveAllNotesQuiet(), vbTrue);
    }
    // Every Jotling that exists has its record in the file, as it stands.
    void expectFileHoldsEveryJotling()
    {
        const auto stored = records(readAll(gDatPath));
        QList<qint32> tags;
        for (const auto& p : notes)
            tags.append(p->Tag);
        // QMap gives its keys in ascending order, so `notes` must be in ascending order of Tag.
        // Comparing whole lists catches a surplus record as well as a lost one.
        EXPECT_EQ(stored.keys(), tags);
        for (const auto& p : notes) {
            SCOPED_TRACE(p->Tag);
            // Must stop here: indexing the const map with an absent number gives a null pointer,
            // which the next lines would dereference.
            ASSERT_TRUE(stored.contains(p->Tag));
            EXPECT_EQ(stored[p->Tag]->Data, p->Data);
            EXPECT_EQ(stored[p->Tag]->NoteStackOn, p->NoteStackOn);
        }
    }
    // The Jotling that now holds the number (a move to the desktop makes a copy).
    NotePropsPtr current(qint32 tag)
    {
        for (frmNote* w : desktopWindows())
            if (w->GetThisNoteProps()->Tag == tag)
                return w->GetThisNoteProps();
        frmNoteStack* st = frmNoteStack::instance();
        const int i = st->indexOfTag(tag);
        return i >= 0 ? st->notePropsAt(i) : nullptr;
    }
    void refreshNotes()
    {
        // A number found neither on the desktop nor in the stack leaves a null entry, so callers
        // check before they use it.
        for (auto& p : notes)
            p = current(p->Tag);
    }

    QList<NotePropsPtr> notes;
};

TEST_F(OneWrite, SaveAllWritesOnceTheBytesTheSingleSavesWouldLeave)
{
    fiveSaved();
    notes[0]->Data = QStringLiteral("edited first");
    notes[2]->Data = QStringLiteral("edited third");
    notes[4]->Data = QStringLiteral("edited in the stack");
    for (int i : {0, 2, 4})
        notes[i]->SaveTag = 1;
    // Taken before any save, so the bulk save and the single saves of both passes all start from
    // the same image.
    const QByteArray image = gDataImage;
    const qint32 length = gDataLength, count = gDataNoteCount;

    for (const bool withWindow : {true, false}) {
        SCOPED_TRACE(withWindow);
        gDataImage = image;
        gDataLength = length;
        gDataNoteCount = count;
        // The saves of the previous pass cleared these marks, and without them the bulk save would
        // have nothing to write.
        for (int i : {0, 2, 4})
            notes[i]->SaveTag = 1;
        const int writes = modFileIO::WriteCount();
        if (withWindow)
            modForms::SaveAllNotes();
        else
            modForms::SaveAllNotesQuiet();
        EXPECT_EQ(modFileIO::WriteCount() - writes, 1);
        for (const auto& p : notes)
            EXPECT_EQ(p->SaveTag, 0);
        const QByteArray once = readAll(gDatPath);

        // The same Jotlings saved one by one, in the walk's order.
        gDataImage = image;
        gDataLength = length;
        gDataNoteCount = count;
        // The single saves go to a second file, so the one left by the bulk save stays in place
        // under the normal path.
        const QString saved = gDatPath;
        gDatPath = dir.filePath(QStringLiteral("one-by-one.dat"));
        for (int i : {0, 2, 4})
            ASSERT_TRUE(modFileIO::SaveNoteRecord(notes[i], true));
        EXPECT_EQ(once.toHex(), readAll(gDatPath).toHex());
        gDatPath = saved;
    }

    // One Jotling's own save stays one write of its own.
    notes[1]->Data = QStringLiteral("saved alone");
    notes[1]->SaveTag = 1;
    const int writes = modFileIO::WriteCount();
    windowOf(notes[1])->SaveThisNote();
    EXPECT_EQ(modFileIO::WriteCount() - writes, 1);
    EXPECT_EQ(records(readAll(gDatPath)).value(notes[1]->Tag)->Data, notes[1]->Data);
}

TEST_F(OneWrite, CancelKeepsWhatWasSavedBeforeIt)
{
    const auto a = make(false, QStringLiteral("a"));
    {
        // Created between a and b, so the walk reaches it after a is saved and before b. Its
        // handler needs a loaded status window, which is why SaveAllNotes() runs below and not the
        // quiet form.
        auto* f =
            new FakeForm(QStringLiteral("frmNote"), QStringLiteral("cancel"), QStringLiteral("1"));
        f->show();
        f->onSave = [](FakeForm*) { frmStatus::ifLoaded()->cmdCancel_Click(); };
    }
    const auto b = make(false, QStringLiteral("b"));
    const auto stacked = make(true, QStringLiteral("s"));
    const int writes = modFileIO::WriteCount();
    modForms::SaveAllNotes();
    EXPECT_EQ(modFileIO::WriteCount() - writes, 1);
    EXPECT_EQ(a->SaveTag, 0);
    EXPECT_EQ(b->SaveTag, 1);
    EXPECT_EQ(stacked->SaveTag, 1);
    EXPECT_EQ(records(readAll(gDatPath)).keys(), QList<qint32>{a->Tag});
}

TEST_F(OneWrite, EveryMoveWritesTheMovedRecordInOneRewrite)
{
    struct Move {
        const char* name;
        std::function<void(OneWrite&)> run;
        int moved; // Jotlings that change sides
    };
    // fiveSaved() puts notes 0 to 2 on the desktop and 3 and 4 in the stack, so the transfers move
    // 3 and 2.
    const Move moves[] = {
        {"To NoteStack", [](OneWrite& t) { windowOf(t.notes[0])->mnuNoteStack0_Click(); }, 1},
        {"X button", [](OneWrite& t) { windowOf(t.notes[1])->imgExit_Click(); }, 1},
        {"stack to desktop",
         [](OneWrite& t) {
             frmNoteStack* st = frmNoteStack::instance();
             st->NoteToDesktop(st->indexOfTag(t.notes[3]->Tag));
         },
         1},
        {"All to NoteStack", [](OneWrite&) { modForms::TransferAllToNoteStack(); }, 3},
        {"All to Desktop", [](OneWrite&) { frmNoteStack::instance()->TransferAllToDesktop(); }, 2},
        {"stacked alarm due",
         [](OneWrite& t) {
             // The date lies in the past, so AlarmCont finds the alarm due and the Jotling leaves
             // the stack.
             auto& p = *t.notes[4];
             p.AlarmOn = vbTrue;
             p.AlarmDateYear = 2001;
             p.AlarmDateMonth = 1;
             p.AlarmDateDay = 1;
             frmNoteStack::instance()->AlarmCont(p.Tag);
         },
         1},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        // Windows, list, image and file are all reset, since a record left in one of them could
        // turn up in the next move's file.
        unloadEverything();
        frmNoteStack::instance();
        notes.clear();
        gDataImage.clear();
        gDataLength = 0;
        gDataNoteCount = 0;
        QFile::remove(gDatPath);
        fiveSaved();
        QList<VBBool> sides;
        for (const auto& p : notes)
            sides.append(p->NoteStackOn);

        const int writes = modFileIO::WriteCount();
        m.run(*this);
        // Pending window deletions run before the count is read, so a write made during them would
        // be counted too.
        flushDeletes();
        EXPECT_EQ(modFileIO::WriteCount() - writes, 1);
        refreshNotes();
        int moved = 0;
        for (int i = 0; i < notes.size(); ++i) {
            ASSERT_TRUE(notes[i]) << "lost Jotling " << i;
            moved += notes[i]->NoteStackOn != sides[i];
        }
        EXPECT_EQ(moved, m.moved);
        expectFileHoldsEveryJotling();
    }
}
