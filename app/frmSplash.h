#pragma once
// The splash window shown during start-up, with the status line that start-up
// and the data-file loader write through modStatus.
#include "platformgui/Form.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

class QLabel;

class frmSplash : public pf::Form, public pf::SingleForm<frmSplash>
{
    Q_OBJECT
public:
    ~frmSplash() override;

    // Sets the status text and repaints it at once (start-up keeps the thread
    // busy), though not more often than every kRepaintMs.
    void setStatus(const QString& text);
    // Every status text a splash window showed in this run, in order.
    static QStringList& statusHistory();
    static constexpr int kRepaintMs = 50;

    QLabel* imgBack = nullptr;
    QLabel* imgCompany = nullptr;
    QLabel* lblweb = nullptr;
    QLabel* imgRazozodiLog = nullptr;
    QLabel* imgLogo = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCopy = nullptr;
    QLabel* lblTxtStatus = nullptr;
    QLabel* lblInfo = nullptr;

protected:
    void Form_Unload() override;

private:
    friend class pf::GlobalForm<frmSplash>;
    frmSplash();
    void Form_Load();

    QElapsedTimer m_painted;
};
