/*
 * Builds the About window from design coordinates and opens the Credits and Licence windows
 * modally over it. The constructor creates the controls, registers their design rectangles and
 * ends with Form_Load, which fills in the texts, scales the form, fixes its size and centres it.
 * The separator is scaled separately, from its own end points.
 */
#include "mainwindow/frmAbout.h"

#include "core/modGlobals.h"
#include "mainwindow/frmCredits.h"
#include "mainwindow/frmLicense.h"
#include "mainwindow/modDialogs.h"
#include "mainwindow/modProgramIcon.h"
#include "notewindow/modForms.h"
#include "notewindow/modFormsAll.h"
#include "platform/Twips.h"
#include "platformgui/Modal.h"
#include "platformgui/ScreenCentre.h"
#include "platformgui/X11.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVersionNumber>

namespace
{
constexpr double kClientWidth = 5796, kClientHeight = 2676;
const QString kProgramTitle = QStringLiteral("Razozodi");
const QString kProgramVersion = QStringLiteral("1.0.0");

// Shows the window modally over the About window, which is active again after
// it unless its own end came meanwhile.
template <class Window> void showOver(frmAbout* about)
{
    QPointer<frmAbout> self(about);
    pf::Modal::show(Window::instance());
    // The OK buttons of these windows only hide them, so the instance has to be unloaded here for
    // the next opening to start with a new one.
    Window::unloadInstance();
    if (self)
        self->activateWindow();
}
} // namespace

QString frmAbout::versionText()
{
    QString text = QCoreApplication::applicationVersion();
    // Only the leading numbers count, and missing ones read as zero: "2.5-beta" gives "Version
    // 2.5.0". A text without a leading number, such as an empty one, is null and gives way to
    // kProgramVersion.
    if (QVersionNumber::fromString(text).isNull())
        text = kProgramVersion;
    const QVersionNumber v = QVersionNumber::fromString(text);
    return QStringLiteral("Version %1.%2.%3")
        .arg(v.majorVersion())
        .arg(v.minorVersion())
        .arg(v.microVersion());
}

frmAbout::frmAbout() : pf::Form(QStringLiteral("frmAbout"), nullptr, modDialogs::kCloseOnly)
{
    pf::X11::keepOffTaskbar(this); // no taskbar button, as the dialog it is
    modDialogs::useDesignFont(this);

    imgRazozodi = new QLabel(this);
    imgRazozodi->setObjectName(QStringLiteral("imgRazozodi"));
    imgRazozodi->setScaledContents(true);
    const QPixmap icon = modProgramIcon::picture();
    if (!icon.isNull())
        imgRazozodi->setPixmap(icon);
    modForms::SetDesign(imgRazozodi, 120, 240, 384, 384);

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setTextFormat(Qt::PlainText);
    QFont tf = lblTitle->font();
    tf.setPointSizeF(12);
    lblTitle->setFont(tf);
    modForms::SetDesign(lblTitle, 746, 120, 3411, 240);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setTextFormat(Qt::PlainText);
    modForms::SetDesign(lblVersion, 746, 450, 3411, 228);

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::NoFrame);
    // A frame without a shape draws nothing itself; the white background fill is what makes the
    // line visible.
    Line1->setAutoFillBackground(true);
    QPalette lp = Line1->palette();
    lp.setColor(QPalette::Window, Qt::white);
    Line1->setPalette(lp);

    auto button = [this](const char* name, const char* text, double l, double t, double w,
                         double h) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        modForms::SetDesign(b, l, t, w, h);
        return b;
    };
    cmdLicense = button("cmdLicense", "License", 4245, 168, 1259, 344);
    cmdOK = button("cmdOK", "OK", 4245, 1680, 1260, 345);
    cmdCredits = button("cmdCredits", "Credits", 4245, 2136, 1245, 345);
    connect(cmdLicense, &QPushButton::clicked, this, [this] { cmdLicense_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCredits, &QPushButton::clicked, this, [this] { cmdCredits_Click(); });

    // The window's own design size must be known before Form_Load scales the form.
    modForms::SetDesign(this, 0, 0, kClientWidth, kClientHeight);
    Form_Load();
}

// Called at the end of the constructor, once all controls exist. It multiplies the line's end
// points in place, so a second call on the same window would scale them twice.
void frmAbout::Form_Load()
{
    setWindowTitle(QStringLiteral("About Razozodi"));
    lblVersion->setText(versionText());
    lblTitle->setText(kProgramTitle);
    // A line has no bounds for the window's scaling to change.
    Line1X1 *= gScaleFactor;
    Line1Y1 *= gScaleFactor;
    Line1X2 *= gScaleFactor;
    Line1Y2 *= gScaleFactor;
    modForms::ScaleForm(this);
    // Freezes the size the scaling has just produced; centring comes last because it depends on
    // that size.
    setFixedSize(size());
    const int x1 = pf::Twips::toPx(Line1X1), y1 = pf::Twips::toPx(Line1Y1);
    const int x2 = pf::Twips::toPx(Line1X2), y2 = pf::Twips::toPx(Line1Y2);
    // The end points may come in either order. Line1Y1 and Line1Y2 both start at 1440, so the
    // height comes out as 0 and is raised to one pixel to keep the line visible.
    Line1->setGeometry(qMin(x1, x2), qMin(y1, y2), qMax(1, qAbs(x2 - x1)), qMax(1, qAbs(y2 - y1)));
    pf::ScreenCentre::place(this);
}

void frmAbout::Form_Unload()
{
    modForms::ShowHiddenNotes();
}

void frmAbout::cmdCredits_Click()
{
    showOver<frmCredits>(this);
}

void frmAbout::cmdLicense_Click()
{
    showOver<frmLicense>(this);
}

void frmAbout::cmdOK_Click()
{
    // Unloads the window itself, unlike the OK buttons of Credits and Licence, which leave that to
    // showOver.
    unloadInstance();
}
