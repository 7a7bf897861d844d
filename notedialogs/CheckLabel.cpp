/*
 * Makes a bare check box, a separate label and a focus frame act as one control. bind hangs an
 * event filter on box and label: focus changes of the box show or hide the frame, and a full left
 * click on the label runs the callback. The value functions map Qt's three check states to 0, 1
 * and 2. toggle changes the box through setValue, whose stateChanged signal reaches the dialog's
 * handler, where storeValue or storeChange can copy the result to an option.
 */
#include "notedialogs/CheckLabel.h"

#include "platformgui/Color.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>

namespace CheckLabel
{

namespace
{

// Label clicks and the box's focus changes, watched for one box.
class Binding : public QObject
{
public:
    // The box is the parent, so the binding goes when the box does. Label and shape may go
    // earlier; their QPointers then turn null.
    Binding(QCheckBox* box, QLabel* label, QFrame* shape, std::function<void()> onLabelClick)
        : QObject(box), m_box(box), m_label(label), m_shape(shape),
          m_onLabelClick(std::move(onLabelClick))
    {
        box->installEventFilter(this);
        if (label)
            label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_box) {
            if (event->type() == QEvent::FocusIn)
                showShape(true);
            else if (event->type() == QEvent::FocusOut)
                showShape(false);
        } else if (watched == m_label) {
            if (event->type() == QEvent::MouseButtonPress) {
                auto* me = static_cast<QMouseEvent*>(event);
                m_pressed = me->button() == Qt::LeftButton;
            } else if (event->type() == QEvent::MouseButtonRelease) {
                auto* me = static_cast<QMouseEvent*>(event);
                // Qt sends the release to the widget that was pressed even when the mouse has left
                // it, so the position is tested: pressing on the label and letting go beside it is
                // no click.
                const bool click = m_pressed && me->button() == Qt::LeftButton &&
                                   m_label->rect().contains(me->position().toPoint());
                m_pressed = false;
                // A disabled label (its frame is off) takes no clicks.
                if (click && m_label->isEnabled() && m_onLabelClick)
                    m_onLabelClick();
            }
        }
        // The filter only listens: the base returns false, so box and label still get the event.
        return QObject::eventFilter(watched, event);
    }

private:
    void showShape(bool on)
    {
        if (!m_shape)
            return;
        m_shape->setVisible(on);
        if (on)
            m_shape->raise();
    }

    QPointer<QCheckBox> m_box;
    QPointer<QLabel> m_label;
    QPointer<QFrame> m_shape;
    std::function<void()> m_onLabelClick;
    bool m_pressed = false;
};

} // namespace

int value(const QCheckBox* box)
{
    if (!box)
        return 0;
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void setValue(QCheckBox* box, int v)
{
    if (!box)
        return;
    // Setting the partial state makes Qt turn the box tristate by itself, which is why this path
    // returns before the reset below.
    if (v == 2) {
        box->setCheckState(Qt::PartiallyChecked);
        return;
    }
    box->setCheckState(v == 1 ? Qt::Checked : Qt::Unchecked);
    // A user's click on a two-state box only ever toggles it.
    box->setTristate(false);
}

void toggle(QCheckBox* box)
{
    const int v = value(box);
    if (v == 0)
        setValue(box, 1);
    else if (v == 1)
        setValue(box, 0);
}

void focusAndToggle(QCheckBox* box, Qt::FocusReason reason)
{
    box->setFocus(reason);
    toggle(box);
}

void storeValue(const QCheckBox* box, VBBool& option)
{
    const int v = value(box);
    if (v == 1)
        option = vbTrue;
    else if (v == 0)
        option = vbFalse;
}

void storeChange(const QCheckBox* box, VBBool& option)
{
    const int v = value(box);
    if (v == 1 && option != vbTrue)
        option = vbTrue;
    else if (v == 0 && option == vbTrue)
        option = vbFalse;
}

QCheckBox* makeBox(QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setTristate(false);
    return box;
}

QFrame* makeFocusShape(QWidget* parent, const char* name)
{
    auto* shape = new QFrame(parent);
    shape->setObjectName(QLatin1String(name));
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    shape->setFocusPolicy(Qt::NoFocus);
    shape->setStyleSheet(
        QStringLiteral("QFrame { border: 1px dotted #404040; background: transparent; }"));
    shape->hide();
    return shape;
}

void bind(QCheckBox* box, QLabel* label, QFrame* shape, std::function<void()> onLabelClick)
{
    if (!box)
        return;
    // Owned by the box, so no pointer is kept. Bind a box once: a second binding would run its
    // callback too, and two toggles for one click cancel out.
    new Binding(box, label, shape, std::move(onLabelClick));
    if (shape)
        shape->raise();
}

void setAvailable(QLabel* label, bool available)
{
    if (!label)
        return;
    // Only the colour changes, not the enabled state; whether a click counts depends on the label
    // being enabled, which can come from its frame.
    const QColor c = pf::Color::toQColor(
        pf::Color::system(available ? pf::Color::ButtonText : pf::Color::GrayText));
    QPalette pal = label->palette();
    // The same colour in every group: a disabled frame must not repaint it.
    pal.setColor(QPalette::Active, QPalette::WindowText, c);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, c);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, c);
    label->setPalette(pal);
}

} // namespace CheckLabel
