#pragma once
// Message boxes with a caption, an icon and buttons. Windows show them through
// this one call so that a test can answer each box and see what it said.
#include <QList>
#include <QString>
#include <functional>

namespace pf::MsgBox {

// Buttons, icon and default button are added together into one style value.
enum Style {
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};

enum Result { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Shown {
    QString prompt;
    int style = 0;
    QString title;
    int buttons() const { return style & 7; }
    int icon() const { return style & 0x70; }
};

using Handler = std::function<int(const Shown&)>;

// Shows a modal box and returns the button pressed. An empty title shows the
// program's own title.
int show(const QString& prompt, int style = OKOnly, const QString& title = QString());

// As show(), unless a box shown through this call under the same `kind` is
// still open: a modal box lets events run, and the network can ask for the same
// box again meanwhile. Then nothing more is shown and OK comes back, so the
// boxes never nest without bound.
int showAlone(const char* kind, const QString& prompt, int style = OKOnly,
              const QString& title = QString());

// The handler that really shows the box; the window library installs one that
// draws it, tests install their own.
void setHandler(Handler handler);
Handler handler();

// The answer a person would give by pressing Enter: the box's default button.
int defaultAnswer(const Shown& box);

// Records every box shown while it lives and answers them from a queue (then
// with the default button); puts the previous handler back when it ends.
class Recorder {
public:
    explicit Recorder(QList<int> answers = {});
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    const QList<Shown>& shown() const { return m_shown; }
    int count() const { return int(m_shown.size()); }
    void answer(int result) { m_answers.append(result); }
    void clear() { m_shown.clear(); }

private:
    Handler m_previous;
    QList<Shown> m_shown;
    QList<int> m_answers;
};

} // namespace pf::MsgBox
