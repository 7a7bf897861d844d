#pragma once
// What the new-password prompt and the change-password prompt share: a new
// password typed twice, Enter as OK in the two boxes, and a password handed
// out once and wiped. The change prompt adds a box for the
// current password, which OK checks first.
#include "notedialogs/PwdPromptForm.h"

#include <QString>

class QLabel;
class QLineEdit;

class NewPwdPrompt : public PwdPromptForm
{
    Q_OBJECT
public:
    // The new password as typed, or the empty text after Cancel (or a wrong
    // current password). Handed out once: a second call returns the empty text.
    QString requestPassword();

    QLabel* lblPwd1 = nullptr;
    QLineEdit* txtPwd1 = nullptr;
    QLabel* lblPwd2 = nullptr;
    QLineEdit* txtPwd2 = nullptr;

    void OKButton_Click() override;
    void CancelButton_Click() override;
    // Enter (13) is swallowed and runs OK; txtPwd2 forwards its keys here. A
    // current-password box has no key handling.
    void txtPwd1_KeyPress(int& KeyAscii);
    void txtPwd2_KeyPress(int& KeyAscii);

    // The checks of a new password typed twice: differing boxes give the
    // mismatch message and are emptied, an empty one gives the empty-password
    // message; either way the focus goes to `first` and false comes back.
    // Otherwise `accepted` takes the text and true comes back.
    static bool AcceptNewPwd(QLineEdit* first, QLineEdit* second, QString& accepted);

protected:
    NewPwdPrompt(const QString& formName, const QString& title);
    ~NewPwdPrompt() override;

    // Makes the labels and boxes of the new password, then OK and Cancel, and
    // ties them to their handlers; the focus order is the order of making.
    void makeNewPwdControls(const QString& firstCaption, const QString& secondCaption);
    // A box that OK checks against `pwd` (empty or a verifier) before anything
    // else; a wrong text ends the prompt as Cancel does.
    void checkCurrentPwd(QLineEdit* box, const QString& pwd);
    void Form_Load();

    bool eventFilter(QObject* watched, QEvent* event) override;
    QLineEdit* firstBox() const override;

private:
    void wipeBoxes();

    QLineEdit* mCurrentBox = nullptr;
    QString mCurrentPwd;
    QString mNewPwd;
};
