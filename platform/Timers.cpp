#include "platform/Timers.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

namespace pf {

namespace {

struct Key {
    const QObject* owner;
    int id;
    bool operator==(const Key& o) const { return owner == o.owner && id == o.id; }
};
size_t qHash(const Key& k, size_t seed = 0) { return ::qHash(quintptr(k.owner), seed) ^ uint(k.id); }

struct Entry {
    QTimer* timer = nullptr;
    TimerProc proc;
};

QHash<Key, Entry>& table()
{
    static QHash<Key, Entry> t;
    return t;
}

int g_nextFreeId = 0x7000; // ids of owner-less timers, clear of small window ids
bool g_paused = false;

void run(Key key)
{
    auto it = table().find(key);
    if (it == table().end())
        return;
    TimerProc proc = it->proc; // the callback may kill or restart its own timer
    if (proc)
        proc(key.id);
}

} // namespace

int SetTimer(QObject* owner, int id, int intervalMs, TimerProc proc)
{
    if (!owner) {
        do {
            id = ++g_nextFreeId;
            if (g_nextFreeId >= 0x7fffffff)
                g_nextFreeId = 0x7000;
        } while (table().contains(Key{nullptr, id}));
    }
    const Key key{owner, id};
    KillTimer(owner, id);
    auto* timer = new QTimer();
    // Qt's default coarse timers may fire early (up to half a second from 20 s
    // on): an alarm would look before its second and wait one more.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(qMax(intervalMs, 0));
    QObject::connect(timer, &QTimer::timeout, [key] { run(key); });
    if (owner) {
        QObject::connect(owner, &QObject::destroyed, timer, [key] { KillTimer(const_cast<QObject*>(key.owner), key.id); });
    }
    table().insert(key, Entry{timer, std::move(proc)});
    if (!g_paused)
        timer->start();
    return id;
}

bool KillTimer(QObject* owner, int id)
{
    auto it = table().find(Key{owner, id});
    if (it == table().end())
        return false;
    QTimer* timer = it->timer;
    table().erase(it);
    timer->stop();
    timer->deleteLater();
    return true;
}

namespace Timers {

bool isActive(QObject* owner, int id) { return table().contains(Key{owner, id}); }

int intervalOf(QObject* owner, int id)
{
    auto it = table().constFind(Key{owner, id});
    return it == table().cend() ? -1 : it->timer->interval();
}

int activeCount() { return int(table().size()); }

bool fire(QObject* owner, int id)
{
    if (!isActive(owner, id))
        return false;
    run(Key{owner, id});
    return true;
}

void setPaused(bool paused)
{
    g_paused = paused;
    for (auto& e : table()) {
        if (paused)
            e.timer->stop();
        else if (!e.timer->isActive())
            e.timer->start();
    }
}

} // namespace Timers
} // namespace pf
