#pragma once
// The progress window of the operations over all Jotlings. The caller loads it,
// sets its caption, calls Initialize, shows it, sets the bar's value as it goes,
// reads Cancelled before each Jotling and unloads it at the end.
#include "core/vbtypes.h"
#include "platformgui/Form.h"

#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;

class frmStatus : public pf::Form, public pf::SingleForm<frmStatus>
{
    Q_OBJECT
public:
    // The single instance, loaded on first use (so every operation starts with
    // Cancelled False).

    // Shows the text and sets the bar's maximum to the count.
    Q_INVOKABLE void Initialize(const QString& text, qint32 count);

    // Set by Cancel; never cleared while the window stays loaded.
    VBBool Cancelled = vbFalse;

    QLabel* lblStatus = nullptr;
    QProgressBar* proStatus = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class pf::GlobalForm<frmStatus>;
    frmStatus();
    void Form_Load();
};
