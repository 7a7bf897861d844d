#pragma once
// The list of loaded forms, in load order, with their form names and window
// tags, and calls of a member by name that pass over a form without it.
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace pf::Forms
{

void add(QObject* form, const QString& formName);
void remove(QObject* form);
// Runs when a removal leaves no form loaded (the program ends there).
void setLastUnloadedHook(std::function<void()> hook);
bool isLoaded(const QObject* form);

// Loaded forms, first loaded first.
QList<QObject*> loaded();
QList<QObject*> loadedNamed(const QString& formName);
// The names of the loaded forms, each once, in no order.
QStringList loadedFormNames();
QString formName(const QObject* form);

// The window tag: "1" marks a Jotling's note window.
QString tag(const QObject* form);
void setTag(QObject* form, const QString& tag);

bool hasMember(const QObject* form, const char* member);

// Calls an invokable member by name; false (and nothing done) when the form has
// no member of that name or the call does not match it.
template <typename... Args> bool callByName(QObject* form, const char* member, Args&&... args)
{
    if (!form || !hasMember(form, member))
        return false;
    return QMetaObject::invokeMethod(form, member, Qt::DirectConnection,
                                     std::forward<Args>(args)...);
}

} // namespace pf::Forms
