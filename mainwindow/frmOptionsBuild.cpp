/*
 * Builds the dialog's widgets, ties their signals to the handlers, lays the form out on load and
 * fits text into the space available. build() makes the tabs, the page frames, the controls on
 * each page and the command row through a Maker, then sets the tab order and connects the signals
 * last. Form_Load works on the finished controls: it scales them, lets captions grow, fixes the
 * window size and shows the first page. The functions at the end prepare display text only,
 * measuring with the hidden lblTest, and leave the options unchanged.
 */
#include "mainwindow/frmOptions.h"

#include "core/modGlobals.h"
#include "core/modNumerics.h"
#include "mainwindow/frmOptionsParts.h"
#include "mainwindow/modDialogs.h"
#include "mainwindow/modProgramIcon.h"
#include "notedialogs/CheckLabel.h"
#include "notedialogs/modTextFit.h"
#include "notewindow/modForms.h"
#include "platform/Twips.h"
#include "platformgui/Color.h"
#include "platformgui/ScreenCentre.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

using namespace frmOptionsParts;

namespace
{

// Outer size of the dialog, and the border and caption a fixed-single window
// takes of it on the designed display.
constexpr double kOuterWidth = 4656, kOuterHeight = 4836;
// Form_Load subtracts these from the outer size to get the client area: 4656 - 90 = 4566 wide and
// 4836 - 390 = 4446 high, in design units.
constexpr double kFrameWidth = 90, kFrameHeight = 390;
// Where the pages belong inside the form. build() puts the page frames at 0,0, and Form_Load turns
// these values into the scaled offsets mPageLeft and mPageTop.
constexpr double kPageLeft = 250, kPageTop = 500;
constexpr double kPageWidth = 4164;
// The size of a bare box without text; its caption is a separate label.
constexpr double kCheckWidth = 132, kCheckHeight = 192;
constexpr double kLabelHeight = 195;

// A button that shows a colour inside its face.
class SwatchButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    // Reads the colour from the kSwatch property at every paint, so the property is the only place
    // that holds it. Setting the property doesn't repaint by itself: code that changes it has to
    // call update() as well.
    void paintEvent(QPaintEvent* event) override
    {
        // The normal button face comes first; painted later, it would cover the colour.
        QPushButton::paintEvent(event);
        QPainter p(this);
        // A sixth of the width, but at least 3 pixels, so the button's border stays visible: a
        // face 30 pixels wide gets an inset of 5, one 12 pixels wide gets 3 instead of 2. The same
        // inset serves the height, which suits the square buttons that swatch() makes.
        const int inset = qMax(3, width() / 6);
        p.fillRect(rect().adjusted(inset, inset, -inset, -inset),
                   pf::Color::toQColor(property(kSwatch).toInt()));
    }
};

} // namespace

// Makes the dialog's controls at their design places, named as the handlers
// and tests know them; boxes and buttons pass their keys to the dialog.
class frmOptions::Maker
{
public:
    explicit Maker(frmOptions* form) : mForm(form) {}

