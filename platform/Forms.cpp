#include "platform/Forms.h"

#include <QMetaMethod>
#include <QPointer>

namespace pf::Forms {

namespace {
struct Entry {
    QPointer<QObject> form;
    QString name;
};

QList<Entry>& list()
{
    static QList<Entry> l;
    return l;
}

void prune()
{
    list().removeIf([](const Entry& e) { return e.form.isNull(); });
}
} // namespace

void add(QObject* form, const QString& formName)
{
    if (!form || isLoaded(form))
        return;
    list().append(Entry{form, formName});
}

void remove(QObject* form)
{
    list().removeIf([form](const Entry& e) { return e.form == form || e.form.isNull(); });
}

bool isLoaded(const QObject* form)
{
    for (const auto& e : list())
        if (e.form == form)
            return true;
    return false;
}

QList<QObject*> loaded()
{
    prune();
    QList<QObject*> out;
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

QString formName(const QObject* form)
{
    for (const auto& e : list())
        if (e.form == form)
            return e.name;
    return {};
}

QString tag(const QObject* form) { return form ? form->property("rzTag").toString() : QString(); }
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
    for (int i = 0; i < mo->methodCount(); ++i)
        if (mo->method(i).name() == name)
            return true;
    return false;
}

} // namespace pf::Forms
