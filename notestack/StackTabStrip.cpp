#include "notestack/StackTabStrip.h"

#include "notewindow/modForms.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

namespace
{

// Pixels kept free on either side of a caption, inside the tab's frame.
constexpr int kCaptionPadPx = 4;

// The style keeps a third of a narrow tab free round its text: draw the
// caption across the tab, less the pad.
class CaptionStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return 2 * kCaptionPadPx;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

StackTabBar::StackTabBar(QWidget* parent) : QTabBar(parent)
{
    auto* captions = new CaptionStyle(QApplication::style()->name());
    captions->setParent(this);
    setStyle(captions);
    setShape(QTabBar::RoundedSouth);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(true);
    setDrawBase(false);
    setFocusPolicy(Qt::NoFocus); // out of the Tab-key order
}

void StackTabBar::setCaptionWidthPx(int px)
{
    m_captionWidthPx = qMax(1, px);
    // Makes the bar lay its tabs out again with the new width.
    setIconSize(iconSize());
    updateGeometry();
    update();
}

// What the style keeps free around a tab's text, plus a pixel on either side
// for letters whose ink reaches past their advance.
int StackTabBar::textMarginsPx(int index) const
{
    QStyleOptionTab opt;
    initStyleOption(&opt, index);
    opt.rect = QRect(0, 0, 1000, qMax(opt.rect.height(), 1));
    const QRect text = style()->subElementRect(QStyle::SE_TabBarTabText, &opt, this);
    return qMax(0, opt.rect.width() - text.width()) + 2;
}

int StackTabBar::captionRoomPx() const
{
    if (count() == 0)
        return m_captionWidthPx;
    tabSizeHint(0);
    return qMax(1, m_captionWidthPx + m_tabSize.width() - m_roomMarginsPx);
}

QSize StackTabBar::tabSizeHint(int index) const
{
    if (!m_tabSize.isValid()) {
        // The tab is as wide as the style alone would make it round a caption
        // of the chosen width; the caption then has all of it but the pad.
        m_tabSize = QTabBar::tabSizeHint(index);
        m_roomMarginsPx = textMarginsPx(index);
        int styleSpace = 2 * kCaptionPadPx;
        if (const auto* captions = qobject_cast<const QProxyStyle*>(style())) {
            QStyleOptionTab opt;
            initStyleOption(&opt, index);
            styleSpace = captions->baseStyle()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this);
        }
        m_tabSize.setWidth(m_roomMarginsPx + qMax(0, styleSpace - 2 * kCaptionPadPx));
    }
    return {m_captionWidthPx + m_tabSize.width(), m_tabSize.height()};
}

void StackTabBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        m_tabSize = QSize();
    QTabBar::changeEvent(event);
}

QSize StackTabBar::minimumTabSizeHint(int index) const
{
    return tabSizeHint(index);
}

StackTabStrip::StackTabStrip(QWidget* parent) : QWidget(parent), m_bar(new StackTabBar(this))
{
    setFocusPolicy(Qt::NoFocus);
    connect(m_bar, &QTabBar::tabBarClicked, this, [this](int index) {
        // A press on another tab is reported once the selection has moved.
        if (index >= 0 && index == m_bar->currentIndex())
            emit clicked();
    });
    connect(m_bar, &QTabBar::currentChanged, this, [this](int) {
        if (!m_byCode)
            emit clicked();
    });
}

void StackTabStrip::addTab()
{
    m_byCode = true;
    m_bar->addTab(QString());
    m_byCode = false;
}

void StackTabStrip::removeTab(int position)
{
    m_byCode = true;
    m_bar->removeTab(position - 1);
    m_byCode = false;
}

// Each tab keeps its plain caption and tooltip as {caption, tooltip} in its data.
static QStringList plainOf(const QTabBar* bar, int i)
{
    QStringList l = bar->tabData(i).toStringList();
    while (l.size() < 2)
        l.append(QString());
    return l;
}

QString StackTabStrip::caption(int position) const
{
    return plainOf(m_bar, position - 1).at(0);
}

void StackTabStrip::setCaption(int position, const QString& text)
{
    QStringList l = plainOf(m_bar, position - 1);
    l[0] = text;
    m_bar->setTabData(position - 1, l);
    // A tab's text would take "&" as an access key.
    m_bar->setTabText(position - 1, modForms::DoubleAmpersand(text));
}

QString StackTabStrip::toolTip(int position) const
{
    return plainOf(m_bar, position - 1).at(1);
}

void StackTabStrip::setToolTip(int position, const QString& text)
{
    QStringList l = plainOf(m_bar, position - 1);
    l[1] = text;
    m_bar->setTabData(position - 1, l);
    // Tooltips guess rich text: escape the title so it shows as typed.
    m_bar->setTabToolTip(position - 1, text.isEmpty()
                                           ? QString()
                                           : QLatin1String("<p style='white-space:pre'>") +
                                                 text.toHtmlEscaped() + QLatin1String("</p>"));
}

void StackTabStrip::selectPosition(int position)
{
    m_byCode = true;
    m_bar->setCurrentIndex(position - 1);
    m_byCode = false;
}

void StackTabStrip::setBandTop(int px)
{
    m_bandTop = qMax(0, px);
    placeBar();
}

void StackTabStrip::resizeEvent(QResizeEvent*)
{
    placeBar();
}

void StackTabStrip::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        m_bar->setFont(font());
    QWidget::changeEvent(event);
}

void StackTabStrip::placeBar()
{
    const int top = qMin(m_bandTop, height());
    m_bar->setGeometry(0, top, width(), height() - top);
}

void StackTabStrip::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    opt.shape = QTabBar::RoundedSouth;
    opt.rect = QRect(0, 0, width(), qMax(0, m_bandTop + 1));
    p.drawPrimitive(QStyle::PE_FrameTabWidget, opt);
}