    // Coordinates are in design units and relative to the widget's parent, so a control inside a
    // group box counts from that box and not from the page.
    void place(QWidget* w, const char* name, double l, double t, double wd, double h)
    {
        w->setObjectName(QLatin1String(name));
        modForms::SetDesign(w, l, t, wd, h);
    }
    QLabel* label(QWidget* parent, const char* name, const char* text, double l, double t, double w)
    {
        auto* lbl = new QLabel(QString::fromLatin1(text), parent);
        // Without this, QLabel guesses the format, and a font name that happens to look like
        // markup would be rendered instead of shown as it is.
        lbl->setTextFormat(Qt::PlainText);
        place(lbl, name, l, t, w, kLabelHeight);
        return lbl;
    }
    QGroupBox* frame(QWidget* parent, const char* name, const char* text, double l, double t,
                     double w, double h)
    {
        auto* g = new QGroupBox(QString::fromLatin1(text), parent);
        place(g, name, l, t, w, h);
        return g;
    }
    QLineEdit* textBox(QWidget* parent, const char* name, double l, double t, double w,
                       int maxLength)
    {
        auto* box = new QLineEdit(parent);
        // Qt applies the limit to text set from code too, so a longer stored value is cut when it
        // is put in the box.
        box->setMaxLength(maxLength);
        place(box, name, l, t, w, 288);
        // The form filters the box's events, which is how it learns of focus changes and keys that
        // QLineEdit handles itself.
        box->installEventFilter(mForm);
        return box;
    }
    QPushButton* button(QWidget* parent, const char* name, const QString& text, double l, double t,
                        double w, double h)
    {
        auto* b = new QPushButton(text, parent);
        // Push buttons in a Qt dialog are auto-default unless told otherwise, and Enter could then
        // press whichever button has the focus.
        b->setAutoDefault(false);
        place(b, name, l, t, w, h);
        b->installEventFilter(mForm);
        return b;
    }
    QPushButton* fileButton(QWidget* parent, const char* name, double l, double t, double w)
    {
        QPushButton* b = button(parent, name, kChooseFile, l, t, w, 372);
        // The property keeps the plain caption apart from the button text, in which setFileCaption
        // doubles ampersands. Both start out as the same prompt, and setFileCaption must keep
        // changing them together.
        b->setProperty(kCaption, kChooseFile);
        return b;
    }
    QPushButton* swatch(QWidget* parent, const char* name, double l, double t)
    {
        // Needs the SwatchButton subclass, so it can't go through button() and repeats that
        // method's auto-default and event filter settings. A change to one probably belongs in the
        // other.
        auto* b = new SwatchButton(parent);
        b->setAutoDefault(false);
        b->setProperty(kSwatch, 0);
        place(b, name, l, t, 252, 252);
        b->installEventFilter(mForm);
        return b;
    }
    // A bare box with its label and the dotted shape over the label.
    void option(QWidget* parent, QCheckBox*& box, QLabel*& lbl, QFrame*& sha, const char* boxName,
                const char* lblName, const char* shaName, const char* text, double boxLeft,
                double boxTop, double lblLeft, double lblTop, double shaWidth, double shaHeight)
    {
        // box, lbl and sha are references to the form's members, so this call is what fills in
        // those pointers.
        box = CheckLabel::makeBox(parent, boxName);
        modForms::SetDesign(box, boxLeft, boxTop, kCheckWidth, kCheckHeight);
        box->installEventFilter(mForm);
        lbl = label(parent, lblName, text, lblLeft, lblTop, shaWidth);
        // label() has just applied the standard label height; this second call replaces it, so
        // that the label and its focus shape cover exactly the same rectangle.
        modForms::SetDesign(lbl, lblLeft, lblTop, shaWidth, shaHeight);
        sha = CheckLabel::makeFocusShape(parent, shaName);
        modForms::SetDesign(sha, lblLeft, lblTop, shaWidth, shaHeight);
        // The function handed to bind() outlives this call, so it captures a copy of the pointer
        // and not the reference parameter.
        QCheckBox* b = box;
        CheckLabel::bind(box, lbl, sha,
                         [b] { CheckLabel::focusAndToggle(b, Qt::MouseFocusReason); });
    }

private:
    // Not owned. It is also the event filter and the top parent of the widgets made here, whereas
    // the Maker lives only as long as build().
    frmOptions* mForm;
};

