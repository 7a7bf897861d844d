#pragma once
// The Licence window: license.txt of the program folder, shown as plain text
// (read anew at every opening; empty when the file cannot be read).
#include "platformgui/Form.h"

#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmLicense : public pf::Form, public pf::SingleForm<frmLicense>
{
    Q_OBJECT
public:
    // The program folder's license.txt: beside the images folder.
    static QString licensePath();
    // The licence's text; empty when the file is missing, unreadable or far
    // larger than any licence.
    static QString readLicense(const QString& path);

    void cmdOK_Click();

    QLabel* lblTitle = nullptr;
    QPlainTextEdit* rtfLicense = nullptr;
    QPushButton* cmdOK = nullptr;

private:
    friend class pf::GlobalForm<frmLicense>;
    frmLicense();
    void Form_Load();
};
