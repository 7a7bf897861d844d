/*
 * Supplies the masked boxes of the password prompts, wipes typed text and translates key events. A
 * prompt's event filter offers a key press to its handler through passKey before the box sees it,
 * while Escape is caught by a second filter on the window. verifierOf trades a typed password for
 * its verifier and empties the caller's string.
 */
#include "notedialogs/PwdBox.h"

#include "core/modPassword.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

namespace PwdBox
{

QLineEdit* make(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(kMaxLength);
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    box->setContextMenuPolicy(Qt::NoContextMenu);
    return box;
}

void wipe(QLineEdit* box)
{
    if (!box)
        return;
    // setText also clears the undo history, so undo cannot bring the typed text back.
    if (!box->text().isEmpty())
        box->setText(QString(box->text().size(), QLatin1Char(' ')));
    box->clear();
}

void wipe(QString& text)
{
    // Only a text not shared with another copy can be overwritten in place.
    if (!text.isEmpty() && !text.isDetached())
        text = QString();
    text.fill(QChar(0));
    text.clear();
}

QString verifierOf(QString& typed)
{
    QString v;
    // Catching here lets the wipe below run after a failure too.
    try {
        v = modPassword::MakeVerifier(typed);
    } catch (const std::exception&) {
        v.clear();
    }
    wipe(typed);
    return v;
}

int keyAscii(const QEvent* event)
{
    if (!event || event->type() != QEvent::KeyPress)
        return -1;
    const auto* ke = static_cast<const QKeyEvent*>(event);
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
        return 13;
    const QString t = ke->text();
    return t.isEmpty() ? -1 : t.at(0).unicode();
}

bool passKey(const QEvent* event, const std::function<void(int&)>& keyPress)
{
    // For "a" the handler gets 97 and leaves it, so false lets the box insert the letter. For
    // Enter it gets 13, sets it to 0, and true keeps the key from the box.
    int key = keyAscii(event);
    if (key < 0)
        return false;
    keyPress(key);
    return key == 0;
}

namespace
{
// Sees Escape once a box of the prompt has passed it on to the window.
class EscapeFilter : public QObject
{
public:
    // Owned by the window it watches, so it needs no other cleanup.
    EscapeFilter(QPushButton* cancel) : QObject(cancel->window()), m_cancel(cancel) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_cancel->isEnabled()) {
            m_cancel->click();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton* m_cancel;
};
} // namespace

void cancelOnEscape(QPushButton* cancel)
{
    cancel->window()->installEventFilter(new EscapeFilter(cancel));
}

} // namespace PwdBox
