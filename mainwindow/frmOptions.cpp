#include "mainwindow/frmOptions.h"

#include "core/modCopyObject.h"
#include "core/modFileIOOptions.h"
#include "core/modGlobals.h"
#include "core/modNumerics.h"
#include "notedialogs/CheckLabel.h"
#include "notedialogs/modTextFit.h"
#include "notewindow/modForms.h"
#include "notewindow/modFormsAll.h"
#include "platform/Mouse.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platformgui/Color.h"
#include "platformgui/CommonDialog.h"
#include "platformgui/ScreenCentre.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace
{

// Outer size of the dialog, and the border and caption a fixed-single window
// takes of it on the designed display.
constexpr double kOuterWidth = 4656, kOuterHeight = 4836;
constexpr double kFrameWidth = 90, kFrameHeight = 390;
constexpr double kPageLeft = 250, kPageTop = 500;
constexpr double kPageWidth = 4164;
constexpr double kFontPoints = 8;
constexpr double kCheckWidth = 132, kCheckHeight = 192;
constexpr double kLabelHeight = 195;
constexpr qint32 kHighestPort = 65535;

const char* const kCaption = "rzCaption";
const char* const kSwatch = "rzSwatch";

const QString kChooseFile = QStringLiteral("Choose file");

// A button that shows a colour inside its face.
class SwatchButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPushButton::paintEvent(event);
        QPainter p(this);
        const int inset = qMax(3, width() / 6);
        p.fillRect(rect().adjusted(inset, inset, -inset, -inset),
                   pf::Color::toQColor(property(kSwatch).toInt()));
    }
};

// Numbers as the person's locale writes them, without group separators.
QLocale numberLocale()
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

bool readNumber(const QString& text, double& value)
{
    const QString t = text.trimmed();
    bool ok = false;
    value = numberLocale().toDouble(t, &ok);
    if (!ok)
        value = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(value);
}

QIcon programIcon()
{
    for (const char* name : {"/razozodi.ico", "/razozodi.png"}) {
        const QPixmap p(gImagesPath + QLatin1String(name));
        if (!p.isNull())
            return QIcon(p);
    }
    return QIcon();
}

} // namespace

struct frmOptions::FileChoice {
    QPushButton* button;
    QString clsprogramoptions::*option;
    QString title;
    QString filter;
    VBBool (*typeTest)(const QString&);
    QString refusal;
};

frmOptions* frmOptions::instance()
{
    return pf::GlobalForm<frmOptions>::get();
}
frmOptions* frmOptions::ifLoaded()
{
    return pf::GlobalForm<frmOptions>::ifLoaded();
}
void frmOptions::unloadInstance()
{
    pf::GlobalForm<frmOptions>::unload();
}

frmOptions::frmOptions()
    : pf::Form(QStringLiteral("frmOptions"), nullptr,
               Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint),
      mOptions(std::make_unique<clsprogramoptions>())
{
    build();
    Form_Load();
}

// --- building ---

