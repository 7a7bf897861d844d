#pragma once
// Tells when the system clock is set: a real-time timer armed far ahead is
// cancelled by the kernel whenever the clock jumps.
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

} // namespace pf
