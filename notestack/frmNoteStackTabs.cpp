// The note stack's tabs and the Jotlings behind them: the control sets, adding,
// removing and selecting a Jotling, and locking the selected one.
#include "notestack/frmNoteStack.h"

#include "core/modGlobals.h"
#include "notestack/StackTabStrip.h"
#include "notestack/frmNoteStackControls.h"
#include "notewindow/modFormsStack.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>

using stackControls::editorText;
using stackControls::makeFrame;
using stackControls::makePicture;
using stackControls::makeTextLabel;

// ---------------------------------------------------------------------------
// Control sets

void frmNoteStack::LoadNoteControls()
{
    // The new set goes at index NoteCount, so the five control arrays must have exactly NoteCount
    // entries here. The count rises only after InitNoteControls has finished with the set.
    const int i = NoteCount;
    // A new element takes its properties from element 0 and starts hidden.
    fraText.append(makeFrame(this));
    fraDisplay.append(makeFrame(this));
    lblDisplay.append(makeTextLabel(fraDisplay[i]));
    imgDisplay.append(makePicture(fraDisplay[i]));
    txtText.append(new QPlainTextEdit(fraText[i]));
    fraText[i]->setPalette(fraText[0]->palette());
    fraText[i]->setAutoFillBackground(true);
    fraDisplay[i]->setPalette(fraDisplay[0]->palette());
    fraDisplay[i]->setAutoFillBackground(true);
    lblDisplay[i]->setFont(lblDisplay[0]->font());
    lblDisplay[i]->setPalette(lblDisplay[0]->palette());
    txtText[i]->setFont(txtText[0]->font());
    txtText[i]->setPalette(txtText[0]->palette());
    place(fraDisplay[i], m_geo.value(fraDisplay[0]));
    place(fraText[i], m_geo.value(fraText[0]));
    place(txtText[i], m_geo.value(txtText[0]));
    place(lblDisplay[i], m_geo.value(lblDisplay[0]));
    place(imgDisplay[i], m_geo.value(imgDisplay[0]));
    prepareSetWidgets(i);
    InitNoteControls(i);
    ++NoteCount;
}

// Lays out, stacks and hides set i and clears its flags. AddANote has to resize the flag arrays
// before this runs, or the writes at the end would fall outside them.
void frmNoteStack::InitNoteControls(int i)
{
    const float s = gScaleFactor;
    // Each raise puts a widget above its siblings, so the order of calls is the stacking order:
    // the tab strip lowest, the label over the picture, and the toolbar, title bar and resize grip
    // over the frames.
    tabNotes->lower();
    fraText[i]->raise();
    txtText[i]->raise();
    fraDisplay[i]->raise();
    imgDisplay[i]->raise();
    lblDisplay[i]->raise();
    hideSet(i);
    const QRectF d = m_geo.value(fraDisplay[i]);
    place(fraText[i], d);
    const QRectF t = m_geo.value(fraText[i]);
    place(txtText[i], {10 * s, 20 * s, t.width() - 20 * s, t.height() - 40 * s});
    // These two carry the scale factor twice, as every later layout does.
    const QRectF inner(10 * s, 20 * s, d.width() - 20 * s * s, d.height() - 40 * s * s);
    // With s = 2 the inner width is d.width() - 80, whereas the edit box above loses only 40.
    place(imgDisplay[i], inner);
    place(lblDisplay[i], inner);
    fraDisplay[i]->raise();
    fraText[i]->raise();
    fraToolBar->raise();
    fraTitleBar->raise();
    imgResize->raise();
    // Entry i may still carry flags of a Jotling removed earlier, because RemoveNoteAt keeps one
    // entry past the end.
    MenuShown[i] = false;
    NoteLocked[i] = false;
    NoteEditing[i] = false;
}

// Hides the widgets only; the lock, edit and menu flags stay as they are.
void frmNoteStack::hideSet(int i)
{
    fraDisplay[i]->hide();
    lblDisplay[i]->hide();
    imgDisplay[i]->hide();
    fraText[i]->hide();
    txtText[i]->hide();
}

