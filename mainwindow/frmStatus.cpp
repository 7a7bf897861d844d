#include "mainwindow/frmStatus.h"

#include "core/modGlobals.h"
#include "notewindow/modForms.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace
{
// Design geometry in twips: left, top, width, height.
using Place = modForms::DesignPlace;
constexpr Place kClient{0, 0, 3372, 1692};
constexpr Place kLblStatus{240, 240, 2892, 252};
constexpr Place kProStatus{240, 600, 2892, 168};
constexpr Place kCmdCancel{1080, 1080, 1215, 375};
constexpr double kFontPoints = 8;

QRect rectOf(const Place& p)
{
    return pf::Twips::designRect(p.left, p.top, p.width, p.height);
}
} // namespace

frmStatus::frmStatus()
    : pf::Form(QStringLiteral("frmStatus"), nullptr,
               Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Status"));
    QFont f = font();
    f.setPointSizeF(kFontPoints * gScaleFactor);
    setFont(f);

    lblStatus = new QLabel(QStringLiteral("Status"), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);
    proStatus = new QProgressBar(this);
    proStatus->setObjectName(QStringLiteral("proStatus"));
    proStatus->setTextVisible(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    Form_Load();
}

void frmStatus::Form_Load()
{
    setFixedSize(rectOf(kClient).size());
    lblStatus->setGeometry(rectOf(kLblStatus));
    proStatus->setGeometry(rectOf(kProStatus));
    cmdCancel->setGeometry(rectOf(kCmdCancel));
    Cancelled = vbFalse;
    proStatus->setMinimum(0);
    proStatus->setValue(0);
}

void frmStatus::Initialize(const QString& text, qint32 count)
{
    lblStatus->setText(text);
    // A bar whose maximum lies below its minimum would move the minimum.
    proStatus->setMaximum(qMax(count, proStatus->minimum()));
}

void frmStatus::cmdCancel_Click()
{
    Cancelled = vbTrue;
}

void frmStatus::closeEvent(QCloseEvent* event)
{
    // The window has no close box; a close from the window manager acts as
    // Cancel and the caller unloads the window at its next look.
    cmdCancel_Click();
    event->ignore();
}