void frmOptions::build()
{
    setWindowTitle(QStringLiteral("Program Options - Razozodi"));
    setWindowIcon(programIcon());
    QFont f = font();
    f.setPointSizeF(kFontPoints);
    setFont(f);

    auto place = [](QWidget* w, const char* name, double l, double t, double wd, double h) {
        w->setObjectName(QLatin1String(name));
        modForms::SetDesign(w, l, t, wd, h);
    };
    auto label = [&](QWidget* parent, const char* name, const char* text, double l, double t,
                     double w) {
        auto* lbl = new QLabel(QString::fromLatin1(text), parent);
        lbl->setTextFormat(Qt::PlainText);
        place(lbl, name, l, t, w, kLabelHeight);
        return lbl;
    };
    auto frame = [&](QWidget* parent, const char* name, const char* text, double l, double t,
                     double w, double h) {
        auto* g = new QGroupBox(QString::fromLatin1(text), parent);
        place(g, name, l, t, w, h);
        return g;
    };
    auto textBox = [&](QWidget* parent, const char* name, double l, double t, double w,
                       int maxLength) {
        auto* box = new QLineEdit(parent);
        box->setMaxLength(maxLength);
        place(box, name, l, t, w, 288);
        box->installEventFilter(this);
        return box;
    };
    auto button = [&](QWidget* parent, const char* name, const QString& text, double l, double t,
                      double w, double h) {
        auto* b = new QPushButton(text, parent);
        b->setAutoDefault(false);
        place(b, name, l, t, w, h);
        b->installEventFilter(this);
        return b;
    };
    auto fileButton = [&](QWidget* parent, const char* name, double l, double t, double w) {
        QPushButton* b = button(parent, name, kChooseFile, l, t, w, 372);
        b->setProperty(kCaption, kChooseFile);
        return b;
    };
    auto swatch = [&](QWidget* parent, const char* name, double l, double t) {
        auto* b = new SwatchButton(parent);
        b->setAutoDefault(false);
        b->setProperty(kSwatch, 0);
        place(b, name, l, t, 252, 252);
        b->installEventFilter(this);
        return static_cast<QPushButton*>(b);
    };
    // A bare box with its label and the dotted shape over the label.
    auto option = [&](QWidget* parent, QCheckBox*& box, QLabel*& lbl, QFrame*& sha,
                      const char* boxName, const char* lblName, const char* shaName,
                      const char* text, double boxLeft, double boxTop, double lblLeft,
                      double lblTop, double shaWidth, double shaHeight) {
        box = CheckLabel::makeBox(parent, boxName);
        modForms::SetDesign(box, boxLeft, boxTop, kCheckWidth, kCheckHeight);
        box->installEventFilter(this);
        lbl = label(parent, lblName, text, lblLeft, lblTop, shaWidth);
        modForms::SetDesign(lbl, lblLeft, lblTop, shaWidth, shaHeight);
        sha = CheckLabel::makeFocusShape(parent, shaName);
        modForms::SetDesign(sha, lblLeft, lblTop, shaWidth, shaHeight);
        QCheckBox* b = box;
        CheckLabel::bind(box, lbl, sha,
                         [b] { CheckLabel::focusAndToggle(b, Qt::MouseFocusReason); });
    };

    TabOptions = new QTabWidget(this);
    place(TabOptions, "TabOptions", 120, 120, 4350, 3828);
    for (const char* caption : {"General", "Appearance", "Alarm/Password", "Networking"})
        TabOptions->addTab(new QWidget, QString::fromLatin1(caption));
    TabOptions->setFocusPolicy(Qt::NoFocus);
    TabOptions->tabBar()->setFocusPolicy(Qt::NoFocus);

    const double pageHeights[4] = {3330, 3300, 3300, 3330};
    for (int i = 0; i < 4; ++i) {
        fraOptions[i] = new QFrame(this);
        fraOptions[i]->setFrameShape(QFrame::NoFrame);
        const QByteArray name = "fraOptions" + QByteArray::number(i);
        place(fraOptions[i], name.constData(), 0, 0, kPageWidth, pageHeights[i]);
    }

    // General
    QWidget* page = fraOptions[0];
    fraPersonal = frame(page, "fraPersonal", "Personal", 0, 0, 4092, 1332);
    lblName = label(fraPersonal, "lblName", "Name:", 120, 281, 540);
    txtName = textBox(fraPersonal, "txtName", 680, 240, 3290, 255);
    lblNameTitle = label(fraPersonal, "lblNameTitle", "Title:", 120, 650, 420);
    txtNameTitle = textBox(fraPersonal, "txtNameTitle", 550, 600, 3430, 255);
    lblOrg = label(fraPersonal, "lblOrg", "Organization:", 120, 1000, 1020);
    txtOrg = textBox(fraPersonal, "txtOrg", 1150, 960, 2830, 255);
    fraMisc = frame(page, "fraMisc", "Miscellaneous", 0, 1400, 4092, 1875);
    option(fraMisc, chkOnTop, lblOnTop, shaOnTop, "chkOnTop", "lblOnTop", "shaOnTop",
           "Always on top", 120, 260, 360, 260, 1010, 200);
    option(fraMisc, chkToolbar, lblToolbar, shaToolBar, "chkToolbar", "lblToolbar", "shaToolBar",
           "Toolbar", 120, 600, 360, 600, 612, 204);
    option(fraMisc, chkTitle, lblTitle, shaTitle, "chkTitle", "lblTitle", "shaTitle",
           "Prompt for new jotling title", 120, 940, 360, 936, 1950, 204);
    lblSize1 = label(fraMisc, "lblSize1", "Default jotling size:", 120, 1225, 1800);
    lblSize2 = label(fraMisc, "lblSize2", "Height:", 240, 1488, 580);
    txtSizeHeight = textBox(fraMisc, "txtSizeHeight", 840, 1440, 400, 20);
    lblSize3 = label(fraMisc, "lblSize3", "in.", 1284, 1488, 260);
    lblSize6 = label(fraMisc, "lblSize6", "X", 1560, 1488, 200);
    lblSize4 = label(fraMisc, "lblSize4", "Width:", 1800, 1488, 520);
    txtSizeWidth = textBox(fraMisc, "txtSizeWidth", 2328, 1440, 400, 20);
    lblSize5 = label(fraMisc, "lblSize5", "in.", 2772, 1488, 260);

    // Appearance
    page = fraOptions[1];
    fraFont = frame(page, "fraFont", "Font", 0, 0, 4092, 1452);
    lblFont1 = label(fraFont, "lblFont1", "Font name:", 120, 240, 940);
    lblFontName = label(fraFont, "lblFontName", "", 1080, 240, 2772);
    lblFont2 = label(fraFont, "lblFont2", "Font size:", 120, 480, 940);
    lblFontSize = label(fraFont, "lblFontSize", "", 1080, 480, 2772);
    lblFont3 = label(fraFont, "lblFont3", "Font style:", 120, 720, 940);
    lblFontStyle = label(fraFont, "lblFontStyle", "", 1080, 720, 2772);
    cmdFont =
        button(fraFont, "cmdFont", QStringLiteral("Change font options"), 240, 948, 3500, 372);
    fraColors = frame(page, "fraColors", "Colors and Backgrounds", 0, 1550, 4092, 1740);
    lblForeColor = label(fraColors, "lblForeColor", "Text color:", 120, 264, 820);
    cmdForeColor = swatch(fraColors, "cmdForeColor", 960, 240);
    lblBackColor = label(fraColors, "lblBackColor", "Background color:", 120, 624, 1420);
    cmdBackColor = swatch(fraColors, "cmdBackColor", 1560, 600);
    option(fraColors, chkBackPic, lblBackPic, shaBackPic, "chkBackPic", "lblBackPic", "shaBackPic",
           "Display background picture:", 120, 960, 360, 960, 2000, 200);
    cmdPicFile = fileButton(fraColors, "cmdPicFile", 480, 1188, 3500);

    // Alarm/Password
    page = fraOptions[2];
    fraAlarmIn = frame(page, "fraAlarmIn", "Alarm", 0, 0, 4092, 1570);
    lblAlarm1 = label(fraAlarmIn, "lblAlarm1", "Getting attention:", 120, 264, 1600);
    option(fraAlarmIn, chkSoundFile, lblSoundFile, shaSoundFile, "chkSoundFile", "lblSoundFile",
           "shaSoundFile", "Play sound (*.wav):", 360, 516, 600, 516, 1370, 200);
    cmdSoundFile = fileButton(fraAlarmIn, "cmdSoundFile", 720, 744, 3240);
    option(fraAlarmIn, chkFlash, lblFlash, shaFlash, "chkFlash", "lblFlash", "shaFlash",
           "Flashing window", 360, 1200, 600, 1200, 1200, 200);
    fraPasswordIn = frame(page, "fraPasswordIn", "Password", 0, 1680, 4092, 1452);
    option(fraPasswordIn, chkPwd1, lblPwd1, shaPwd1, "chkPwd1", "lblPwd1", "shaPwd1",
           "Open / Close", 120, 265, 360, 265, 975, 200);
    option(fraPasswordIn, chkPwd2, lblPwd2, shaPwd2, "chkPwd2", "lblPwd2", "shaPwd2", "Read-only",
           120, 625, 360, 625, 775, 200);

    // Networking
    page = fraOptions[3];
    fraEmail = frame(page, "fraEmail", "E-mail", 0, 0, 4092, 1512);
    lblEmailAddress = label(fraEmail, "lblEmailAddress", "E-mail address:", 120, 280, 1220);
    txtEmailAddress = textBox(fraEmail, "txtEmailAddress", 1360, 240, 2580, 255);
    lblSmtpServer = label(fraEmail, "lblSmtpServer", "SMTP server:", 120, 670, 1220);
    txtSmtpServer = textBox(fraEmail, "txtSmtpServer", 1360, 620, 2580, 255);
    lblAddressBook = label(fraEmail, "lblAddressBook", "Address book:", 120, 1080, 1180);
    cmdAddressBook = fileButton(fraEmail, "cmdAddressBook", 1320, 1008, 2652);
    fraSend = frame(page, "fraSend", "Send", 0, 1600, 4092, 1140);
    lblListeningPort = label(fraSend, "lblListeningPort", "Listening port:", 120, 280, 1090);
    txtListeningPort = textBox(fraSend, "txtListeningPort", 1225, 240, 500, 5);
    lblSendBook = label(fraSend, "lblSendBook", "Send book:", 120, 690, 940);
    cmdSendBook = fileButton(fraSend, "cmdSendBook", 1080, 628, 2892);

    fraCommand = new QFrame(this);
    fraCommand->setFrameShape(QFrame::NoFrame);
    place(fraCommand, "fraCommand", 370, 3950, 4212, 612);
    cmdOK = button(fraCommand, "cmdOK", QStringLiteral("OK"), 240, 70, 1215, 375);
    cmdCancel = button(fraCommand, "cmdCancel", QStringLiteral("Cancel"), 1560, 70, 1215, 375);
    cmdDefaults =
        button(fraCommand, "cmdDefaults", QStringLiteral("Defaults"), 2880, 70, 1215, 375);

    // Sizes itself to its caption; lies outside the client area.
    lblTest = new QLabel(this);
    lblTest->setObjectName(QStringLiteral("lblTest"));
    lblTest->setTextFormat(Qt::PlainText);
    lblTest->move(pf::Twips::designPx(4920), pf::Twips::designPx(120));
    lblTest->hide();

    // Tab-key order, by the designed tab places.
    QWidget* order[] = {
        txtName,          txtNameTitle, txtOrg,     chkOnTop,        chkToolbar,    chkTitle,
        txtSizeHeight,    txtSizeWidth, cmdOK,      cmdCancel,       cmdDefaults,   cmdFont,
        cmdForeColor,     cmdBackColor, chkBackPic, cmdPicFile,      chkSoundFile,  cmdSoundFile,
        chkFlash,         chkPwd1,      chkPwd2,    txtEmailAddress, txtSmtpServer, cmdAddressBook,
        txtListeningPort, cmdSendBook};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(TabOptions, &QTabWidget::currentChanged, this, [this] { TabOptions_Click(); });
    connect(TabOptions->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
        // A press on the tab already selected switches to its page again.
        if (index >= 0 && index == TabOptions->currentIndex())
            TabOptions_Click();
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdDefaults, &QPushButton::clicked, this, [this] { cmdDefaults_Click(); });
    connect(cmdFont, &QPushButton::clicked, this, [this] { cmdFont_Click(); });
    connect(cmdForeColor, &QPushButton::clicked, this, [this] { cmdForeColor_Click(); });
    connect(cmdBackColor, &QPushButton::clicked, this, [this] { cmdBackColor_Click(); });
    connect(cmdPicFile, &QPushButton::clicked, this, [this] { cmdPicFile_Click(); });
    connect(cmdSoundFile, &QPushButton::clicked, this, [this] { cmdSoundFile_Click(); });
    connect(cmdAddressBook, &QPushButton::clicked, this, [this] { cmdAddressBook_Click(); });
    connect(cmdSendBook, &QPushButton::clicked, this, [this] { cmdSendBook_Click(); });

    const std::pair<QCheckBox*, void (frmOptions::*)()> checks[] = {
        {chkOnTop, &frmOptions::chkOnTop_Click},
        {chkToolbar, &frmOptions::chkToolbar_Click},
        {chkTitle, &frmOptions::chkTitle_Click},
        {chkBackPic, &frmOptions::chkBackPic_Click},
        {chkSoundFile, &frmOptions::chkSoundFile_Click},
        {chkFlash, &frmOptions::chkFlash_Click},
        {chkPwd1, &frmOptions::chkPwd1_Click},
        {chkPwd2, &frmOptions::chkPwd2_Click},
    };
    for (const auto& [box, handler] : checks)
        connect(box, &QCheckBox::stateChanged, this, [this, h = handler] { (this->*h)(); });

    const std::pair<QLineEdit*, void (frmOptions::*)()> texts[] = {
        {txtName, &frmOptions::txtName_Change},
        {txtNameTitle, &frmOptions::txtNameTitle_Change},
        {txtOrg, &frmOptions::txtOrg_Change},
        {txtEmailAddress, &frmOptions::txtEmailAddress_Change},
        {txtSmtpServer, &frmOptions::txtSmtpServer_Change},
        {txtSizeHeight, &frmOptions::txtSizeHeight_Change},
        {txtSizeWidth, &frmOptions::txtSizeWidth_Change},
        {txtListeningPort, &frmOptions::txtListeningPort_Change},
    };
    for (const auto& [box, handler] : texts)
        connect(box, &QLineEdit::textChanged, this, [this, h = handler] { (this->*h)(); });
}