// The order matters: pages need their frames, the tab order needs every control in its list, and
// connectHandlers copies control pointers that must already be set.
void frmOptions::build()
{
    setWindowTitle(QStringLiteral("Program Options - Razozodi"));
    setWindowIcon(modProgramIcon::icon());
    modDialogs::useDesignFont(this);

    Maker make(this);
    // Made before the page frames on purpose: Qt stacks a later sibling above an earlier one, so
    // the pages and their controls lie over the tab widget.
    TabOptions = new QTabWidget(this);
    make.place(TabOptions, "TabOptions", 120, 120, 4350, 3828);
    // The order of the captions has to match the page builders below, because a page is found by
    // its tab's index. The empty widgets only give each tab the page Qt requires, and the tab
    // widget takes ownership of them.
    for (const char* caption : {"General", "Appearance", "Alarm/Password", "Networking"})
        TabOptions->addTab(new QWidget, QString::fromLatin1(caption));
    // The tab bar is a widget of its own, so both have to refuse the focus for the Tab key to pass
    // over them.
    TabOptions->setFocusPolicy(Qt::NoFocus);
    TabOptions->tabBar()->setFocusPolicy(Qt::NoFocus);

    const double pageHeights[4] = {3330, 3300, 3300, 3330};
    for (int i = 0; i < 4; ++i) {
        fraOptions[i] = new QFrame(this);
        fraOptions[i]->setFrameShape(QFrame::NoFrame);
        // The byte array has to be a named variable: constData() points into it and must stay
        // valid until place() has copied the name.
        const QByteArray name = "fraOptions" + QByteArray::number(i);
        make.place(fraOptions[i], name.constData(), 0, 0, kPageWidth, pageHeights[i]);
    }

    buildGeneralPage(make);
    buildAppearancePage(make);
    buildAlarmPasswordPage(make);
    buildNetworkingPage(make);

    fraCommand = new QFrame(this);
    fraCommand->setFrameShape(QFrame::NoFrame);
    make.place(fraCommand, "fraCommand", 370, 3950, 4212, 612);
    // Positions count from fraCommand. Each button starts 105 units after the one before it ends:
    // 240 + 1215 + 105 = 1560 for Cancel, and 1560 + 1215 + 105 = 2880 for Defaults.
    cmdOK = make.button(fraCommand, "cmdOK", QStringLiteral("OK"), 240, 70, 1215, 375);
    cmdCancel = make.button(fraCommand, "cmdCancel", QStringLiteral("Cancel"), 1560, 70, 1215, 375);
    cmdDefaults =
        make.button(fraCommand, "cmdDefaults", QStringLiteral("Defaults"), 2880, 70, 1215, 375);

    // Sizes itself to its caption; lies outside the client area.
    lblTest = new QLabel(this);
    // Made without Maker, so it gets no design rectangle; its size follows the text being
    // measured.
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
    // setTabOrder places its second widget directly after its first, so the pairs must run from
    // front to back for the chain to hold. Stopping at i + 1 keeps the last pair inside the array.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Connected only now because adding the first tab already emits currentChanged, which would
    // run the page switch while pages and controls were still missing.
    connectHandlers();
}

// The last number given to textBox() is a length limit in characters, not a height; each text box
// gets the same height from Maker.
void frmOptions::buildGeneralPage(Maker& make)
{
    QWidget* page = fraOptions[0];
    fraPersonal = make.frame(page, "fraPersonal", "Personal", 0, 0, 4092, 1332);
    lblName = make.label(fraPersonal, "lblName", "Name:", 120, 281, 540);
    txtName = make.textBox(fraPersonal, "txtName", 680, 240, 3290, 255);
    lblNameTitle = make.label(fraPersonal, "lblNameTitle", "Title:", 120, 650, 420);
    txtNameTitle = make.textBox(fraPersonal, "txtNameTitle", 550, 600, 3430, 255);
    lblOrg = make.label(fraPersonal, "lblOrg", "Organization:", 120, 1000, 1020);
    txtOrg = make.textBox(fraPersonal, "txtOrg", 1150, 960, 2830, 255);
    // Starts below the Personal box, which ends at 1332, and ends at 1400 + 1875 = 3275, within
    // the page height of 3330. Added rows have to stay inside that limit, as a child widget is
    // clipped to its parent.
    fraMisc = make.frame(page, "fraMisc", "Miscellaneous", 0, 1400, 4092, 1875);
    make.option(fraMisc, chkOnTop, lblOnTop, shaOnTop, "chkOnTop", "lblOnTop", "shaOnTop",
                "Always on top", 120, 260, 360, 260, 1010, 200);
    make.option(fraMisc, chkToolbar, lblToolbar, shaToolBar, "chkToolbar", "lblToolbar",
                "shaToolBar", "Toolbar", 120, 600, 360, 600, 612, 204);
    make.option(fraMisc, chkTitle, lblTitle, shaTitle, "chkTitle", "lblTitle", "shaTitle",
                "Prompt for new jotling title", 120, 940, 360, 936, 1950, 204);
    lblSize1 = make.label(fraMisc, "lblSize1", "Default jotling size:", 120, 1225, 1800);
    lblSize2 = make.label(fraMisc, "lblSize2", "Height:", 240, 1488, 580);
    txtSizeHeight = make.textBox(fraMisc, "txtSizeHeight", 840, 1440, 400, 20);
    lblSize3 = make.label(fraMisc, "lblSize3", "in.", 1284, 1488, 260);
    lblSize6 = make.label(fraMisc, "lblSize6", "X", 1560, 1488, 200);
    lblSize4 = make.label(fraMisc, "lblSize4", "Width:", 1800, 1488, 520);
    txtSizeWidth = make.textBox(fraMisc, "txtSizeWidth", 2328, 1440, 400, 20);
    lblSize5 = make.label(fraMisc, "lblSize5", "in.", 2772, 1488, 260);
}

