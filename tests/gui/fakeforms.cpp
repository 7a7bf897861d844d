/*
 * Fake windows write their calls into one shared log, which shows the order across windows, and
 * then run an optional hook; a separate event filter on the application notes which windows are
 * shown.
 */
#include "fakeforms.h"

#include "platform/Forms.h"

#include <QCoreApplication>
#include <QWidget>

FakeForm::FakeForm(const QString& formName, const QString& l, const QString& tag)
    : pf::Form(formName), label(l)
{
    resize(100, 80);
    if (!tag.isEmpty())
        pf::Forms::setTag(this, tag);
}

void FakeForm::SaveThisNote()
{
    log().append(label + QStringLiteral(".SaveThisNote"));
    if (onSave)
        onSave(this);
}

void FakeForm::ToTheNoteStack()
{
    log().append(label + QStringLiteral(".ToTheNoteStack"));
    if (onMove)
        onMove(this);
    Unload(); // like a note window, it closes when its Jotling moves
}

void FakeForm::Destroy()
{
    // Kept so that a test can tell whether the window was already hidden when Destroy reached it.
    visibleAtDestroy = isVisible();
    log().append(label + QStringLiteral(".Destroy"));
}

QStringList& FakeForm::log()
{
    static QStringList l;
    return l;
}

ShowWatcher::ShowWatcher()
{
    qApp->installEventFilter(this);
}
ShowWatcher::~ShowWatcher()
{
    qApp->removeEventFilter(this);
}

bool ShowWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
        shown.append(watched->objectName());
    // False lets the event go on to its window; true would swallow it.
    return false;
}