void frmOptions::Form_Load()
{
    mOKPressed = false;
    modForms::SetDesign(this, 0, 0, kOuterWidth - kFrameWidth, kOuterHeight - kFrameHeight);
    modForms::ScaleForm(this);
    fitCaptions();
    setFixedSize(size());
    mPageTop = float(kPageTop * gScaleFactor);
    mPageLeft = float(kPageLeft * gScaleFactor);
    selectTab(1);
    TabOptions->setFocusPolicy(Qt::NoFocus);
    pf::ScreenCentre::place(this);
}

void frmOptions::fitCaptions()
{
    // The designed widths were measured in another font: a caption that is
    // wider here grows rather than being cut, and its focus shape with it.
    const QLabel* values[] = {lblTest, lblFontName, lblFontSize, lblFontStyle};
    for (QLabel* lbl : findChildren<QLabel*>()) {
        if (std::find(std::begin(values), std::end(values), lbl) != std::end(values))
            continue;
        const int needed = lbl->sizeHint().width();
        if (needed > lbl->width())
            lbl->resize(needed, lbl->height());
    }
    const std::pair<QLabel*, QFrame*> shapes[] = {
        {lblOnTop, shaOnTop},     {lblToolbar, shaToolBar},     {lblTitle, shaTitle},
        {lblBackPic, shaBackPic}, {lblSoundFile, shaSoundFile}, {lblFlash, shaFlash},
        {lblPwd1, shaPwd1},       {lblPwd2, shaPwd2},
    };
    for (const auto& [lbl, sha] : shapes)
        if (lbl->width() > sha->width())
            sha->resize(lbl->width(), sha->height());
    // Four tabs side by side, never scrolled: a smaller tab font where needed.
    QTabBar* bar = TabOptions->tabBar();
    bar->setUsesScrollButtons(false);
    const auto tabsWidth = [bar] { return bar->sizeHint().width(); };
    QFont tabFont = bar->font();
    while (tabsWidth() > TabOptions->width() - 4 && tabFont.pointSizeF() > 6) {
        tabFont.setPointSizeF(tabFont.pointSizeF() - 0.5);
        bar->setFont(tabFont);
    }
}