void frmOptions::buildAppearancePage(Maker& make)
{
    QWidget* page = fraOptions[1];
    fraFont = make.frame(page, "fraFont", "Font", 0, 0, 4092, 1452);
    lblFont1 = make.label(fraFont, "lblFont1", "Font name:", 120, 240, 940);
    // The three value labels start empty and are filled by showFont. fitCaptions leaves them at
    // their designed width, the width to which showFont shortens a long font name.
    lblFontName = make.label(fraFont, "lblFontName", "", 1080, 240, 2772);
    lblFont2 = make.label(fraFont, "lblFont2", "Font size:", 120, 480, 940);
    lblFontSize = make.label(fraFont, "lblFontSize", "", 1080, 480, 2772);
    lblFont3 = make.label(fraFont, "lblFont3", "Font style:", 120, 720, 940);
    lblFontStyle = make.label(fraFont, "lblFontStyle", "", 1080, 720, 2772);
    cmdFont =
        make.button(fraFont, "cmdFont", QStringLiteral("Change font options"), 240, 948, 3500, 372);
    fraColors = make.frame(page, "fraColors", "Colors and Backgrounds", 0, 1550, 4092, 1740);
    lblForeColor = make.label(fraColors, "lblForeColor", "Text color:", 120, 264, 820);
    cmdForeColor = make.swatch(fraColors, "cmdForeColor", 960, 240);
    lblBackColor = make.label(fraColors, "lblBackColor", "Background color:", 120, 624, 1420);
    cmdBackColor = make.swatch(fraColors, "cmdBackColor", 1560, 600);
    make.option(fraColors, chkBackPic, lblBackPic, shaBackPic, "chkBackPic", "lblBackPic",
                "shaBackPic", "Display background picture:", 120, 960, 360, 960, 2000, 200);
    cmdPicFile = make.fileButton(fraColors, "cmdPicFile", 480, 1188, 3500);
}

void frmOptions::buildAlarmPasswordPage(Maker& make)
{
    QWidget* page = fraOptions[2];
    fraAlarmIn = make.frame(page, "fraAlarmIn", "Alarm", 0, 0, 4092, 1570);
    lblAlarm1 = make.label(fraAlarmIn, "lblAlarm1", "Getting attention:", 120, 264, 1600);
    // Indented under the "Getting attention" label. In each option() call the label starts 240
    // units right of its box, here 360 and 600, which leaves 108 units after the 132-unit box.
    make.option(fraAlarmIn, chkSoundFile, lblSoundFile, shaSoundFile, "chkSoundFile",
                "lblSoundFile", "shaSoundFile", "Play sound (*.wav):", 360, 516, 600, 516, 1370,
                200);
    cmdSoundFile = make.fileButton(fraAlarmIn, "cmdSoundFile", 720, 744, 3240);
    make.option(fraAlarmIn, chkFlash, lblFlash, shaFlash, "chkFlash", "lblFlash", "shaFlash",
                "Flashing window", 360, 1200, 600, 1200, 1200, 200);
    fraPasswordIn = make.frame(page, "fraPasswordIn", "Password", 0, 1680, 4092, 1452);
    make.option(fraPasswordIn, chkPwd1, lblPwd1, shaPwd1, "chkPwd1", "lblPwd1", "shaPwd1",
                "Open / Close", 120, 265, 360, 265, 975, 200);
    make.option(fraPasswordIn, chkPwd2, lblPwd2, shaPwd2, "chkPwd2", "lblPwd2", "shaPwd2",
                "Read-only", 120, 625, 360, 625, 775, 200);
}

