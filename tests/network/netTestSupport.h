#pragma once
// A hand-made message writer and an event-loop wait for the note-send tests.
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <QtEndian>
#include <cstring>
#include <functional>

namespace nettest
{

// Little-endian bytes written by hand, so the tests do not trust the code they test.
class Bytes
{
public:
    Bytes& i16(qint16 v)
    {
        char b[2];
        qToLittleEndian<qint16>(v, b);
        m_data.append(b, 2);
        return *this;
    }
    Bytes& i32(qint32 v)
    {
        char b[4];
        qToLittleEndian<qint32>(v, b);
        m_data.append(b, 4);
        return *this;
    }
    Bytes& f32(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        char b[4];
        qToLittleEndian<quint32>(bits, b);
        m_data.append(b, 4);
        return *this;
    }
    Bytes& text(const QString& s) { return countedText(qint32(s.size() * 2), s); }
    // A count that need not match the text.
    Bytes& countedText(qint32 count, const QString& s)
    {
        i32(count);
        for (QChar c : s)
            i16(qint16(c.unicode()));
        return *this;
    }
    Bytes& raw(const QByteArray& b)
    {
        m_data.append(b);
        return *this;
    }
    // Puts the length into bytes 0 to 3 (written as a placeholder first).
    QByteArray withLength(qint32 t) const
    {
        QByteArray d = m_data;
        qToLittleEndian<qint32>(t, d.data());
        return d;
    }
    QByteArray finished() const { return withLength(qint32(m_data.size())); }
    int size() const { return int(m_data.size()); }

private:
    QByteArray m_data;
};

struct RecordFields {
    qint16 bold = -1;
    qint16 italic = 0;
    qint32 fore = 0x000080;
    qint32 back = 0x80FFFF;
    float fontSize = 12;
    float height = 2000;
    float width = 3000;
    QString title = QStringLiteral("Shopping");
    QString date = QStringLiteral("17.12.2026");
    QString font = QStringLiteral("Arial");
    QString data = QStringLiteral("Milk\r\nEggs");
};

inline Bytes header(const QString& host, const QString& name,
                    const QString& version = QStringLiteral("v.1.0.0"))
{
    Bytes b;
    b.i32(0).text(version).text(host).text(name);
    return b;
}

inline Bytes& record(Bytes& b, const RecordFields& r)
{
    b.i16(r.bold).i16(r.italic).i32(r.fore).i32(r.back).f32(r.fontSize).f32(r.height).f32(r.width);
    return b.text(r.title).text(r.date).text(r.font).text(r.data);
}

inline QByteArray message(const QString& host, const QString& name, const RecordFields& r = {})
{
    Bytes b = header(host, name);
    return record(b, r).finished();
}

// Runs the event loop until the condition holds or the time is up.
inline bool waitFor(const std::function<bool()>& cond, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms)
            return false;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Lets pending events run for a while (to see that nothing more happens).
inline void settle(int ms = 60)
{
    waitFor([] { return false; }, ms);
}

} // namespace nettest