void frmOptions::Form_Unload()
{
    modForms::ShowHiddenNotes();
}

// --- public members ---

void frmOptions::Initialize(const clsprogramoptions& options)
{
    auto fresh = std::make_unique<clsprogramoptions>();
    modCopyObject::CopyOptions(options, *fresh);
    mOptions = std::move(fresh);
    const clsprogramoptions& o = *mOptions;

    // Each control's own handler writes its value back into the working copy.
    CheckLabel::setValue(chkPwd1, modNumerics::BoolToCheck(o.PwdOpenCloseOn));
    CheckLabel::setValue(chkPwd2, modNumerics::BoolToCheck(o.PwdReadonlyOn));
    CheckLabel::setValue(chkSoundFile, modNumerics::BoolToCheck(o.SoundFileOn));
    if (o.SoundFileOn != vbTrue && o.SoundFile.isEmpty())
        setFileCaption(cmdSoundFile, kChooseFile);
    else
        setFileCaption(cmdSoundFile, fittedPath(cmdSoundFile, o.SoundFile));
    CheckLabel::setValue(chkFlash, modNumerics::BoolToCheck(o.FlashOn));
    showFont(o.FontName, o.FontSize, o.FontBoldOn == vbTrue, o.FontItalicOn == vbTrue);
    cmdBackColor->setProperty(kSwatch, o.BackColor);
    cmdBackColor->update();
    cmdForeColor->setProperty(kSwatch, o.ForeColor);
    cmdForeColor->update();
    setFileCaption(cmdPicFile,
                   o.PicFile.isEmpty() ? kChooseFile : fittedPath(cmdPicFile, o.PicFile));
    CheckLabel::setValue(chkBackPic, modNumerics::BoolToCheck(o.BackPicOn));
    CheckLabel::setValue(chkOnTop, modNumerics::BoolToCheck(o.OnTopOn));
    CheckLabel::setValue(chkToolbar, modNumerics::BoolToCheck(o.ToolBarOn));
    CheckLabel::setValue(chkTitle, modNumerics::BoolToCheck(o.titleBarOnValue()));
    const QLocale loc = numberLocale();
    txtSizeHeight->setText(loc.toString(double(o.FrmHeight / 1440.0f), 'g', 7));
    txtSizeWidth->setText(loc.toString(double(o.FrmWidth / 1440.0f), 'g', 7));
    txtName->setText(o.NameName);
    txtNameTitle->setText(o.NameTitle);
    txtOrg->setText(o.Org);
    txtSmtpServer->setText(o.SMTPServer);
    txtListeningPort->setText(o.ListeningPort());
    txtEmailAddress->setText(o.EmailAddress);
    setFileCaption(cmdAddressBook, o.AddressBook.isEmpty()
                                       ? kChooseFile
                                       : fittedPath(cmdAddressBook, o.AddressBook));
    setFileCaption(cmdSendBook,
                   o.SendBook.isEmpty() ? kChooseFile : fittedPath(cmdSendBook, o.SendBook));
    // Filling a box puts its caret at the end; a narrow box would then show only
    // the end of a long value.
    for (QLineEdit* box : {txtName, txtNameTitle, txtOrg, txtSizeHeight, txtSizeWidth,
                           txtEmailAddress, txtSmtpServer, txtListeningPort})
        ResetTextBox(box);
}

