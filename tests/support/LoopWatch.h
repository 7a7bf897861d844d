#pragma once
// Measures how long this thread's event loop was held: a timer ticks every
// 20 ms while the watch lives, and the longest time between ticks is kept.
#include <QElapsedTimer>
#include <QTimer>

class LoopWatch
{
public:
    LoopWatch()
    {
        m_clock.start();
        QObject::connect(&m_tick, &QTimer::timeout, [this] { note(); });
        m_tick.start(20);
    }
    // The longest time the loop went without handling the timer, until now.
    qint64 longestGapMs()
    {
        note();
        return m_longest;
    }

private:
    void note()
    {
        m_longest = qMax(m_longest, m_clock.elapsed() - m_last);
        m_last = m_clock.elapsed();
    }
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};
