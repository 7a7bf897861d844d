#pragma once
// Tells when the system clock is set: a real-time timer armed far ahead is
// cancelled by the kernel whenever the clock jumps.
#include <QElapsedTimer>
#include <QObject>

class QSocketNotifier;

namespace pf
{

class ClockWatch : public QObject
{
    Q_OBJECT
public:
    explicit ClockWatch(QObject* parent = nullptr);
    ~ClockWatch() override;
    bool isWatching() const { return m_fd >= 0; }

signals:
    void clockChanged();

private:
    void arm();
    void readable();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

// Notices what no clock-set signal tells: the wall clock moved on more (or
// less) than the monotonic clock, as after the machine slept, or the local zone's
// offset from UTC changed, as at a daylight-saving change. Reads the program's
// clock, so tests move it by hand.
class ClockJumps
{
public:
    ClockJumps() { rebase(); }
    // True when the clock jumped since the last look or rebase.
    bool look();
    // The present readings become the ones to compare with.
    void rebase();

private:
    QElapsedTimer m_steady;
    qint64 m_wallMs = 0;
    int m_offset = 0;
};

} // namespace pf
