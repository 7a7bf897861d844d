/*
 * Paints the outline of a window as a child widget of the same size, and keeps that child in place
 * by filtering events. The constructor filters the window and its present children; ChildAdded
 * brings in later ones. A resize of the window resizes the overlay, while a child added, shown or
 * restacked leads to keepOnTop().
 */
#include "notewindow/NoteBorder.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>
#include <QTimer>

NoteBorder::NoteBorder(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("NoteBorder"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
    for (QObject* child : window->children())
        watch(child);
    raise();
    show();
}

void NoteBorder::watch(QObject* child)
{
    if (child != this && child->isWidgetType())
        child->installEventFilter(this);
}

// A control raised or shown later would cover the line; raise it again once
// the control is done.
void NoteBorder::keepOnTop()
{
    if (m_raisePending)
        return;
    m_raisePending = true;
    // Runs once the event now being filtered has been handled. The flag folds a burst of events
    // into one timer.
    QTimer::singleShot(0, this, [this] {
        m_raisePending = false;
        raise();
    });
    raise();
}

bool NoteBorder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) {
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(parentWidget()->rect());
            break;
        case QEvent::ChildAdded:
            watch(static_cast<QChildEvent*>(event)->child());
            keepOnTop();
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::ZOrderChange || event->type() == QEvent::Show) {
        keepOnTop();
    }
    return false;
}

void NoteBorder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(Qt::black, 0));
    // The pen draws one pixel past the given width and height: a widget 100 wide needs 99 to keep
    // its right line visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
