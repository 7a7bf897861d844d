#pragma once
// The About window: the program's title, version and icon, with the way to the
// Credits and Licence windows. Its opener loads it, shows it modally and
// unloads it.
#include "platformgui/Form.h"

class QFrame;
class QLabel;
class QPushButton;

class frmAbout : public pf::Form, public pf::SingleForm<frmAbout>
{
    Q_OBJECT
public:
    // "Version " and the program's major.minor.revision.
    static QString versionText();

    void cmdCredits_Click();
    void cmdLicense_Click();
    void cmdOK_Click();

    // The separator's end points in twips, scaled with the window.
    float Line1X1 = 120, Line1Y1 = 1440, Line1X2 = 5675, Line1Y2 = 1440;

    QLabel* imgRazozodi = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QFrame* Line1 = nullptr;
    QPushButton* cmdLicense = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCredits = nullptr;

protected:
    void Form_Unload() override;

private:
    friend class pf::GlobalForm<frmAbout>;
    frmAbout();
    void Form_Load();
};