// Later sets move down one index, so RemoveNoteAt empties the last set and destroys that one.
void frmNoteStack::destroySet(int i)
{
    // Out of the arrays first, so a focus change while they go finds nothing.
    QWidget* parts[] = {txtText.takeAt(i), imgDisplay.takeAt(i), lblDisplay.takeAt(i),
                        fraText.takeAt(i), fraDisplay.takeAt(i)};
    // m_geo is keyed by widget pointer, so the entries must go before the pointers become stale.
    for (QWidget* w : parts) {
        w->removeEventFilter(this);
        m_geo.remove(w);
    }
    // The children stand before their frames in parts. A deleted Qt parent deletes its children
    // too, so the reverse order would delete them twice.
    for (QWidget* w : parts)
        delete w;
}

// ---------------------------------------------------------------------------
// The model

int frmNoteStack::selectedIndex() const
{
    // Tab positions count from 1 and the arrays from 0: position 3 is index 2.
    return tabNotes->selectedPosition() - 1;
}

NotePropsPtr frmNoteStack::notePropsAt(int index) const
{
    // The range tested is that of NoteProps, which has a spare entry, so a non-null result does
    // not prove that a Jotling is there; holds() does.
    return index >= 0 && index < NoteProps.size() ? NoteProps[index] : nullptr;
}

int frmNoteStack::indexOfTag(qint32 tag) const
{
    // An empty stack still has a placeholder object in entry 0, whose Tag must not match.
    if (StackEmpty)
        return -1;
    for (int i = 0; i < NoteCount; ++i)
        if (NoteProps[i] && NoteProps[i]->Tag == tag)
            return i;
    return -1;
}

static bool flagAt(const QVector<bool>& v, int i)
{
    // An index outside the array, such as -1 for no selection, reads as false.
    return i >= 0 && i < v.size() && v[i];
}
bool frmNoteStack::isEditing(int index) const
{
    return flagAt(NoteEditing, index);
}
bool frmNoteStack::isLocked(int index) const
{
    return flagAt(NoteLocked, index);
}
bool frmNoteStack::isAlarmActive(int index) const
{
    return flagAt(AlarmActive, index);
}
bool frmNoteStack::isMenuShown(int index) const
{
    return flagAt(MenuShown, index);
}

bool frmNoteStack::holds(int index) const
{
    // NoteCount stays at 1 when the last Jotling goes, since control set 0 is kept, so StackEmpty
    // has to be tested as well.
    return !StackEmpty && index >= 0 && index < NoteCount;
}

qint16 frmNoteStack::NumOfRazozodi() const
{
    // The placeholder tab is counted, so an empty stack also gives 1.
    return qint16(tabNotes->count());
}

int frmNoteStack::AddANote(const NotePropsPtr& props)
{
    // 1. One spare entry beyond the Jotlings.
    const int upper = NoteCount + 1;
    // With NoteCount = 2 the arrays get 4 entries: 0 and 1 in use, 2 for the new Jotling and 3
    // spare.
    NoteProps.resize(upper + 1);
    NoteProps[NoteCount] = newNoteProps();
    NoteEditing.resize(upper + 1);
    MenuShown.resize(upper + 1);
    NoteLocked.resize(upper + 1);
    AlarmActive.resize(upper + 1);

    if (StackEmpty) {
        // 2. The placeholder tab and control set 0.
        NoteProps[0] = props;
        fraEmpty->hide();
        fraDisplay[0]->show();
        lblDisplay[0]->show();
        imgDisplay[0]->show();
        fraText[0]->hide();
        txtText[0]->hide();
        fraTitleBar->show();
        StackEmpty = false;
        // An untitled Jotling goes by its tag number, so Tag 7 is shown as "7".
        if (props->TitleBarTitle.isEmpty()) {
            props->TempTitle = QString::number(props->Tag);
            lblTitle->setText(props->TempTitle);
            tabNotes->setToolTip(1, props->TempTitle);
        } else {
            lblTitle->setText(props->TitleBarTitle);
            tabNotes->setToolTip(1, props->TitleBarTitle);
        }
    } else {
        // 3.
        NoteProps[NoteCount] = props;
        tabNotes->addTab();
        LoadNoteControls();
    }
    // Both branches end with the new Jotling last: index 0 on the reused set, otherwise the index
    // LoadNoteControls has just filled. Its tab position is therefore count().
    const int index = NoteCount - 1;
    selectTab(tabNotes->count());
    showSelected();
    return index;
}

