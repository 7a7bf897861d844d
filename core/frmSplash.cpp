/*
 * Builds the start-up splash from pictures and labels and shows status texts on it. The
 * constructor runs Form_Load, which creates the child widgets and then registers a modStatus sink
 * that passes texts on to setStatus. The sink holds a bare pointer to the form, so unloading and
 * destruction both clear it. Pictures are read from gImagesPath, which must be set before the form
 * is created.
 */
#include "core/frmSplash.h"

#include "core/modGlobals.h"
#include "core/modStatus.h"
#include "platform/Twips.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

namespace
{

QLabel* picture(QWidget* parent, const QString& file, const QRect& r)
{
    auto* l = new QLabel(parent);
    l->setGeometry(r);
    l->setScaledContents(true);
    QPixmap pm(gImagesPath + QLatin1Char('/') + file);
    if (!pm.isNull()) // a missing picture leaves the place empty
        l->setPixmap(pm);
    return l;
}

QLabel* label(QWidget* parent, const QString& text, const QRect& r, double points, bool bold)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(r);
    QFont f(QStringLiteral("Arial"));
    // A scale factor of zero or less counts as 1, which keeps the size positive; 7.8 points at a
    // factor of 1.25 become 9.75.
    f.setPointSizeF(points * double(gScaleFactor > 0 ? gScaleFactor : 1.0f));
    f.setBold(bold);
    l->setFont(f);
    l->setText(text);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

} // namespace

frmSplash* frmSplash::instance()
{
    return pf::GlobalForm<frmSplash>::get();
}
frmSplash* frmSplash::ifLoaded()
{
    return pf::GlobalForm<frmSplash>::ifLoaded();
}
void frmSplash::unloadInstance()
{
    pf::GlobalForm<frmSplash>::unload();
}

frmSplash::frmSplash()
    : pf::Form(QStringLiteral("frmSplash"), nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    Form_Load();
}

// Repeats the step of Form_Unload for a form destroyed without being unloaded; a sink left behind
// would call setStatus on a destroyed object.
frmSplash::~frmSplash()
{
    modStatus::setSink(nullptr);
}

void frmSplash::Form_Load()
{
    using pf::Twips::designRect;
    // Fixed size, no caption; the frame below stands in for the dialog border.
    setFixedSize(pf::Twips::designPx(4500), pf::Twips::designPx(3000));
    auto* border = new QFrame(this);
    border->setFrameStyle(QFrame::Panel | QFrame::Raised);
    border->setLineWidth(2);
    border->setGeometry(rect());

    imgBack = picture(this, QStringLiteral("splashback.png"), designRect(0, 0, 4425, 2925));
    imgCompany =
        picture(this, QStringLiteral("splashcompany.png"), designRect(240, 220, 2760, 480));
    lblweb = label(this, QStringLiteral("razozodi.example.org"), designRect(2475, 540, 1650, 200),
                   7.8, false);
    imgRazozodiLog =
        picture(this, QStringLiteral("splashrazozodi.png"), designRect(1560, 680, 2244, 600));
    imgLogo = picture(this, QStringLiteral("splashlogo.png"), designRect(240, 840, 1200, 1272));
    lblVersion =
        label(this, QStringLiteral("Version  1.0.0"), designRect(1560, 1284, 1548, 288), 12, true);
    lblVersion->adjustSize();
    lblCopy = label(this,
                    QStringLiteral("Copyright (c) 2026 the Razozodi developers\n"
                                   "Free to use under the Razozodi licence\n"
                                   "Notes that stick around"),
                    designRect(1560, 1590, 456, 192), 7.8, false);
    // The design box is too small for three lines, so the label grows to its text and keeps just
    // the box's left and top.
    lblCopy->adjustSize();
    lblTxtStatus =
        label(this, QStringLiteral("Status:"), designRect(240, 2400, 492, 252), 7.8, false);
    lblInfo = label(this, QString(), designRect(840, 2400, 3240, 252), 7.8, false);
    // Later children stack above earlier ones and would cover the frame. Once raised it lies over
    // them all, so mouse events have to pass through it.
    border->raise();
    border->setAttribute(Qt::WA_TransparentForMouseEvents);

    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect g = geometry();
        g.moveCenter(s->geometry().center());
        move(g.topLeft());
    }
    // Comes after the labels are made, because setStatus writes to lblInfo.
    modStatus::setSink([this](const QString& text) { setStatus(text); });
}

void frmSplash::setStatus(const QString& text)
{
    lblInfo->setText(text);
    // repaint() paints at once, where update() would wait for the event loop, so the text shows
    // even during a long start-up step.
    lblInfo->repaint();
}

void frmSplash::Form_Unload()
{
    modStatus::setSink(nullptr);
}
