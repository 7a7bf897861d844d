#pragma once
// What every password prompt shares: a small tool window with a title and no
// close box, OK and Cancel with Escape as Cancel, Enter in a box as OK, a close
// from the window manager as Cancel, and, when shown, a place in the middle of
// the screen with the focus in its first box.
#include "platformgui/Form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class PwdPromptForm : public pf::Form
{
    Q_OBJECT
public:
    // Shows the prompt modally; returns when OK or Cancel hid it.
    void ShowModal();

    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    virtual void OKButton_Click() = 0;
    virtual void CancelButton_Click() = 0;

protected:
    PwdPromptForm(const QString& formName, const QString& title);

    // A word-wrapped caption, as the prompts' labels are.
    static QLabel* makeLabel(QWidget* parent, const char* name, const QString& text);

    // Makes OK and Cancel where they come in the focus order, tied to their handlers.
    void makeButtons();
    // Enter (13) is swallowed and runs OK.
    void enterRunsOK(int& KeyAscii);
    // Scales the designed prompt and keeps it at that size.
    void fixScaledSize();
    // The box that takes the focus when the prompt is shown.
    virtual QLineEdit* firstBox() const = 0;

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