void frmNoteStack::DeleteThisNote(int index)
{
    // Here -1 means the selected Jotling. The second lookup below can also give -1, but that one
    // is rejected by holds().
    if (index == -1)
        index = selectedIndex();
    if (!holds(index))
        return;
    const NotePropsPtr props = NoteProps[index];
    writeRecord(props, false);
    // The writer may wait for another write and run other handlers meanwhile.
    index = NoteProps.indexOf(props);
    if (!holds(index))
        return;
    RemoveNote(index);
}

void frmNoteStack::RemoveNote(int index)
{
    if (!holds(index))
        return;
    const NotePropsPtr props = NoteProps[index];
    // The alarm is switched off only for the AlarmSet call and then restored, so the object keeps
    // its own setting after leaving the stack.
    if (props->AlarmOn == vbTrue) {
        props->AlarmOn = vbFalse;
        qint32 none = 0;
        AlarmSet(none, index);
        props->AlarmOn = vbTrue;
    } else if (AlarmActive[index]) {
        // A timer left over from an alarm switched off elsewhere.
        qint32 none = 0;
        AlarmSet(none, index);
    }
    // Edit boxes do not move with the tabs below: keep what was typed in any.
    commitOpenEdits();

    // Removing index 1 of 3 leaves c = 2 and selects position 2, the Jotling that moved into the
    // gap. Removing index 2 also selects position 2, now the last.
    if (tabNotes->count() > 1) {
        RemoveNoteAt(index);
        const int c = tabNotes->count();
        selectTab(index < c ? index + 1 : c);
        showSelected();
        return;
    }

    // The only Jotling: back to the empty state.
    hideSet(0);
    fraTitleBar->hide();
    fraPassword->hide();
    StackEmpty = true;
    showPicture(imgPassword, QStringLiteral("passwordup.gif"));
    showPicture(imgAlarm, QStringLiteral("alarmup.gif"));
    tabNotes->setCaption(1, QString());
    tabNotes->setToolTip(1, QString());
    fraEmpty->show();
    lblEdit->setText(QStringLiteral("Razozodi"));
    NoteProps[0] = newNoteProps();
    NoteEditing[0] = false;
    MenuShown[0] = false;
    NoteLocked[0] = false;
    AlarmActive[0] = false;
    txtText[0]->clear();
    lblDisplay[0]->clear();
    imgDisplay[0]->clear();
    SetActivatedForm();
}

// Moves the contents down one set and drops the last set, leaving the other widgets in place. It
// needs at least two tabs, or set 0 would be destroyed.
void frmNoteStack::RemoveNoteAt(int index)
{
    const int c = tabNotes->count();
    // With 4 tabs and index 1, sets 1 and 2 take over from 2 and 3, then set 3 and tab 4 go.
    // Captions use j + 1 because tab positions start at 1.
    for (int j = index; j <= c - 2; ++j) {
        txtText[j]->setPlainText(editorText(txtText[j + 1]));
        imgDisplay[j]->setPixmap(imgDisplay[j + 1]->pixmap());
        lblDisplay[j]->setText(lblDisplay[j + 1]->text());
        NoteProps[j] = NoteProps[j + 1];
        NoteEditing[j] = NoteEditing[j + 1];
        MenuShown[j] = MenuShown[j + 1];
        NoteLocked[j] = NoteLocked[j + 1];
        AlarmActive[j] = AlarmActive[j + 1];
        tabNotes->setCaption(j + 1, tabNotes->caption(j + 2));
        tabNotes->setToolTip(j + 1, tabNotes->toolTip(j + 2));
    }
    destroySet(c - 1);
    NoteProps[c - 1] = nullptr;
    // Only c - 1 Jotlings remain, so size c keeps the one spare entry.
    NoteProps.resize(c);
    NoteEditing.resize(c);
    MenuShown.resize(c);
    NoteLocked.resize(c);
    AlarmActive.resize(c);
    tabNotes->removeTab(c);
    --NoteCount;
}