void frmOptions::OptionsResult(clsprogramoptions& options)
{
    if (!mOKPressed)
        return;
    modCopyObject::CopyOptions(*mOptions, options);
    if (!gProgramOptions)
        return;
    if (gNewNoteProps)
        modCopyObject::CopyOptionsToNote(*gProgramOptions, *gNewNoteProps);
    // The options apply either way; a failed write would otherwise lose them
    // at the next start without a word.
    if (!modFileIO::WriteOptionsFile())
        pf::MsgBox::show(QStringLiteral("The options could not be saved to ") + gSetPath +
                             QStringLiteral(".\nThey apply until the program ends."),
                         pf::MsgBox::Exclamation, QStringLiteral("Options Not Saved"));
}

QString frmOptions::caption(const QPushButton* button)
{
    return button ? button->property(kCaption).toString() : QString();
}

qint32 frmOptions::swatchColor(const QPushButton* button)
{
    return button ? button->property(kSwatch).toInt() : 0;
}

int frmOptions::checkValue(const QCheckBox* box)
{
    return CheckLabel::value(box);
}

void frmOptions::selectTab(int index)
{
    if (index < 1 || index > TabOptions->count())
        return;
    {
        const QSignalBlocker quiet(TabOptions);
        TabOptions->setCurrentIndex(index - 1);
    }
    // Selecting by code switches the page too, also to the page already shown.
    TabOptions_Click();
}

