/*
 * Keeps the register of loaded forms as a list in load order, with two hashes derived from it:
 * name by form and number of forms by name. The three must change together, which add() and
 * removeWhere() see to. A form may be deleted without calling remove(); its guarded pointer then
 * turns null, and queries that hand out forms or names in bulk prune such entries first. Tags live
 * on the form itself as a dynamic property.
 */
#include "platform/Forms.h"

#include <QHash>
#include <QMetaMethod>
#include <QPointer>

namespace pf::Forms
{

namespace
{
struct Entry {
    QPointer<QObject> form;
    // The plain address outlives the guarded pointer, which is null once the form is destroyed,
    // and is still needed to find the entry in names(). It is compared, never dereferenced.
    const QObject* key;
    QString name;
};

QList<Entry>& list()
{
    static QList<Entry> l;
    return l;
}

// Names by form, so the walks over every note do not search the list per form.
QHash<const QObject*, QString>& names()
{
    static QHash<const QObject*, QString> h;
    return h;
}

// How many forms of each name are loaded.
QHash<QString, int>& nameCounts()
{
    static QHash<QString, int> h;
    return h;
}

void countOut(const QString& name)
{
    auto it = nameCounts().find(name);
    // A name leaves the hash with its last form, because loadedFormNames() returns the keys as
    // they are.
    if (it != nameCounts().end() && --*it <= 0)
        nameCounts().erase(it);
}

std::function<void()>& lastUnloadedHook()
{
    static std::function<void()> h;
    return h;
}

// Drops the forms that went away without leaving the list (and `form`).
qsizetype removeWhere(const QObject* form)
{
    return list().removeIf([form](const Entry& e) {
        // An entry stays only if it is another form and still alive. With a null `form` no key
        // matches, so just the lost ones go.
        if (e.key != form && !e.form.isNull())
            return false;
        names().remove(e.key);
        countOut(e.name);
        return true;
    });
}

void prune()
{
    removeWhere(nullptr);
}
} // namespace

void add(QObject* form, const QString& formName)
{
    // Adding a form twice keeps its first entry and name. isLoaded() also prunes, so a new object
    // at a lost form's address is not taken for the old one.
    if (!form || isLoaded(form))
        return;
    list().append(Entry{form, form, formName});
    names().insert(form, formName);
    ++nameCounts()[formName];
}

void remove(QObject* form)
{
    // The hook runs only if this call took something out; removing an unknown form from an empty
    // list does not run it again. Pruning elsewhere never runs it.
    if (removeWhere(form) > 0 && list().isEmpty() && lastUnloadedHook())
        lastUnloadedHook()();
}

void setLastUnloadedHook(std::function<void()> hook)
{
    lastUnloadedHook() = std::move(hook);
}

bool isLoaded(const QObject* form)
{
    // The hash answers most calls for unknown forms without walking the list.
    if (!form || !names().contains(form))
        return false;
    prune(); // the pointer may belong to a new object where a lost form was
    return names().contains(form);
}

QList<QObject*> loaded()
{
    prune();
    QList<QObject*> out;
    out.reserve(list().size());
    for (const auto& e : list())
        out.append(e.form.data());
    return out;
}

QList<QObject*> loadedNamed(const QString& name)
{
    prune();
    QList<QObject*> out;
    for (const auto& e : list())
        if (e.name == name)
            out.append(e.form.data());
    return out;
}

QStringList loadedFormNames()
{
    prune();
    return nameCounts().keys();
}

QString formName(const QObject* form)
{
    return form ? names().value(form) : QString();
}

QString tag(const QObject* form)
{
    return form ? form->property("rzTag").toString() : QString();
}
void setTag(QObject* form, const QString& t)
{
    if (form)
        form->setProperty("rzTag", t);
}

bool hasMember(const QObject* form, const char* member)
{
    if (!form)
        return false;
    const QMetaObject* mo = form->metaObject();
    const QByteArray name(member);
    // Inherited methods count too. Only the name is compared, so arguments that do not fit surface
    // later, when callByName() invokes it.
    for (int i = 0; i < mo->methodCount(); ++i)
        if (mo->method(i).name() == name)
            return true;
    return false;
}

} // namespace pf::Forms
