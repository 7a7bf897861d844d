/*
 * Routes each message box through one replaceable handler, which starts as defaultAnswer() and so
 * answers without showing anything until another is installed. Recorder swaps in its own handler
 * and restores the one it found, so nested recorders must end in reverse order.
 */
#include "platform/MsgBox.h"

#include <QByteArray>
#include <QSet>

namespace pf::MsgBox {

namespace {
Handler& current()
{
    static Handler h = defaultAnswer;
    return h;
}
} // namespace

int defaultAnswer(const Shown& box)
{
    static const int first[] = {OK, OK, Abort, Yes, Yes, Retry};
    static const int second[] = {OK, Cancel, Retry, No, No, Cancel};
    static const int third[] = {OK, Cancel, Ignore, Cancel, No, Cancel};
    // The three button bits can also hold 6 and 7, which have no column and are read as 0.
    // Yes/No/Cancel with DefaultButton2 is second[3], No.
    const int b = box.buttons() <= 5 ? box.buttons() : 0;
    if (box.style & DefaultButton3)
        return third[b];
    if (box.style & DefaultButton2)
        return second[b];
    return first[b];
}

int show(const QString& prompt, int style, const QString& title)
{
    Shown box{prompt, style, title.isEmpty() ? QStringLiteral("Razozodi") : title};
    Handler h = current(); // a copy: the handler may be replaced while it runs
    return h ? h(box) : defaultAnswer(box);
}

int showAlone(const char* kind, const QString& prompt, int style, const QString& title)
{
    static QSet<QByteArray> open;
    const QByteArray key(kind);
    if (open.contains(key))
        return OK;
    open.insert(key);
    // Frees the kind on every way out, an exception from the handler included.
    struct Closed {
        const QByteArray& key;
        ~Closed() { open.remove(key); }
    } closed{key};
    return show(prompt, style, title);
}

void setHandler(Handler h) { current() = std::move(h); }
Handler handler() { return current(); }

Recorder::Recorder(QList<int> answers) : m_previous(current()), m_answers(std::move(answers))
{
    // The handler holds `this`, which is why a Recorder cannot be copied.
    current() = [this](const Shown& box) {
        m_shown.append(box);
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        return defaultAnswer(box);
    };
}

Recorder::~Recorder() { current() = m_previous; }

} // namespace pf::MsgBox