void frmNoteStack::selectTab(int position)
{
    tabNotes->selectPosition(position);
}

void frmNoteStack::tabNotes_Click()
{
    showSelected();
}

// Redraws everything the Jotlings share, such as title, buttons and password panel, for the
// selected one. Callers use it after a change of selection and also to refresh.
void frmNoteStack::showSelected()
{
    const int i = selectedIndex();
    if (i >= 0 && i < MenuShown.size())
        MenuShown[i] = false;
    if (StackEmpty || !holds(i))
        return;
    // Leaving edit mode commits, also where hiding the box moves no focus.
    commitOpenEdits();
    for (int k = 0; k < tabNotes->count(); ++k)
        hideSet(k);
    fraDisplay[i]->show();
    lblDisplay[i]->show();
    imgDisplay[i]->show();

    // This copy of the pointer keeps the object alive and lets the code check below that entry i
    // is still the same Jotling.
    const NotePropsPtr p = NoteProps[i];
    if (p->TitleBarTitle.isEmpty())
        lblTitle->setText(p->TempTitle);
    else
        lblTitle->setText(ShortenString(p->TitleBarTitle, float(m_geo.value(lblTitle).width()),
                                        lblTitle->font().family(),
                                        float(lblTitle->font().pointSizeF())));
    modForms::ApplyStackProps(p, i);
    // ApplyStackProps may have shown a message box: the selection can have
    // moved meanwhile.
    if (!holds(i) || NoteProps[i] != p)
        return;
    showPicture(imgPassword, p->PwdOn == vbTrue ? QStringLiteral("passworddown.gif")
                                                : QStringLiteral("passwordup.gif"));
    showPicture(imgAlarm, p->AlarmOn == vbTrue ? QStringLiteral("alarmdown.gif")
                                               : QStringLiteral("alarmup.gif"));
    lblEdit->setText(p->DateCreated);
    // The caption is fitted from the title as shown, possibly shortened, while the tooltip carries
    // it in full.
    tabNotes->setCaption(i + 1, fitTabCaption(lblTitle->text()));
    tabNotes->setToolTip(i + 1, p->TitleBarTitle.isEmpty() ? p->TempTitle : p->TitleBarTitle);
    // Applied in both cases: a locked Jotling has to be hidden again after the show calls above,
    // and an unlocked one must clear a panel left by the previous selection.
    SetLocked(NoteLocked[i], i);
}

void frmNoteStack::ShowNewTitle()
{
    if (!StackEmpty)
        showSelected();
}

void frmNoteStack::SetActivatedForm()
{
    // Does nothing unless the stack is empty.
    if (!StackEmpty)
        return;
    QWidget* parts[] = {fraDisplay[0], lblDisplay[0], imgDisplay[0], fraText[0],
                        txtText[0],    fraTitleBar,   fraPassword};
    for (QWidget* w : parts) {
        w->hide();
        w->raise();
    }
    fraEmpty->show();
    // Raised after the loop, the empty panel ends up above the hidden parts, with the resize grip
    // above it.
    lblEmpty->raise();
    fraEmpty->raise();
    imgResize->raise();
}

// ---------------------------------------------------------------------------
// Locking

void frmNoteStack::lockform(qint32 index)
{
    SetLocked(true, index);
}

void frmNoteStack::SetLocked(bool lock, int index)
{
    if (index == -1)
        index = selectedIndex();
    if (!holds(index))
        return;
    // The password panel is shared by all Jotlings. The title bar and grip are raised after it so
    // that they stay reachable, and imgExit, which starts a deletion, is hidden.
    if (lock) {
        NoteLocked[index] = true;
        hideSet(index);
        imgExit->hide();
        fraPassword->show();
        fraPassword->raise();
        fraTitleBar->raise();
        imgResize->raise();
    } else {
        NoteLocked[index] = false;
        // This shows the set at index whether or not it is selected, so lblPassword_Click clears
        // only the flag for a Jotling that is not.
        fraDisplay[index]->show();
        lblDisplay[index]->show();
        imgDisplay[index]->show();
        imgExit->show();
        fraPassword->hide();
        fraPassword->lower();
        // Lowered after the panel, so the tab strip is again beneath everything.
        tabNotes->lower();
    }
}