int frmOptions::selectedTab() const
{
    return TabOptions->currentIndex() + 1;
}

// --- pages and keys ---

QWidget* frmOptions::firstControlOfPage(int page) const
{
    switch (page) {
    case 0:
        return txtName;
    case 1:
        return cmdFont;
    case 2:
        return chkSoundFile;
    default:
        return txtEmailAddress;
    }
}

void frmOptions::TabOptions_Click()
{
    for (int i = 0; i < TabOptions->count() && i < 4; ++i)
        if (auto* frame = findChild<QFrame*>(QStringLiteral("fraOptions%1").arg(i)))
            frame->hide();
    const int page = selectedTab() - 1;
    auto* shown = findChild<QFrame*>(QStringLiteral("fraOptions%1").arg(page));
    if (!shown)
        return;
    shown->move(pf::Twips::toPx(mPageLeft), pf::Twips::toPx(mPageTop));
    shown->show();
    shown->raise();
    if (isVisible())
        firstControlOfPage(page)->setFocus(Qt::OtherFocusReason);
}

void frmOptions::HandleCtrlTab(int keyCode, int shift)
{
    if (keyCode != 9 || shift != 2)
        return;
    const int n = TabOptions->count();
    selectTab(selectedTab() == n ? 1 : selectedTab() + 1);
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        const int code = (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) ? 9 : k->key();
        HandleCtrlTab(code, pf::Mouse::shift(k->modifiers()));
        break;
    }
    case QEvent::FocusIn:
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            box->setSelection(0, int(box->text().size()));
        break;
    case QEvent::FocusOut:
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            if (box == txtListeningPort)
                txtListeningPort_LostFocus();
            ResetTextBox(box);
        }
        break;
    default:
        break;
    }
    return pf::Form::eventFilter(watched, event);
}

void frmOptions::showEvent(QShowEvent* event)
{
    pf::Form::showEvent(event);
    // The lowest tab place of the page shown takes the focus.
    if (!focusWidget() || !focusWidget()->isVisibleTo(this))
        firstControlOfPage(selectedTab() - 1)->setFocus(Qt::TabFocusReason);
}

void frmOptions::ResetTextBox(QLineEdit* box)
{
    box->deselect();
    box->setCursorPosition(0);
    box->update();
}

// --- text fitting ---

QString frmOptions::ShortenString(const QString& text, float maxWidth, const QString& fontName,
                                  float fontSize)
{
    return modTextFit::ShortenString(lblTest, text, maxWidth, fontName, fontSize);
}

QString frmOptions::ShortenPath(const QString& text, float maxWidth, const QString& fontName,
                                float fontSize)
{
    return modTextFit::ShortenPath(lblTest, text, maxWidth, fontName, fontSize);
}

QString frmOptions::fittedPath(QPushButton* button, const QString& path)
{
    const float width = float(pf::Twips::fromPx(button->width())) - gFileButtonMargin;
    return ShortenPath(path, width, button->font().family(), float(button->font().pointSizeF()));
}

void frmOptions::setFileCaption(QPushButton* button, const QString& text)
{
    button->setProperty(kCaption, text);
    button->setText(modForms::DoubleAmpersand(text));
    button->setToolTip(QString());
    button->update();
}

void frmOptions::showFont(const QString& name, float size, bool bold, bool italic)
{
    lblFontName->setText(ShortenString(name, float(pf::Twips::fromPx(lblFontName->width())),
                                       lblFontName->font().family(),
                                       float(lblFontName->font().pointSizeF())));
    const float whole = modNumerics::RoundSingle(size);
    lblFontSize->setText(std::isfinite(whole) ? QString::number(double(whole), 'f', 0) : QString());
    lblFontStyle->setText(bold && italic ? QStringLiteral("Bold Italic")
                          : bold         ? QStringLiteral("Bold")
                          : italic       ? QStringLiteral("Italic")
                                         : QStringLiteral("Regular"));
}

// --- editing ---

void frmOptions::txtName_Change()
{
    mOptions->NameName = txtName->text();
}
void frmOptions::txtNameTitle_Change()
{
    mOptions->NameTitle = txtNameTitle->text();
}
void frmOptions::txtOrg_Change()
{
    mOptions->Org = txtOrg->text();
}
void frmOptions::txtEmailAddress_Change()
{
    mOptions->EmailAddress = txtEmailAddress->text();
}
void frmOptions::txtSmtpServer_Change()
{
    mOptions->SMTPServer = txtSmtpServer->text();
}

