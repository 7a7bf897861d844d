/*
 * A single-instance window: the constructor is private, so the About window gets it through
 * instance() and drops it with unloadInstance().
 */
#pragma once
// The Credits window, opened from the About window.
#include "platformgui/Form.h"

class QGroupBox;
class QLabel;
class QPushButton;

class frmCredits : public pf::Form, public pf::SingleForm<frmCredits>
{
    Q_OBJECT
public:
    void OKButton_Click();

    QGroupBox* Frame1 = nullptr;
    QLabel* lblProgrammerLbl = nullptr;
    QLabel* lblProgrammer = nullptr;
    QLabel* lblTestEngLbl = nullptr;
    QLabel* lblTestEng = nullptr;
    QPushButton* OKButton = nullptr;

private:
    // Lets the base class reach the private constructor.
    friend class pf::GlobalForm<frmCredits>;
    frmCredits();
    void Form_Load();
};