void frmOptions::buildNetworkingPage(Maker& make)
{
    QWidget* page = fraOptions[3];
    fraEmail = make.frame(page, "fraEmail", "E-mail", 0, 0, 4092, 1512);
    lblEmailAddress = make.label(fraEmail, "lblEmailAddress", "E-mail address:", 120, 280, 1220);
    txtEmailAddress = make.textBox(fraEmail, "txtEmailAddress", 1360, 240, 2580, 255);
    lblSmtpServer = make.label(fraEmail, "lblSmtpServer", "SMTP server:", 120, 670, 1220);
    txtSmtpServer = make.textBox(fraEmail, "txtSmtpServer", 1360, 620, 2580, 255);
    lblAddressBook = make.label(fraEmail, "lblAddressBook", "Address book:", 120, 1080, 1180);
    cmdAddressBook = make.fileButton(fraEmail, "cmdAddressBook", 1320, 1008, 2652);
    fraSend = make.frame(page, "fraSend", "Send", 0, 1600, 4092, 1140);
    lblListeningPort = make.label(fraSend, "lblListeningPort", "Listening port:", 120, 280, 1090);
    // Five characters are enough for the highest port number, 65535. This limits the length and
    // not the value, which txtListeningPort_Change interprets.
    txtListeningPort = make.textBox(fraSend, "txtListeningPort", 1225, 240, 500, 5);
    lblSendBook = make.label(fraSend, "lblSendBook", "Send book:", 120, 690, 940);
    cmdSendBook = make.fileButton(fraSend, "cmdSendBook", 1080, 628, 2892);
}

// To be called once per form: a second call would connect each signal again and run each handler
// twice.
void frmOptions::connectHandlers()
{
    connect(TabOptions, &QTabWidget::currentChanged, this, [this] { TabOptions_Click(); });
    // currentChanged stays silent when the index doesn't change, hence this second route.
    // tabBarClicked comes on the press, before the selection moves: with tab 2 current, a press on
    // tab 0 fails the comparison here and is left to currentChanged, so a press switches the page
    // once, not twice. The index is -1 when the press hits no tab.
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

    // Pairs each box with its member function; a new check box needs an entry here or its changes
    // never reach the working copy.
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
    // h = handler copies the member pointer into the lambda, since a C++17 lambda can't capture a
    // structured binding by name and the table itself ends with this function.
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
    // textChanged is used and not textEdited, so text set by code, such as the "0" from
    // txtListeningPort_LostFocus, passes through the same handler as typed text.
    for (const auto& [box, handler] : texts)
        connect(box, &QLineEdit::textChanged, this, [this, h = handler] { (this->*h)(); });
}