void frmOptions::sizeChange(QLineEdit* box, float& option)
{
    double inches = 0;
    if (!readNumber(box->text(), inches) || std::fabs(inches) > double(FLT_MAX))
        return;
    const float twips = float(inches) * 1440.0f;
    if (std::isfinite(twips))
        option = twips;
}

void frmOptions::txtSizeHeight_Change()
{
    sizeChange(txtSizeHeight, mOptions->FrmHeight);
}
void frmOptions::txtSizeWidth_Change()
{
    sizeChange(txtSizeWidth, mOptions->FrmWidth);
}

void frmOptions::txtListeningPort_Change()
{
    double value = 0;
    qint32 port = 0;
    if (readNumber(txtListeningPort->text(), value)) {
        const double whole = std::nearbyint(value);
        if (whole >= double(std::numeric_limits<qint32>::min()) &&
            whole <= double(std::numeric_limits<qint32>::max()))
            port = qint32(whole);
    }
    mOptions->setListeningPort(QString::number(port));
}

void frmOptions::txtListeningPort_LostFocus()
{
    if (mOptions->listeningPortValue() == 0)
        txtListeningPort->setText(QStringLiteral("0"));
}

void frmOptions::chkOnTop_Click()
{
    CheckLabel::storeChange(chkOnTop, mOptions->OnTopOn);
}
void frmOptions::chkToolbar_Click()
{
    CheckLabel::storeChange(chkToolbar, mOptions->ToolBarOn);
}
void frmOptions::chkBackPic_Click()
{
    CheckLabel::storeChange(chkBackPic, mOptions->BackPicOn);
}
void frmOptions::chkSoundFile_Click()
{
    CheckLabel::storeChange(chkSoundFile, mOptions->SoundFileOn);
}
void frmOptions::chkFlash_Click()
{
    CheckLabel::storeChange(chkFlash, mOptions->FlashOn);
}
void frmOptions::chkPwd1_Click()
{
    CheckLabel::storeChange(chkPwd1, mOptions->PwdOpenCloseOn);
}
void frmOptions::chkPwd2_Click()
{
    CheckLabel::storeChange(chkPwd2, mOptions->PwdReadonlyOn);
}
void frmOptions::chkTitle_Click()
{
    VBBool on = mOptions->titleBarOnValue();
    CheckLabel::storeChange(chkTitle, on);
    mOptions->setTitleBarOn(on == vbTrue ? QStringLiteral("True") : QStringLiteral("False"));
}

void frmOptions::lblOnTop_Click()
{
    CheckLabel::focusAndToggle(chkOnTop, Qt::MouseFocusReason);
}
void frmOptions::lblToolbar_Click()
{
    CheckLabel::focusAndToggle(chkToolbar, Qt::MouseFocusReason);
}
void frmOptions::lblTitle_Click()
{
    CheckLabel::focusAndToggle(chkTitle, Qt::MouseFocusReason);
}
void frmOptions::lblBackPic_Click()
{
    CheckLabel::focusAndToggle(chkBackPic, Qt::MouseFocusReason);
}
void frmOptions::lblSoundFile_Click()
{
    CheckLabel::focusAndToggle(chkSoundFile, Qt::MouseFocusReason);
}
void frmOptions::lblFlash_Click()
{
    CheckLabel::focusAndToggle(chkFlash, Qt::MouseFocusReason);
}
void frmOptions::lblPwd1_Click()
{
    CheckLabel::focusAndToggle(chkPwd1, Qt::MouseFocusReason);
}
void frmOptions::lblPwd2_Click()
{
    CheckLabel::focusAndToggle(chkPwd2, Qt::MouseFocusReason);
}

// --- choosers ---

void frmOptions::chooseColor(QPushButton* button, qint32& option)
{
    qint32 color = option;
    pf::CommonDialog::ShowColor(color, 5);
    button->setProperty(kSwatch, color);
    button->update();
    option = color;
}

void frmOptions::cmdForeColor_Click()
{
    chooseColor(cmdForeColor, mOptions->ForeColor);
}
void frmOptions::cmdBackColor_Click()
{
    chooseColor(cmdBackColor, mOptions->BackColor);
}

void frmOptions::cmdFont_Click()
{
    pf::CommonDialog::Font request;
    request.fontName = mOptions->FontName;
    const float presetSize = modNumerics::RoundSingle(mOptions->FontSize);
    request.fontSize = presetSize;
    request.fontBold = mOptions->FontBoldOn == vbTrue;
    request.fontItalic = mOptions->FontItalicOn == vbTrue;
    request.flags = 1;
    pf::CommonDialog::ShowFont(request);
    // OK with the size left alone keeps the stored size, fraction and all.
    const float size =
        request.accepted && request.fontSize == presetSize ? mOptions->FontSize : request.fontSize;
    showFont(request.fontName, size, request.fontBold, request.fontItalic);
    mOptions->FontName = request.fontName;
    mOptions->FontSize = size;
    mOptions->FontBoldOn = request.fontBold ? vbTrue : vbFalse;
    mOptions->FontItalicOn = request.fontItalic ? vbTrue : vbFalse;
}

