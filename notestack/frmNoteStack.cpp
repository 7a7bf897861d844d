#include "notestack/frmNoteStack.h"

#include "core/modCopyObject.h"
#include "core/modFileIO.h"
#include "core/modGlobals.h"
#include "core/modTimers.h"
#include "mainwindow/frmStatus.h"
#include "notedialogs/modTextFit.h"
#include "notestack/StackTabStrip.h"
#include "notewindow/modAlarm.h"
#include "notewindow/modCreateNote.h"
#include "notewindow/modForms.h"
#include "notewindow/modFormsStack.h"
#include "platform/Clock.h"
#include "platform/Color.h"
#include "platform/Forms.h"
#include "platform/Timers.h"
#include "platform/Twips.h"
#include "platform/WindowSystem.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindowStateChangeEvent>

#include <cmath>

namespace
{

// The frame the window was designed with (left + right, caption + bottom):
// the layout works on the window's outer size like the design does.
constexpr float kFrameWidth = 96;
constexpr float kFrameHeight = 324;
constexpr float kDesignWidth = 2784;
constexpr float kDesignHeight = 2880;
// The tab strip's own tab width at design (twips); captions are fitted to it.
constexpr float kDesignTabWidth = 700;

const char* const kStackFont = "Times New Roman";
const char* const kPanelFont = "MS Sans Serif";

// The box's text with LF line ends. The raw text keeps no-break spaces, which
// the plain text turns into blanks.
QString editorText(const QPlainTextEdit* box)
{
    QString text = box->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// A Jotling's text keeps CR LF line ends; the edit box works with LF. An edit
// left as it was keeps the stored text exactly.
QString editorToData(const QString& plain, const QString& data)
{
    QString asShown = data;
    asShown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    asShown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (plain == asShown)
        return data;
    QString stored = plain;
    stored.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return stored;
}

frmNoteStack::RecordWriter& writerSlot()
{
    static frmNoteStack::RecordWriter w;
    return w;
}

bool defaultWriter(const NotePropsPtr& props, bool keep)
{
    return modFileIO::SaveNoteRecord(props, keep);
}

QLabel* makePicture(QWidget* parent, const QString& tip = QString())
{
    auto* l = new QLabel(parent);
    l->setScaledContents(true);
    if (!tip.isEmpty())
        l->setToolTip(tip);
    return l;
}

QLabel* makeTextLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QFrame* makeFrame(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

} // namespace

// ---------------------------------------------------------------------------
// The single instance

frmNoteStack* frmNoteStack::instance()
{
    return pf::GlobalForm<frmNoteStack>::get();
}
frmNoteStack* frmNoteStack::ifLoaded()
{
    return pf::GlobalForm<frmNoteStack>::ifLoaded();
}
void frmNoteStack::unloadInstance()
{
    pf::GlobalForm<frmNoteStack>::unload();
}

void frmNoteStack::setRecordWriter(RecordWriter writer)
{
    writerSlot() = std::move(writer);
}

bool frmNoteStack::writeRecord(const NotePropsPtr& props, bool keep)
{
    if (!props)
        return false;
    return writerSlot() ? writerSlot()(props, keep) : defaultWriter(props, keep);
}

frmNoteStack::frmNoteStack()
    : pf::Form(QStringLiteral("frmNoteStack"), nullptr,
               Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint)
{
    Form_Load();
}

frmNoteStack::~frmNoteStack() = default;

// ---------------------------------------------------------------------------
// The layout table: every control's place in twips (design, then real after
// scaling). Pixels come from it only through place().

void frmNoteStack::place(QWidget* w, const QRectF& twips)
{
    if (!w)
        return;
    QRectF r = twips;
    if (r.width() < 0)
        r.setWidth(0);
    if (r.height() < 0)
        r.setHeight(0);
    m_geo[w] = r;
    if (w == linTitleBar) {
        w->setGeometry(pf::Twips::toPx(r.left()), pf::Twips::toPx(r.top()),
                       pf::Twips::toPx(r.width()), 1);
        return;
    }
    w->setGeometry(pf::Twips::toPx(r.left()), pf::Twips::toPx(r.top()), pf::Twips::toPx(r.width()),
                   pf::Twips::toPx(r.height()));
}

QRectF frmNoteStack::geometryTwips(const QWidget* w) const
{
    return m_geo.value(w);
}

void frmNoteStack::setSize(QWidget* w, float width, float height)
{
    QRectF r = m_geo.value(w);
    r.setWidth(width);
    r.setHeight(height);
    place(w, r);
}

void frmNoteStack::setOuterSize(float width, float height)
{
    m_outerWidth = width;
    m_outerHeight = height;
    resize(qMax(1, pf::Twips::toPx(width - kFrameWidth)),
           qMax(1, pf::Twips::toPx(height - kFrameHeight)));
}

float frmNoteStack::outerWidth() const
{
    return float(pf::Twips::fromPx(width())) + kFrameWidth;
}

float frmNoteStack::outerHeight() const
{
    return float(pf::Twips::fromPx(height())) + kFrameHeight;
}

void frmNoteStack::setDesignFont(QWidget* w, const QString& family, float points, bool bold)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    w->setFont(f);
}

// ---------------------------------------------------------------------------
// Building the window

void frmNoteStack::buildControls()
{
    setWindowTitle(QStringLiteral("NoteStack - Razozodi"));
    setWindowIcon(QIcon(QPixmap(gImagesPath + QStringLiteral("/razozodi.ico"))));
    setDesignFont(this, QLatin1String(kPanelFont), 8, false);

    tabNotes = new StackTabStrip(this);
    setDesignFont(tabNotes, QLatin1String(kStackFont), 7.8f, false);
    tabNotes->addTab();
    place(tabNotes, {10, 275, 2660, 2050});
    connect(tabNotes, &StackTabStrip::clicked, this, [this] { tabNotes_Click(); });

    fraToolBar = makeFrame(this);
    place(fraToolBar, {0, 0, 2725, 250});
    struct Button {
        QLabel** slot;
        float left;
        const char* tip;
        const char* picture;
    };
    const Button buttons[] = {
        {&imgAdd, 10, "Add A Jotling", "addup.gif"},
        {&imgDelete, 270, "Delete A Jotling", "deleteup.gif"},
        {&imgPassword, 590, "Password Settings", "passwordup.gif"},
        {&imgAlarm, 834, "Alarm Settings", "alarmup.gif"},
        {&imgSettings, 1088, "Jotling Settings", "settingsup.gif"},
        {&imgSend, 1342, "Send A Jotling", "sendup.gif"},
        {&imgEmail, 1596, "E-mail Jotling", "emailup.gif"},
        {&imgHelp, 1850, "Help", "helpup.gif"},
        {&imgToDesktop, 2160, "Transfer Jotling To Desktop", "desktopup.gif"},
        {&imgHide, 2420, "Hide NoteStack", "hideup.gif"},
    };
    for (const Button& b : buttons) {
        *b.slot = makePicture(fraToolBar, QString::fromLatin1(b.tip));
        place(*b.slot, {b.left, 0, 250, 240});
        showPicture(*b.slot, QString::fromLatin1(b.picture));
        (*b.slot)->installEventFilter(this);
    }

    fraTitleBar = makeFrame(this);
    place(fraTitleBar, {30, 315, 2600, 220});
    pf::Color::paintBack(fraTitleBar, 0x00C0FFFF);
    imgMenu = makePicture(fraTitleBar);
    place(imgMenu, {20, 10, 175, 175});
    imgMenu->setPixmap(QPixmap(gImagesPath + QStringLiteral("/razozodi.ico")));
    lblTitle = makeTextLabel(fraTitleBar);
    lblTitle->setText(QStringLiteral("Razozodi"));
    setDesignFont(lblTitle, QLatin1String(kStackFont), 6.6f, false);
    place(lblTitle, {240, 25, 2004, 156});
    imgExit = makePicture(fraTitleBar, QStringLiteral("Delete"));
    place(imgExit, {2400, 10, 175, 175});
    showPicture(imgExit, QStringLiteral("minimizeup.gif"));
    linTitleBar = new QFrame(fraTitleBar);
    linTitleBar->setFrameShape(QFrame::NoFrame);
    linTitleBar->setAutoFillBackground(true);
    setTitleLineColor(0);
    place(linTitleBar, {0, 200, 2630, 0});
    txtTitle = new QLineEdit(fraTitleBar);
    txtTitle->setFrame(false);
    pf::Color::paintBack(txtTitle, 0x00C0FFFF);

    // Control set 0 is part of the design.
    fraDisplay.append(makeFrame(this));
    place(fraDisplay[0], {30, 515, 2600, 1500});
    pf::Color::paintBack(fraDisplay[0], 0x00C0FFFF);
    imgDisplay.append(makePicture(fraDisplay[0]));
    lblDisplay.append(makeTextLabel(fraDisplay[0]));
    fraText.append(makeFrame(this));
    txtText.append(new QPlainTextEdit(fraText[0]));
    prepareSetWidgets(0);

    fraPassword = makeFrame(this);
    lblPassword = makeTextLabel(fraPassword);
    lblPassword->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblPassword->setWordWrap(true);
    setDesignFont(lblPassword, QLatin1String(kPanelFont), 7.8f, true);

    fraEmpty = makeFrame(this);
    lblEmpty = makeTextLabel(fraEmpty);
    lblEmpty->setText(QStringLiteral("NoteStack is empty"));
    lblEmpty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblEmpty->setWordWrap(true);
    setDesignFont(lblEmpty, QLatin1String(kPanelFont), 7.8f, true);

    lblEdit = makeTextLabel(this);
    setDesignFont(lblEdit, QLatin1String(kStackFont), 6, false);
    place(lblEdit, {10, 2350, 2320, 190});

    lblTest = makeTextLabel(this);
    place(lblTest, {2040, 2160, 36, 192});
    lblTest->hide();

    imgResize = makePicture(this);
    place(imgResize, {2540, 2410, 144, 144});
    imgResize->setPixmap(QPixmap(gImagesPath + QStringLiteral("/grip.png")));
    imgResize->setCursor(Qt::SizeFDiagCursor);
    imgResize->setMouseTracking(true);
    imgResize->installEventFilter(this);

    for (QWidget* w : {static_cast<QWidget*>(imgMenu), static_cast<QWidget*>(lblTitle),
                       static_cast<QWidget*>(imgExit), static_cast<QWidget*>(lblPassword),
                       static_cast<QWidget*>(lblEdit), static_cast<QWidget*>(txtTitle)})
        w->installEventFilter(this);
}

void frmNoteStack::prepareSetWidgets(int i)
{
    txtText[i]->setFrameShape(QFrame::NoFrame);
    txtText[i]->installEventFilter(this);
    lblDisplay[i]->installEventFilter(this);
    imgDisplay[i]->installEventFilter(this);
    lblDisplay[i]->setWordWrap(true);
    lblDisplay[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDisplay[i]->setTextFormat(Qt::PlainText);
    imgDisplay[i]->setScaledContents(true);
    imgDisplay[i]->lower();
}

void frmNoteStack::Form_Load()
{
    // 1. The model's initial state.
    NoteProps = {newNoteProps(), nullptr};
    NoteEditing = {false, false};
    MenuShown = {false, false};
    NoteLocked = {false, false};
    AlarmActive = {false, false};
    FormLoading = true;

    buildControls();
    m_outerWidth = kDesignWidth;
    m_outerHeight = kDesignHeight;

    // 2. No Close in the system menu: the window is hidden, never closed.
    modForms::RemoveSysMenuItems(this, vbFalse, vbFalse, vbFalse, vbFalse, vbFalse, vbTrue, vbTrue);

    // 3.
    StackEmpty = true;
    TabWidth = kDesignTabWidth;
    MenuOffsetY = 500;
    tabNotes->lower();

    // 4., 5.
    fraPassword->hide();
    fraToolBar->show();
    txtTitle->hide();
    fraTitleBar->hide();
    fraEmpty->hide();

    // 6.
    InitNoteControls(0);

    // 7.
    const QRectF d = m_geo.value(fraDisplay[0]);
    place(fraText[0], d);
    place(txtText[0], {0, 0, d.width(), d.height()});
    place(imgDisplay[0], {0, 0, d.width(), d.height()});
    place(lblDisplay[0], {0, 0, d.width(), d.height()});

    // 8.
    place(txtTitle, m_geo.value(lblTitle));
    txtTitle->setFont(lblTitle->font());
    place(fraPassword, d);
    place(lblPassword, {0, 0, d.width(), d.height()});
    lblPassword->setText(
        QStringLiteral("\r\nThis Jotling is locked.\r\nPlease click here to proceed."));
    place(fraEmpty, d);
    place(lblEmpty, {0, 0, d.width(), d.height()});
    lblEdit->setText(QStringLiteral("Razozodi"));

    // 9. The line is not a control the scaling below sees.
    const float s = gScaleFactor;
    {
        const QRectF l = m_geo.value(linTitleBar);
        m_geo.remove(linTitleBar);
        place(linTitleBar, {l.left() * s, l.top() * s, l.width() * s, 0});
    }

    // 10. The window's frame does not grow with the scale: keep its client area.
    if (!(s >= 0.98f && s <= 1.02f)) {
        m_outerHeight -= 90;
        m_outerWidth -= 30;
    }

    // 11.
    const float H = m_outerHeight;
    const float W = m_outerWidth;
    DisplayHeightReserve = (H - 1500) * s;
    DisplayWidthReserve = (W - 2600) * s;
    TabsHeightReserve = (H - 2050) * s;
    TabsWidthReserve = (W - 2660) * s;
    TitleWidthReserve = (W - 2000) * s;
    DeleteButtonOffset = (W - 2400) * s;
    GripOffsetX = (W - 2540) * s;
    GripOffsetY = (H - 2410) * s;
    StatusOffsetY = (H - 2350) * s;
    StatusWidthReserve = (W - 2320) * s;
    InnerHeightMargin = 40 * s;
    InnerWidthMargin = 20 * s;
    InnerTop = 20 * s;
    InnerLeft = 10 * s;

    // 12.
    scaleForm();

    // 13.-15.
    MinLayoutWidth = 2500 * s;
    MinLayoutHeight = 2000 * s;
    TabWidth = TabWidth * s;
    tabNotes->setCaptionWidthPx(pf::Twips::toPx(std::nearbyint(TabWidth)));
    MenuOffsetY = MenuOffsetY * s;

    // 16.-20.
    lblEdit->setText(QStringLiteral("Razozodi"));
    lblEdit->repaint();
    NoteCount = 1;
    SetActivatedForm();
    tabNotes->lower();
    imgResize->raise();
    buildMenus();
    FormLoading = false;
}

void frmNoteStack::scaleForm()
{
    const float s = gScaleFactor;
    // Fonts first, read before any is changed, so an inherited one is not
    // scaled twice.
    QList<QWidget*> widgets{this};
    widgets += findChildren<QWidget*>();
    QList<QPair<QWidget*, QFont>> fonts;
    for (QWidget* w : widgets)
        if (w == this || w->testAttribute(Qt::WA_SetFont))
            fonts.append({w, w->font()});
    for (auto& [w, f] : fonts) {
        if (f.pointSizeF() > 0) {
            f.setPointSizeF(f.pointSizeF() * s);
            w->setFont(f);
        }
    }
    const auto keys = m_geo.keys();
    for (const QWidget* key : keys) {
        if (key == linTitleBar)
            continue;
        const QRectF r = m_geo.value(key);
        place(const_cast<QWidget*>(key),
              {r.left() * s, r.top() * s, r.width() * s, r.height() * s});
    }
    setOuterSize(m_outerWidth * s, m_outerHeight * s);
}

// ---------------------------------------------------------------------------
// Control sets

void frmNoteStack::LoadNoteControls()
{
    const int i = NoteCount;
    // A new element takes its properties from element 0 and starts hidden.
    fraText.append(makeFrame(this));
    fraDisplay.append(makeFrame(this));
    lblDisplay.append(makeTextLabel(fraDisplay[i]));
    imgDisplay.append(makePicture(fraDisplay[i]));
    txtText.append(new QPlainTextEdit(fraText[i]));
    fraText[i]->setPalette(fraText[0]->palette());
    fraText[i]->setAutoFillBackground(true);
    fraDisplay[i]->setPalette(fraDisplay[0]->palette());
    fraDisplay[i]->setAutoFillBackground(true);
    lblDisplay[i]->setFont(lblDisplay[0]->font());
    lblDisplay[i]->setPalette(lblDisplay[0]->palette());
    txtText[i]->setFont(txtText[0]->font());
    txtText[i]->setPalette(txtText[0]->palette());
    place(fraDisplay[i], m_geo.value(fraDisplay[0]));
    place(fraText[i], m_geo.value(fraText[0]));
    place(txtText[i], m_geo.value(txtText[0]));
    place(lblDisplay[i], m_geo.value(lblDisplay[0]));
    place(imgDisplay[i], m_geo.value(imgDisplay[0]));
    prepareSetWidgets(i);
    InitNoteControls(i);
    ++NoteCount;
}

void frmNoteStack::InitNoteControls(int i)
{
    const float s = gScaleFactor;
    tabNotes->lower();
    fraText[i]->raise();
    txtText[i]->raise();
    fraDisplay[i]->raise();
    imgDisplay[i]->raise();
    lblDisplay[i]->raise();
    hideSet(i);
    const QRectF d = m_geo.value(fraDisplay[i]);
    place(fraText[i], d);
    const QRectF t = m_geo.value(fraText[i]);
    place(txtText[i], {10 * s, 20 * s, t.width() - 20 * s, t.height() - 40 * s});
    // These two carry the scale factor twice, as every later layout does.
    const QRectF inner(10 * s, 20 * s, d.width() - 20 * s * s, d.height() - 40 * s * s);
    place(imgDisplay[i], inner);
    place(lblDisplay[i], inner);
    fraDisplay[i]->raise();
    fraText[i]->raise();
    fraToolBar->raise();
    fraTitleBar->raise();
    imgResize->raise();
    MenuShown[i] = false;
    NoteLocked[i] = false;
    NoteEditing[i] = false;
}

void frmNoteStack::hideSet(int i)
{
    fraDisplay[i]->hide();
    lblDisplay[i]->hide();
    imgDisplay[i]->hide();
    fraText[i]->hide();
    txtText[i]->hide();
}

void frmNoteStack::destroySet(int i)
{
    // Out of the arrays first, so a focus change while they go finds nothing.
    QWidget* parts[] = {txtText.takeAt(i), imgDisplay.takeAt(i), lblDisplay.takeAt(i),
                        fraText.takeAt(i), fraDisplay.takeAt(i)};
    for (QWidget* w : parts) {
        w->removeEventFilter(this);
        m_geo.remove(w);
    }
    for (QWidget* w : parts)
        delete w;
}

// ---------------------------------------------------------------------------
// The model

int frmNoteStack::selectedIndex() const
{
    return tabNotes->selectedPosition() - 1;
}

NotePropsPtr frmNoteStack::notePropsAt(int index) const
{
    return index >= 0 && index < NoteProps.size() ? NoteProps[index] : nullptr;
}

int frmNoteStack::indexOfTag(qint32 tag) const
{
    if (StackEmpty)
        return -1;
    for (int i = 0; i < NoteCount; ++i)
        if (NoteProps[i] && NoteProps[i]->Tag == tag)
            return i;
    return -1;
}

static bool flagAt(const QVector<bool>& v, int i)
{
    return i >= 0 && i < v.size() && v[i];
}
bool frmNoteStack::isEditing(int index) const
{
    return flagAt(NoteEditing, index);
}
bool frmNoteStack::isLocked(int index) const
{
    return flagAt(NoteLocked, index);
}
bool frmNoteStack::isAlarmActive(int index) const
{
    return flagAt(AlarmActive, index);
}
bool frmNoteStack::isMenuShown(int index) const
{
    return flagAt(MenuShown, index);
}

bool frmNoteStack::holds(int index) const
{
    return !StackEmpty && index >= 0 && index < NoteCount;
}

qint16 frmNoteStack::NumOfRazozodi() const
{
    return qint16(tabNotes->count());
}

int frmNoteStack::AddANote(const NotePropsPtr& props)
{
    // 1. One spare entry beyond the Jotlings.
    const int upper = NoteCount + 1;
    NoteProps.resize(upper + 1);
    NoteProps[NoteCount] = newNoteProps();
    NoteEditing.resize(upper + 1);
    MenuShown.resize(upper + 1);
    NoteLocked.resize(upper + 1);
    AlarmActive.resize(upper + 1);

    if (StackEmpty) {
        // 2. The placeholder tab and control set 0.
        NoteProps[0] = props;
        fraEmpty->hide();
        fraDisplay[0]->show();
        lblDisplay[0]->show();
        imgDisplay[0]->show();
        fraText[0]->hide();
        txtText[0]->hide();
        fraTitleBar->show();
        StackEmpty = false;
        if (props->TitleBarTitle.isEmpty()) {
            props->TempTitle = QString::number(props->Tag);
            lblTitle->setText(props->TempTitle);
            tabNotes->setToolTip(1, props->TempTitle);
        } else {
            lblTitle->setText(props->TitleBarTitle);
            tabNotes->setToolTip(1, props->TitleBarTitle);
        }
    } else {
        // 3.
        NoteProps[NoteCount] = props;
        tabNotes->addTab();
        LoadNoteControls();
    }
    const int index = NoteCount - 1;
    selectTab(tabNotes->count());
    showSelected();
    return index;
}

void frmNoteStack::DeleteThisNote(int index)
{
    if (index == -1)
        index = selectedIndex();
    if (!holds(index))
        return;
    const NotePropsPtr props = NoteProps[index];
    writeRecord(props, false);
    // The writer may wait for another write and run other handlers meanwhile.
    index = NoteProps.indexOf(props);
    if (!holds(index))
        return;
    RemoveNote(index);
}

void frmNoteStack::RemoveNote(int index)
{
    if (!holds(index))
        return;
    const NotePropsPtr props = NoteProps[index];
    if (props->AlarmOn == vbTrue) {
        props->AlarmOn = vbFalse;
        qint32 none = 0;
        AlarmSet(none, index);
        props->AlarmOn = vbTrue;
    } else if (AlarmActive[index]) {
        // A timer left over from an alarm switched off elsewhere.
        qint32 none = 0;
        AlarmSet(none, index);
    }
    // Edit boxes do not move with the tabs below: keep what was typed in any.
    commitOpenEdits();

    if (tabNotes->count() > 1) {
        RemoveNoteAt(index);
        const int c = tabNotes->count();
        selectTab(index < c ? index + 1 : c);
        showSelected();
        return;
    }

    // The only Jotling: back to the empty state.
    hideSet(0);
    fraTitleBar->hide();
    fraPassword->hide();
    StackEmpty = true;
    showPicture(imgPassword, QStringLiteral("passwordup.gif"));
    showPicture(imgAlarm, QStringLiteral("alarmup.gif"));
    tabNotes->setCaption(1, QString());
    tabNotes->setToolTip(1, QString());
    fraEmpty->show();
    lblEdit->setText(QStringLiteral("Razozodi"));
    NoteProps[0] = newNoteProps();
    NoteEditing[0] = false;
    MenuShown[0] = false;
    NoteLocked[0] = false;
    AlarmActive[0] = false;
    txtText[0]->clear();
    lblDisplay[0]->clear();
    imgDisplay[0]->clear();
    SetActivatedForm();
}

void frmNoteStack::RemoveNoteAt(int index)
{
    const int c = tabNotes->count();
    for (int j = index; j <= c - 2; ++j) {
        txtText[j]->setPlainText(editorText(txtText[j + 1]));
        imgDisplay[j]->setPixmap(imgDisplay[j + 1]->pixmap());
        lblDisplay[j]->setText(lblDisplay[j + 1]->text());
        NoteProps[j] = NoteProps[j + 1];
        NoteEditing[j] = NoteEditing[j + 1];
        MenuShown[j] = MenuShown[j + 1];
        NoteLocked[j] = NoteLocked[j + 1];
        AlarmActive[j] = AlarmActive[j + 1];
        tabNotes->setCaption(j + 1, tabNotes->caption(j + 2));
        tabNotes->setToolTip(j + 1, tabNotes->toolTip(j + 2));
    }
    destroySet(c - 1);
    NoteProps[c - 1] = nullptr;
    NoteProps.resize(c);
    NoteEditing.resize(c);
    MenuShown.resize(c);
    NoteLocked.resize(c);
    AlarmActive.resize(c);
    tabNotes->removeTab(c);
    --NoteCount;
}

void frmNoteStack::selectTab(int position)
{
    tabNotes->selectPosition(position);
}

void frmNoteStack::tabNotes_Click()
{
    showSelected();
}

void frmNoteStack::showSelected()
{
    const int i = selectedIndex();
    if (i >= 0 && i < MenuShown.size())
        MenuShown[i] = false;
    if (StackEmpty || !holds(i))
        return;
    // Leaving edit mode commits, also where hiding the box moves no focus.
    commitOpenEdits();
    for (int k = 0; k < tabNotes->count(); ++k)
        hideSet(k);
    fraDisplay[i]->show();
    lblDisplay[i]->show();
    imgDisplay[i]->show();

    const NotePropsPtr p = NoteProps[i];
    if (p->TitleBarTitle.isEmpty())
        lblTitle->setText(p->TempTitle);
    else
        lblTitle->setText(ShortenString(p->TitleBarTitle, float(m_geo.value(lblTitle).width()),
                                        lblTitle->font().family(),
                                        float(lblTitle->font().pointSizeF())));
    modForms::ApplyStackProps(p, i);
    // ApplyStackProps may have shown a message box: the selection can have
    // moved meanwhile.
    if (!holds(i) || NoteProps[i] != p)
        return;
    showPicture(imgPassword, p->PwdOn == vbTrue ? QStringLiteral("passworddown.gif")
                                                : QStringLiteral("passwordup.gif"));
    showPicture(imgAlarm, p->AlarmOn == vbTrue ? QStringLiteral("alarmdown.gif")
                                               : QStringLiteral("alarmup.gif"));
    lblEdit->setText(p->DateCreated);
    tabNotes->setCaption(i + 1, ShortenString(lblTitle->text(), TabWidth, tabNotes->font().family(),
                                              float(tabNotes->font().pointSizeF())));
    tabNotes->setToolTip(i + 1, p->TitleBarTitle.isEmpty() ? p->TempTitle : p->TitleBarTitle);
    SetLocked(NoteLocked[i], i);
}

void frmNoteStack::ShowNewTitle()
{
    if (!StackEmpty)
        showSelected();
}

void frmNoteStack::SetActivatedForm()
{
    if (!StackEmpty)
        return;
    QWidget* parts[] = {fraDisplay[0], lblDisplay[0], imgDisplay[0], fraText[0],
                        txtText[0],    fraTitleBar,   fraPassword};
    for (QWidget* w : parts) {
        w->hide();
        w->raise();
    }
    fraEmpty->show();
    lblEmpty->raise();
    fraEmpty->raise();
    imgResize->raise();
}

// ---------------------------------------------------------------------------
// Locking

void frmNoteStack::lockform(qint32 index)
{
    SetLocked(true, index);
}

void frmNoteStack::SetLocked(bool lock, int index)
{
    if (index == -1)
        index = selectedIndex();
    if (!holds(index))
        return;
    if (lock) {
        NoteLocked[index] = true;
        hideSet(index);
        imgExit->hide();
        fraPassword->show();
        fraPassword->raise();
        fraTitleBar->raise();
        imgResize->raise();
    } else {
        NoteLocked[index] = false;
        fraDisplay[index]->show();
        lblDisplay[index]->show();
        imgDisplay[index]->show();
        imgExit->show();
        fraPassword->hide();
        fraPassword->lower();
        tabNotes->lower();
    }
}

// ---------------------------------------------------------------------------
// Editing

void frmNoteStack::EnterEditMode(int index)
{
    if (!holds(index) || NoteLocked[index])
        return;
    txtText[index]->setPlainText(NoteProps[index]->Data);
    fraDisplay[index]->hide();
    fraText[index]->show();
    lblDisplay[index]->hide();
    imgDisplay[index]->hide();
    txtText[index]->show();
    lblEdit->setText(QStringLiteral("Editing ..."));
    NoteEditing[index] = true;
    txtText[index]->setFocus();
    txtText[index]->moveCursor(QTextCursor::End);
}

void frmNoteStack::commitText(int index)
{
    if (!holds(index))
        return;
    const NotePropsPtr p = NoteProps[index];
    // Only an open box holds newer text than the Jotling; a closed one may be
    // stale (a paste or a dialog changed the text since it was filled).
    if (NoteEditing[index])
        p->Data = editorToData(editorText(txtText[index]), p->Data);
    else
        txtText[index]->setPlainText(p->Data);
    NoteEditing[index] = false;
    lblDisplay[index]->setText(p->Data);
    // An inactive window keeps the focus on a hidden box and hands it back later.
    txtText[index]->clearFocus();
    txtText[index]->hide();
    fraText[index]->hide();
    // Another tab may be shown by now: only the selected one's display returns.
    if (index == selectedIndex() && !NoteLocked[index]) {
        fraDisplay[index]->show();
        lblDisplay[index]->show();
        imgDisplay[index]->show();
    }
    lblEdit->setText(p->DateCreated);
    p->SaveTag = 1;
}

void frmNoteStack::commitOpenEdits()
{
    for (int i = 0; i < NoteCount && i < NoteEditing.size(); ++i)
        if (NoteEditing[i])
            commitText(i);
}

void frmNoteStack::TextLostFocus()
{
    // The empty stack's placeholder is no Jotling: nothing to commit.
    if (StackEmpty)
        return;
    const int i = selectedIndex();
    commitText(i);
    if (i >= 0 && i < MenuShown.size())
        MenuShown[i] = false;
}

void frmNoteStack::ClearMenuShown()
{
    const int i = selectedIndex();
    if (i >= 0 && i < MenuShown.size())
        MenuShown[i] = false;
}

// ---------------------------------------------------------------------------
// Alarms

void frmNoteStack::AlarmSet(qint32& seconds, qint32 index)
{
    seconds *= 1000;
    if (index < 0 || index >= NoteCount || index >= NoteProps.size() || !NoteProps[index])
        return;
    const NotePropsPtr p = NoteProps[index];
    if (!AlarmActive[index] && p->AlarmOn == vbTrue) {
        pf::SetTimer(this, p->Tag, seconds, [](int id) { modAlarm::StackAlarmTimerProc(id); });
        AlarmActive[index] = true;
    } else if (AlarmActive[index]) {
        pf::KillTimer(this, p->Tag);
        AlarmActive[index] = false;
    }
}

void frmNoteStack::showSelectedAlarmState()
{
    const NotePropsPtr p = StackEmpty ? nullptr : notePropsAt(selectedIndex());
    showPicture(imgAlarm, p && p->AlarmOn == vbTrue ? QStringLiteral("alarmdown.gif")
                                                    : QStringLiteral("alarmup.gif"));
}

void frmNoteStack::AlarmCont(qint32 timerId)
{
    const int index = indexOfTag(timerId);
    if (index < 0) {
        // No Jotling owns this timer any more: let it fire no more.
        pf::KillTimer(this, timerId);
        return;
    }
    const NotePropsPtr p = NoteProps[index];
    qint32 seconds = 0;
    VBBool valid = vbFalse;
    modAlarm::GetAlarmDelay(seconds, valid, *p);
    if (valid != vbFalse) {
        p->AlarmOn = vbFalse;
        modForms::UpdateStackAlarm(p, index);
        p->AlarmOn = vbTrue;
        modForms::UpdateStackAlarm(p, index);
        showSelectedAlarmState();
        return;
    }
    p->AlarmOn = vbFalse;
    modForms::UpdateStackAlarm(p, index);
    p->AlarmOn = vbTrue;
    NoteToDesktop(index);
    showSelectedAlarmState();
}

void frmNoteStack::ResetAlarms()
{
    if (StackEmpty)
        return;
    for (int i = 0; i < NoteCount; ++i)
        if (NoteProps[i])
            modForms::UpdateStackAlarm(NoteProps[i], i);
    showSelectedAlarmState();
}

void frmNoteStack::Destroy()
{
    if (Subclassed) {
        modForms::UnhookWindow(this, lpPrevWndProc);
        Subclassed = false;
    }
    for (int i = 0; i < NoteCount && i < NoteProps.size(); ++i) {
        const NotePropsPtr p = NoteProps[i];
        if (!p)
            continue;
        const VBBool was = p->AlarmOn;
        p->AlarmOn = vbFalse;
        qint32 none = 0;
        AlarmSet(none, i);
        p->AlarmOn = was;
    }
}

// ---------------------------------------------------------------------------
// Moving to the desktop

void frmNoteStack::NoteToDesktop(int index)
{
    if (index == -1)
        index = selectedIndex();
    if (!holds(index))
        return;
    if (NoteEditing[index])
        commitText(index);
    auto copy = newNoteProps();
    modCopyObject::CopyNote(*NoteProps[index], *copy);
    // Taken out here and written there in one rewrite of the data file.
    modFileIO::SaveBatch move;
    DeleteThisNote(index);
    modCreateNote::CreateNote(copy, vbFalse, modCreateNote::MovedNote);
}

void frmNoteStack::TransferAllToDesktop()
{
    if (StackEmpty)
        return;
    modFileIO::SaveBatch batch; // one rewrite of the data file for the run
    const int n = tabNotes->count();
    QPointer<frmStatus> status = frmStatus::instance();
    status->setWindowTitle(QStringLiteral("Transferring ... - Razozodi"));
    status->Initialize(QStringLiteral("Transferring jotlings to desktop ..."), n);
    // Each new note window maps on top of the others; the progress window has
    // to stay above them, on-top Jotlings included, until the run ends.
    pf::WindowSystem::setOnTop(status, true);
    status->show();
    status->repaint();
    if (status->proStatus) {
        status->proStatus->setMinimum(0);
        status->proStatus->setMaximum(n);
    }
    QPointer<frmNoteStack> self(this);
    for (int i = 0; i < n; ++i) {
        pf::Clock::DoEvents();
        // Closing the progress window by other means stops the run as Cancel does.
        if (!self || !status || status->Cancelled != vbFalse || StackEmpty)
            break;
        if (status->proStatus) {
            status->proStatus->setValue(i + 1);
            status->proStatus->repaint();
        }
        NoteToDesktop(-1);
        if (status)
            status->raise();
    }
    if (status) {
        status->hide();
        frmStatus::unloadInstance();
    }
}

// ---------------------------------------------------------------------------
// Saving

void frmNoteStack::SaveThisStack()
{
    commitOpenEdits();
    frmStatus* status = frmStatus::ifLoaded();
    if (!StackEmpty) {
        // Work on the Jotlings as they stand now; the writer's wait can run an
        // alarm that moves one out, and its record must then stay deleted.
        const QVector<NotePropsPtr> notes = NoteProps.mid(0, tabNotes->count());
        for (int i = 0; i < notes.size(); ++i) {
            // The progress window paints and its Cancel is seen only while
            // messages get through.
            pf::Clock::DoEvents();
            status = frmStatus::ifLoaded();
            if (status && status->Cancelled != vbFalse)
                break;
            if (status && status->proStatus) {
                status->proStatus->setValue(int(gSaveProgress + i));
                status->proStatus->repaint();
            }
            saveOne(notes[i]);
        }
    }
    frmStatus::unloadInstance();
}

void frmNoteStack::SaveThisStackSys()
{
    commitOpenEdits();
    if (StackEmpty)
        return;
    const QVector<NotePropsPtr> notes = NoteProps.mid(0, tabNotes->count());
    for (const NotePropsPtr& p : notes)
        saveOne(p);
}

void frmNoteStack::saveOne(const NotePropsPtr& p)
{
    if (!p || p->SaveTag != 1 || !NoteProps.contains(p) || StackEmpty)
        return;
    // A Jotling whose record could not be written stays marked for the next save.
    if (writeRecord(p, true))
        p->SaveTag = 0;
}

// ---------------------------------------------------------------------------
// Subclassing

bool frmNoteStack::Initialize()
{
    SubclassHwnd = this;
    lpPrevWndProc = 0;
    modForms::HookWindow(this, lpPrevWndProc);
    Subclassed = true;
    return true;
}

// ---------------------------------------------------------------------------
// Text fitting

QString frmNoteStack::ShortenString(const QString& text, float maxWidth, const QString& fontName,
                                    float fontSize)
{
    if (!(fontSize > 0) || !std::isfinite(fontSize))
        return QString();
    QFont f = lblTest->font();
    f.setFamily(fontName);
    f.setPointSizeF(fontSize);
    lblTest->setFont(f);
    const QString fitted =
        modTextFit::Fit(text, maxWidth, modTextFit::Keep::Start, [this](const QString& caption) {
            lblTest->setText(caption);
            lblTest->resize(0, lblTest->height());
            return pf::Twips::fromPx(lblTest->sizeHint().width());
        });
    lblTest->setText(fitted);
    return fitted;
}

// ---------------------------------------------------------------------------
// Resizing

void frmNoteStack::Form_Resize()
{
    if (FormLoading)
        return;
    if (isMinimized()) {
        hide();
        return;
    }
    const float height = outerHeight();
    const float width = outerWidth();
    const float h = qMax(height, MinLayoutHeight);
    const float w = qMax(width, MinLayoutWidth);
    LayoutNotes(h, w);
    QRectF g = m_geo.value(imgResize);
    if (width > GripOffsetX)
        g.moveLeft(width - GripOffsetX);
    if (height > GripOffsetY)
        g.moveTop(height - GripOffsetY);
    place(imgResize, g);
    imgResize->raise();
}

void frmNoteStack::LayoutNotes(float h, float w)
{
    const float s = gScaleFactor;
    for (int i = 0; i < tabNotes->count() && i < fraDisplay.size(); ++i) {
        setSize(fraDisplay[i], w - DisplayWidthReserve, h - DisplayHeightReserve);
        const QRectF d = m_geo.value(fraDisplay[i]);
        place(fraText[i], d);
        const QRectF inner(InnerLeft, InnerTop, d.width() - InnerWidthMargin * s,
                           d.height() - InnerHeightMargin * s);
        place(txtText[i], inner);
        place(imgDisplay[i], inner);
        place(lblDisplay[i], inner);
    }
    setSize(tabNotes, w - TabsWidthReserve, h - TabsHeightReserve);
    const QRectF d0 = m_geo.value(fraDisplay[0]);
    const QRectF strip = m_geo.value(tabNotes);
    // The row of tabs lies in the band of the strip below the note area.
    tabNotes->setBandTop(pf::Twips::toPx(d0.bottom() - strip.top()));

    setSize(fraTitleBar, float(d0.width()), float(m_geo.value(fraTitleBar).height()));
    QRectF line = m_geo.value(linTitleBar);
    line.setWidth(m_geo.value(fraTitleBar).width() - line.left());
    place(linTitleBar, line);
    setSize(lblTitle, w - TitleWidthReserve, float(m_geo.value(lblTitle).height()));
    QRectF exit = m_geo.value(imgExit);
    exit.moveLeft(w - DeleteButtonOffset);
    place(imgExit, exit);
    setSize(txtTitle, float(m_geo.value(lblTitle).width()), float(m_geo.value(txtTitle).height()));

    setSize(fraPassword, float(d0.width()), float(d0.height()));
    setSize(lblPassword, float(d0.width()), float(d0.height()));
    setSize(fraEmpty, float(d0.width()), float(d0.height()));
    setSize(lblEmpty, float(d0.width()), float(d0.height()));

    QRectF status = m_geo.value(lblEdit);
    status.moveTop(h - StatusOffsetY);
    status.setWidth(w - StatusWidthReserve);
    place(lblEdit, status);
}

void frmNoteStack::resizeEvent(QResizeEvent* event)
{
    pf::Form::resizeEvent(event);
    Form_Resize();
}

void frmNoteStack::changeEvent(QEvent* event)
{
    pf::Form::changeEvent(event);
    // The minimised state stays until the menu window shows the stack again in
    // its normal state: clearing it here would map the hidden window again on X11.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        Form_Resize();
}

void frmNoteStack::showEvent(QShowEvent* event)
{
    pf::Form::showEvent(event);
    if (!m_placedOnce) {
        m_placedOnce = true;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect r = frameGeometry();
            r.moveCenter(screen->availableGeometry().center());
            move(r.topLeft());
        }
    }
}

void frmNoteStack::closeEvent(QCloseEvent* event)
{
    // The window has no Close: a close request (a key, a window manager that
    // keeps its close button whatever the hints say) does nothing; Hide and
    // minimising hide it. Unloading goes through Unload().
    if (!isUnloading()) {
        event->ignore();
        return;
    }
    pf::Form::closeEvent(event);
}

void frmNoteStack::Form_Unload()
{
    Destroy();
    while (fraDisplay.size() > 1)
        destroySet(int(fraDisplay.size()) - 1);
}

// ---------------------------------------------------------------------------
// The grip and the Hide button

void frmNoteStack::imgHide_MouseDown(int)
{
    ClearMenuShown();
    QPointer<frmNoteStack> self(this);
    showPicture(imgHide, QStringLiteral("hidedown.gif"));
    modTimers::Pause(0.2f);
    if (!self)
        return;
    showPicture(imgHide, QStringLiteral("hideup.gif"));
    hide();
    const QList<QObject*> menus = pf::Forms::loadedNamed(QStringLiteral("frmMenu"));
    if (!menus.isEmpty())
        if (auto* menu = qobject_cast<QWidget*>(menus.first()))
            pf::WindowSystem::raiseWindow(menu);
}

void frmNoteStack::imgResize_MouseDown(int button, const QPoint& globalPos)
{
    if (!StackEmpty)
        ClearMenuShown();
    imgResize->setCursor(Qt::SizeFDiagCursor);
    if (button != Qt::LeftButton)
        return;
    m_grip.press(globalPos, Qt::RightEdge | Qt::BottomEdge);
}

void frmNoteStack::imgResize_MouseMove(const QPoint& globalPos, Qt::MouseButtons buttons)
{
    imgResize->setCursor(Qt::SizeFDiagCursor);
    m_grip.pointerMoved(globalPos, buttons);
}

bool frmNoteStack::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgResize) {
        const QEvent::Type t = event->type();
        if (t == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            imgResize_MouseDown(int(me->button()), me->globalPosition().toPoint());
        } else if (t == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(event);
            imgResize_MouseMove(me->globalPosition().toPoint(), me->buttons());
        } else if (t == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_grip.release();
        }
        return false;
    }
    if (watched == imgHide && event->type() == QEvent::MouseButtonPress) {
        imgHide_MouseDown(int(static_cast<QMouseEvent*>(event)->button()));
        return true;
    }
    // Every handler below may wait and see this window go: nothing of it is
    // touched after one ran.
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* me = static_cast<QMouseEvent*>(event);
        const int button = int(me->button());
        const bool press = type == QEvent::MouseButtonPress;
        // A click is a left press and release on the same control.
        const bool click = !press && button == Qt::LeftButton && m_pressed == w && w &&
                           w->rect().contains(me->position().toPoint());
        if (press)
            m_pressed = w;
        else if (m_pressed == w)
            m_pressed = nullptr;
        using Down = void (frmNoteStack::*)(int);
        const std::pair<QWidget*, Down> downs[] = {
            {imgAlarm, &frmNoteStack::imgAlarm_MouseDown},
            {imgPassword, &frmNoteStack::imgPassword_MouseDown},
            {imgSettings, &frmNoteStack::imgSettings_MouseDown},
            {imgSend, &frmNoteStack::imgSend_MouseDown},
            {imgEmail, &frmNoteStack::imgEmail_MouseDown},
            {imgHelp, &frmNoteStack::imgHelp_MouseDown},
            {imgMenu, &frmNoteStack::imgMenu_MouseDown},
            {lblTitle, &frmNoteStack::lblTitle_MouseDown},
        };
        for (const auto& [control, handler] : downs) {
            if (watched != control)
                continue;
            if (press)
                (this->*handler)(button);
            return true;
        }
        using Click = void (frmNoteStack::*)();
        const std::pair<QWidget*, Click> clicks[] = {
            {imgAdd, &frmNoteStack::imgAdd_Click},
            {imgDelete, &frmNoteStack::imgDelete_Click},
            {imgToDesktop, &frmNoteStack::imgToDesktop_Click},
            {lblPassword, &frmNoteStack::lblPassword_Click},
            {lblEdit, &frmNoteStack::lblEdit_Click},
        };
        for (const auto& [control, handler] : clicks) {
            if (watched != control)
                continue;
            if (click)
                (this->*handler)();
            return true;
        }
        if (watched == imgExit) {
            QPointer<frmNoteStack> self(this);
            if (press) {
                imgExit_MouseDown(button);
            } else {
                imgExit_MouseUp(button);
                if (self && click)
                    imgExit_Click();
            }
            return true;
        }
        if (press) {
            if (const int i = int(lblDisplay.indexOf(static_cast<QLabel*>(watched))); i >= 0) {
                lblDisplay_MouseDown(i, button);
                return true;
            }
            if (const int i = int(imgDisplay.indexOf(static_cast<QLabel*>(watched))); i >= 0) {
                imgDisplay_MouseDown(i, button);
                return true;
            }
        }
    }
    if (watched == txtTitle) {
        if (type == QEvent::FocusIn) {
            txtTitle_GotFocus();
        } else if (type == QEvent::FocusOut) {
            txtTitle_LostFocus();
        } else if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && txtTitle_KeyPress(13))
                return true;
        }
        return pf::Form::eventFilter(watched, event);
    }
    if (type == QEvent::FocusIn) {
        const int index = int(txtText.indexOf(static_cast<QPlainTextEdit*>(watched)));
        if (index >= 0)
            txtText_GotFocus(index);
    }
    if (type == QEvent::FocusOut) {
        const int index = int(txtText.indexOf(static_cast<QPlainTextEdit*>(watched)));
        if (index >= 0 && isEditing(index))
            commitText(index);
    }
    return pf::Form::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Pictures and colours

void frmNoteStack::showPicture(QLabel* img, const QString& fileName)
{
    if (!img)
        return;
    const QPixmap pm(gImagesPath + QLatin1Char('/') + fileName);
    if (pm.isNull())
        img->clear();
    else
        img->setPixmap(pm);
}

void frmNoteStack::setTitleLineColor(qint32 colorValue)
{
    QPalette pal = linTitleBar->palette();
    pal.setColor(QPalette::Window, pf::Color::toQColor(colorValue));
    linTitleBar->setPalette(pal);
}