// Each step relies on the one before. Captions are measured against scaled widths, so fitCaptions
// follows ScaleForm; the size is fixed once scaling is done, and the window is placed when its
// size is final.
void frmOptions::Form_Load()
{
    mOKPressed = false;
    modForms::SetDesign(this, 0, 0, kOuterWidth - kFrameWidth, kOuterHeight - kFrameHeight);
    modForms::ScaleForm(this);
    fitCaptions();
    setFixedSize(size());
    // With a scale factor of 1.5 the offsets become 750 and 375.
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
    // The search is recursive, so it also reaches labels inside the group boxes on each page.
    for (QLabel* lbl : findChildren<QLabel*>()) {
        if (std::find(std::begin(values), std::end(values), lbl) != std::end(values))
            continue;
        // Widths only grow: a caption that needs 70 pixels widens a 60-pixel label to 70, while
        // one that needs 50 leaves it at 60. The height and the left edge stay.
        const int needed = lbl->sizeHint().width();
        if (needed > lbl->width())
            lbl->resize(needed, lbl->height());
    }
    const std::pair<QLabel*, QFrame*> shapes[] = {
        {lblOnTop, shaOnTop},     {lblToolbar, shaToolBar},     {lblTitle, shaTitle},
        {lblBackPic, shaBackPic}, {lblSoundFile, shaSoundFile}, {lblFlash, shaFlash},
        {lblPwd1, shaPwd1},       {lblPwd2, shaPwd2},
    };
    // Runs after the label loop because it copies the widths that loop produced; otherwise the
    // dotted frame would end inside a widened caption.
    for (const auto& [lbl, sha] : shapes)
        if (lbl->width() > sha->width())
            sha->resize(lbl->width(), sha->height());
    // Four tabs side by side, never scrolled: a smaller tab font where needed.
    QTabBar* bar = TabOptions->tabBar();
    bar->setUsesScrollButtons(false);
    const auto tabsWidth = [bar] { return bar->sizeHint().width(); };
    QFont tabFont = bar->font();
    // Shrinks in half-point steps until the tabs fit or the size is no longer above 6 points, so
    // it ends even if they never fit: 9 can go down to 6, and 8.25 to 5.75. A font given in pixels
    // reports a point size of -1 and is left alone.
    while (tabsWidth() > TabOptions->width() - 4 && tabFont.pointSizeF() > 6) {
        tabFont.setPointSizeF(tabFont.pointSizeF() - 0.5);
        bar->setFont(tabFont);
    }
}

// --- text fitting ---

QString frmOptions::ShortenString(const QString& text, float maxWidth, const QString& fontName,
                                  float fontSize)
{
    // Measures with lblTest in the given font, so the family and size must be those of the widget
    // that will show the text. maxWidth is in twips, as the callers convert from pixels.
    return modTextFit::ShortenString(lblTest, text, maxWidth, fontName, fontSize);
}

QString frmOptions::ShortenPath(const QString& text, float maxWidth, const QString& fontName,
                                float fontSize)
{
    return modTextFit::ShortenPath(lblTest, text, maxWidth, fontName, fontSize);
}

// The result is for display only and must not be stored as the path. It depends on the button's
// current width and font, so a caption fitted before scaling would not suit the final button.
QString frmOptions::fittedPath(QPushButton* button, const QString& path)
{
    // Pixels become twips first, because the margin is subtracted in that unit.
    const float width = float(pf::Twips::fromPx(button->width())) - gFileButtonMargin;
    return ShortenPath(path, width, button->font().family(), float(button->font().pointSizeF()));
}

void frmOptions::setFileCaption(QPushButton* button, const QString& text)
{
    // The property gets the text as it is and the face gets it with ampersands doubled, since Qt
    // takes a single one as a mnemonic mark: "R&D.txt" is set as "R&&D.txt" and appears as
    // "R&D.txt".
    button->setProperty(kCaption, text);
    button->setText(modForms::DoubleAmpersand(text));
    // A tooltip set for the previous caption would otherwise stay with the new one.
    button->setToolTip(QString());
    button->update();
}

// Changes the labels only; the caller stores the values.
void frmOptions::showFont(const QString& name, float size, bool bold, bool italic)
{
    lblFontName->setText(ShortenString(name, float(pf::Twips::fromPx(lblFontName->width())),
                                       lblFontName->font().family(),
                                       float(lblFontName->font().pointSizeF())));
    // The label shows a whole number even when the stored size has a fraction: 8.25 appears as 8.
    // An infinite or undefined size leaves it blank.
    const float whole = modNumerics::RoundSingle(size);
    lblFontSize->setText(std::isfinite(whole) ? QString::number(double(whole), 'f', 0) : QString());
    lblFontStyle->setText(bold && italic ? QStringLiteral("Bold Italic")
                          : bold         ? QStringLiteral("Bold")
                          : italic       ? QStringLiteral("Italic")
                                         : QStringLiteral("Regular"));
}
