/*
 * Lays out the Credits window, a group box of labels above an OK button. The constructor places
 * the controls by design coordinates, then Form_Load fills the list of testers, scales the form,
 * fixes its size and centres it. OK only hides the window, and the code that showed it unloads the
 * instance.
 */
#include "mainwindow/frmCredits.h"

#include "mainwindow/modDialogs.h"
#include "notewindow/modForms.h"
#include "platformgui/ScreenCentre.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace
{
constexpr double kClientWidth = 6060, kClientHeight = 3468;
const QStringList kTestEngineers = {
    QStringLiteral("Ines Okafor"),  QStringLiteral("Tomas Lindqvist"),
    QStringLiteral("Priya Raman"),  QStringLiteral("Jonah Whitaker"),
    QStringLiteral("Keiko Moreau"),
};
} // namespace

frmCredits::frmCredits() : pf::Form(QStringLiteral("frmCredits"), nullptr, modDialogs::kCloseOnly)
{
    setWindowTitle(QStringLiteral("Credits - Razozodi"));
    modDialogs::useDesignFont(this);

    Frame1 = new QGroupBox(QStringLiteral("Credits"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    modForms::SetDesign(Frame1, 120, 120, 5800, 2532);
    auto label = [this](const char* name, const QString& text, double l, double t, double w,
                        double h) {
        // The parent is the group box, so the positions count from its corner and not from the
        // window's.
        auto* lbl = new QLabel(text, Frame1);
        lbl->setObjectName(QLatin1String(name));
        // Plain text also keeps the newlines between the testers' names, which rich text would
        // collapse into spaces.
        lbl->setTextFormat(Qt::PlainText);
        lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        modForms::SetDesign(lbl, l, t, w, h);
        return lbl;
    };
    lblProgrammerLbl =
        label("lblProgrammerLbl", QStringLiteral("Lead Programmer:"), 240, 360, 1900, 240);
    lblProgrammer = label("lblProgrammer", QStringLiteral("Mira Halvorsen"), 2280, 360, 3200, 240);
    lblTestEngLbl =
        label("lblTestEngLbl", QStringLiteral("Software Test Engineers:"), 240, 840, 1900, 240);
    // Left empty until Form_Load. The label ends at 840 + 1560 = 2400, within the frame's height
    // of 2532, so a longer list may need both enlarged.
    lblTestEng = label("lblTestEng", QString(), 2280, 840, 3200, 1560);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setAutoDefault(false);
    modForms::SetDesign(OKButton, 4680, 2880, 1215, 375);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });

    modForms::SetDesign(this, 0, 0, kClientWidth, kClientHeight);
    Form_Load();
}

void frmCredits::Form_Load()
{
    QStringList lines;
    for (const QString& name : kTestEngineers)
        lines << name + QLatin1Char(' ');
    lblTestEng->setText(lines.join(QLatin1Char('\n')));
    modForms::ScaleForm(this);
    setFixedSize(size());
    pf::ScreenCentre::place(this);
}

void frmCredits::OKButton_Click()
{
    hide();
}
