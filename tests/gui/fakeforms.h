#pragma once
// Stand-in windows for the operations over all windows: a form of any form
// name whose members record their calls.
#include "platformgui/Form.h"

#include <QEvent>
#include <QObject>
#include <QStringList>
#include <functional>

class FakeForm : public pf::Form
{
    Q_OBJECT
public:
    // tag "1" with form name "frmNote" makes it a Jotling window.
    FakeForm(const QString& formName, const QString& label, const QString& tag = QString());

    Q_INVOKABLE void SaveThisNote();
    Q_INVOKABLE void ToTheNoteStack();
    Q_INVOKABLE void Destroy();

    QString label;
    std::function<void(FakeForm*)> onSave;
    std::function<void(FakeForm*)> onMove;
    bool visibleAtDestroy = true;

    // Every call of every fake, in order: "label.Member".
    static QStringList& log();
};

// Records the object name of every window shown while it lives.
class ShowWatcher : public QObject
{
    Q_OBJECT
public:
    ShowWatcher();
    ~ShowWatcher() override;
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