void frmOptions::chooseFile(const FileChoice& c)
{
    pf::CommonDialog::OpenFile request;
    request.filter = c.filter;
    request.filterIndex = 1;
    request.dialogTitle = c.title;
    request.fileName = (*mOptions).*c.option;
    request.flags = 201800;
    pf::CommonDialog::ShowOpen(request);
    const QString f = request.fileName;
    if (c.typeTest && !f.isEmpty() && c.typeTest(f) != vbTrue) {
        pf::MsgBox::show(c.refusal, pf::MsgBox::Critical, QStringLiteral("Error"));
        return;
    }
    setFileCaption(c.button, f.isEmpty() ? kChooseFile : fittedPath(c.button, f));
    (*mOptions).*c.option = f;
}

void frmOptions::cmdSoundFile_Click()
{
    chooseFile({cmdSoundFile, &clsprogramoptions::SoundFile, QStringLiteral("Open Sound File"),
                QStringLiteral("WAV Files (*.wav)|*.wav|All Files (*.*)|*.*"),
                &modForms::IsSoundFile, QStringLiteral("Invalid sound file.")});
}

void frmOptions::cmdPicFile_Click()
{
    chooseFile({cmdPicFile, &clsprogramoptions::PicFile, QStringLiteral("Open Picture File"),
                QStringLiteral("All picture files|*.bmp;*.dib;*.gif;*.jpg;*.wmf;*.emf;*.ico;*.cur|"
                               "Bitmaps (*.bmp,*.dib)|*.bmp;*.dib|GIF Images (*.gif)|*.gif|"
                               "JPEG Images (*.jpg)|*.jpg|Metafiles (*.wmf,*.emf)|*.wmf;*.emf|"
                               "Icons (*.ico,*.cur)|*.ico;*.cur|All Files (*.*)|*.*"),
                &modForms::IsPictureFile, QStringLiteral("Invalid image file.")});
}

void frmOptions::cmdAddressBook_Click()
{
    chooseFile(
        {cmdAddressBook, &clsprogramoptions::AddressBook, QStringLiteral("Open Address Book"),
         QStringLiteral("Text files (*.txt)|*.txt|All Files (*.*)|*.*"), nullptr, QString()});
}

void frmOptions::cmdSendBook_Click()
{
    chooseFile({cmdSendBook, &clsprogramoptions::SendBook, QStringLiteral("Open Send Book"),
                QStringLiteral("Text files (*.txt)|*.txt|All Files (*.*)|*.*"), nullptr,
                QString()});
}

// --- Defaults, OK, Cancel ---

void frmOptions::cmdDefaults_Click()
{
    if (gDefaultProgramOptions)
        Initialize(*gDefaultProgramOptions);
}

void frmOptions::cmdOK_Click()
{
    const clsprogramoptions& o = *mOptions;
    if (CheckLabel::value(chkBackPic) == 1 && o.PicFile.isEmpty()) {
        pf::MsgBox::show(QStringLiteral("You have selected to display a background picture.\n"
                                        "Please enter a valid picture file."),
                         pf::MsgBox::Critical, QStringLiteral("Background Picture Error"));
        selectTab(2);
        cmdPicFile->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (CheckLabel::value(chkSoundFile) == 1 && o.SoundFile.isEmpty()) {
        pf::MsgBox::show(QStringLiteral("You have selected to play a sound for the alarm.\n"
                                        "Please enter a valid sound file."),
                         pf::MsgBox::Critical, QStringLiteral("Alarm Sound Error"));
        selectTab(3);
        cmdSoundFile->setFocus(Qt::OtherFocusReason);
        return;
    }
    const auto sizeOk = [](float twips) { return twips >= 720.0f && twips <= 7200.0f; };
    if (!sizeOk(o.FrmHeight) || !sizeOk(o.FrmWidth)) {
        pf::MsgBox::show(QStringLiteral("The default dimensions of a Jotling cannot be less "
                                        "than 0.5 inches or greater than 5 inches.\n"
                                        "Please enter valid dimensions."),
                         pf::MsgBox::Critical, QStringLiteral("Jotling Dimensions Error"));
        selectTab(1);
        return;
    }
    // A port no socket can have would only fail at the next start.
    const qint32 port = o.listeningPortValue();
    if (port < 0 || port > kHighestPort) {
        pf::MsgBox::show(QStringLiteral("The listening port must be a whole number from 0 to "
                                        "65535 (0 turns listening off).\n"
                                        "Please enter a valid port."),
                         pf::MsgBox::Critical, QStringLiteral("Listening Port Error"));
        selectTab(4);
        txtListeningPort->setFocus(Qt::OtherFocusReason);
        return;
    }
    mOKPressed = true;
    hide();
}

void frmOptions::cmdCancel_Click()
{
    hide();
}
