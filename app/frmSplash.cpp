/*
 * Builds the start-up window in design twips, scales it once, centres it and then shows the status
 * texts that arrive through a sink in modStatus. The sink holds a bare pointer to the window, so
 * it is set last and cleared both on unload and on destruction. Texts come in on the busy start-up
 * thread, so painting is forced here and limited in rate.
 */
#include "app/frmSplash.h"

#include "core/modGlobals.h"
#include "core/modStatus.h"
#include "notewindow/modForms.h"

#include <QElapsedTimer>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

namespace
{

// Places are design twips; ScaleForm turns them into the display's size.
QLabel* picture(QWidget* parent, const QString& file, double l, double t, double w, double h)
{
    auto* img = new QLabel(parent);
    modForms::SetDesign(img, l, t, w, h);
    // The picture stretches with its label, so it follows the size ScaleForm gives.
    img->setScaledContents(true);
    QPixmap pm(gImagesPath + QLatin1Char('/') + file);
    if (!pm.isNull()) // a missing picture leaves its place empty
        img->setPixmap(pm);
    return img;
}

QLabel* label(QWidget* parent, const QString& text, double l, double t, double w, double h,
              double points, bool bold)
{
    auto* lbl = new QLabel(parent);
    lbl->setTextFormat(Qt::PlainText);
    modForms::SetDesign(lbl, l, t, w, h);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    lbl->setFont(f);
    lbl->setText(text);
    lbl->setAttribute(Qt::WA_TranslucentBackground);
    return lbl;
}

} // namespace

frmSplash::frmSplash()
    : pf::Form(QStringLiteral("frmSplash"), nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    Form_Load();
}

frmSplash::~frmSplash()
{
    modStatus::setSink(nullptr);
}

void frmSplash::Form_Load()
{
    modForms::SetDesign(this, 0, 0, 4500, 3000);
    imgBack = picture(this, QStringLiteral("splashback.png"), 0, 0, 4425, 2925);
    imgCompany = picture(this, QStringLiteral("splashcompany.png"), 240, 220, 2760, 480);
    lblweb = label(this, QStringLiteral("razozodi.example.org"), 2475, 540, 1650, 200, 7.8, false);
    imgRazozodiLog = picture(this, QStringLiteral("splashrazozodi.png"), 1560, 680, 2244, 600);
    imgLogo = picture(this, QStringLiteral("splashlogo.png"), 240, 840, 1200, 1272);
    lblVersion = label(this, QStringLiteral("Version  1.0.0"), 1560, 1284, 1548, 288, 12, true);
    lblCopy = label(this,
                    QStringLiteral("(c) 2026 the Razozodi developers\n"
                                   "Free under the Razozodi licence\n"
                                   "Notes that stick around"),
                    1560, 1590, 456, 192, 7.8, false);
    lblTxtStatus = label(this, QStringLiteral("Status:"), 240, 2400, 492, 252, 7.8, false);
    lblInfo = label(this, QString(), 840, 2400, 3240, 252, 7.8, false);
    // No caption: this frame stands in for the dialog border.
    auto* border = new QFrame(this);
    border->setFrameStyle(QFrame::Panel | QFrame::Raised);
    border->setLineWidth(2);
    border->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Runs after every SetDesign call. The border has no design place and takes its size from the
    // scaled form below.
    modForms::ScaleForm(this);
    setFixedSize(size());
    border->setGeometry(rect());
    // The text decides the final size: 456 by 192 twips is about 30 by 13 pixels at 15 twips a
    // pixel, too little for the three lines of lblCopy.
    lblVersion->adjustSize();
    lblCopy->adjustSize();

    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect g = geometry();
        g.moveCenter(s->geometry().center());
        move(g.topLeft());
    }
    // lblInfo exists by now, so a status text can be taken from the first call on.
    modStatus::setSink([this](const QString& text) { setStatus(text); });
}

void frmSplash::setStatus(const QString& text)
{
    // Kept before the rate check, so texts that are never painted are in the history too.
    statusHistory().append(text);
    lblInfo->setText(text);
    // Start-up keeps the thread busy, so the line is painted at once; the loader
    // writes a line per record, and a few paints a second are all that show.
    if (m_painted.isValid() && m_painted.elapsed() < kRepaintMs)
        return;
    lblInfo->repaint();
    // Restarted only after a paint: texts at 0, 20 and 60 ms are painted at once at 0 and 60,
    // while the one at 20 only changes the label.
    m_painted.start();
}

QStringList& frmSplash::statusHistory()
{
    // Static, so the list outlives the window and a later splash adds to it.
    static QStringList h;
    return h;
}

void frmSplash::Form_Unload()
{
    modStatus::setSink(nullptr);
}
