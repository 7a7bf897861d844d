#include "core/modDataStore.h"

#include "core/modDataImage.h"
#include "core/modGlobals.h"

#include <QList>
#include <algorithm>
#include <cstring>

namespace modDataStore
{

namespace
{

using namespace modDataImage;

// Records lie in the image in the order of `place`: a new one goes after all
// others.
struct Slot {
    qint32 number = 0;
    qint64 place = 0;
    qint64 from = -1; // its record's offset in Store::base, or -1 for `own`
    qint32 length = 0;
    QByteArray own;
};
struct Store {
    QByteArray base; // the image the entries were read from
    QList<Slot> entries;
    qint64 nextPlace = 0;
    qint64 length = 0;      // of the image laid out from the entries
    bool emptyImage = true; // no header: nothing was ever stored
    bool laidOut = true;
    // What the globals held when last laid out, to notice a change from outside.
    const char* data = nullptr;
    qsizetype size = -1;
    qint32 dataLength = -1;
    qint32 count = -1;
};
Store g_store;

bool storeMatchesGlobals()
{
    return g_store.data == gDataImage.constData() && g_store.size == gDataImage.size() &&
           g_store.dataLength == gDataLength && g_store.count == gDataNoteCount;
}

void rememberGlobals()
{
    g_store.data = gDataImage.constData();
    g_store.size = gDataImage.size();
    g_store.dataLength = gDataLength;
    g_store.count = gDataNoteCount;
}

// Reads the entries from the globals unless they still hold what the store
// laid out (or is about to).
void takeStore()
{
    if (storeMatchesGlobals())
        return;
    Store s;
    if (gDataLength >= kHeader && gDataImage.size() >= gDataLength && gDataNoteCount >= 0) {
        s.base = gDataImage;
        s.emptyImage = false;
        s.length = kHeader;
        const QList<Entry> entries = scanDirectory(gDataImage, gDataLength);
        for (qint32 i = 0; i < entries.size() && i < gDataNoteCount; ++i) {
            const Entry& e = entries[i];
            if (!e.valid)
                continue;
            s.entries.append({e.number, e.position, e.position - 1, e.length, {}});
            s.length += kEntry + e.length;
            s.nextPlace = qMax<qint64>(s.nextPlace, qint64(e.position) + 1);
        }
    }
    g_store = std::move(s);
    rememberGlobals();
}

// Lays the image out from the entries: header, directory, records by place.
void layOutNow()
{
    Store& s = g_store;
    if (s.laidOut && storeMatchesGlobals())
        return;
    const qint32 n = qint32(s.entries.size());
    if (s.emptyImage) {
        gDataImage.clear();
        gDataLength = 0;
        gDataNoteCount = 0;
    } else {
        QList<qint32> byPlace(n);
        for (qint32 i = 0; i < n; ++i)
            byPlace[i] = i;
        std::sort(byPlace.begin(), byPlace.end(),
                  [&](qint32 a, qint32 b) { return s.entries[a].place < s.entries[b].place; });
        QByteArray out(qsizetype(s.length), Qt::Uninitialized);
        setLongAt(out, 0, qint32(s.length));
        setLongAt(out, 4, n);
        qint64 at = kHeader + kEntry * n;
        for (qint32 i : byPlace) {
            Slot& slot = s.entries[i];
            setLongAt(out, kHeader + kEntry * i, slot.number);
            setLongAt(out, kHeader + kEntry * i + 4, qint32(at + 1));
            setLongAt(out, kHeader + kEntry * i + 8, slot.length);
            const char* src =
                slot.from >= 0 ? s.base.constData() + slot.from : slot.own.constData();
            std::memcpy(out.data() + at, src, size_t(slot.length));
            slot.place = at + 1;
            slot.from = at;
            slot.own.clear();
            at += slot.length;
        }
        s.nextPlace = at + 1;
        s.base = out;
        gDataImage = out;
        gDataLength = qint32(s.length);
        gDataNoteCount = n;
    }
    s.laidOut = true;
    rememberGlobals();
}

// The count and length describe the image at once; its bytes follow in layOut.
void storeChanged()
{
    g_store.laidOut = false;
    gDataNoteCount = qint32(g_store.entries.size());
    gDataLength = g_store.emptyImage ? 0 : qint32(g_store.length);
    rememberGlobals();
}

} // namespace

void remove(qint32 number)
{
    takeStore();
    QList<Slot>& entries = g_store.entries;
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (entries[i].number == number) {
            g_store.length -= kEntry + entries[i].length;
            entries.removeAt(i);
            storeChanged();
            return;
        }
    }
}

void add(qint32 number, const QByteArray& record)
{
    takeStore();
    if (g_store.emptyImage)
        g_store.length = kHeader;
    g_store.entries.prepend({number, g_store.nextPlace++, -1, qint32(record.size()), record});
    g_store.length += kEntry + record.size();
    g_store.emptyImage = false;
    storeChanged();
}

qint64 length()
{
    takeStore();
    return g_store.length;
}

void numberPlaceholdersZero()
{
    takeStore();
    for (Slot& slot : g_store.entries)
        if (slot.number < 0)
            slot.number = 0;
    if (g_store.entries.isEmpty()) {
        g_store = {};
        gDataImage.clear();
    }
    storeChanged();
    layOutNow();
}

void layOut()
{
    takeStore();
    layOutNow();
}

void reset()
{
    g_store = {};
}

} // namespace modDataStore
