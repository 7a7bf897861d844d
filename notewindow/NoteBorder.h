#pragma once
// The thin single-line border of a note window. The window has no system
// frame, so the line is drawn over the window's edge pixels, above every
// control, and lets the mouse through to the edge handles below it.
#include <QWidget>

class NoteBorder : public QWidget
{
public:
    explicit NoteBorder(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void watch(QObject* child);
    void keepOnTop();
    bool m_raisePending = false;
};
