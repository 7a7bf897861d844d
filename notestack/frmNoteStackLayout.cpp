// The note stack's layout: the table of every control's place in twips, scaling
// it, laying the window out as it is resized or shown, the grip, and fitting captions.
#include "notestack/frmNoteStack.h"

#include "core/modGlobals.h"
#include "notedialogs/modTextFit.h"
#include "notestack/StackTabStrip.h"
#include "platform/Twips.h"

#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

#include <cmath>

namespace
{

// The frame the window was designed with (left + right, caption + bottom):
// the layout works on the window's outer size like the design does.
constexpr float kFrameWidth = 96;
constexpr float kFrameHeight = 324;

} // namespace

// ---------------------------------------------------------------------------
// The layout table: every control's place in twips (design, then real after
// scaling). Pixels come from it only through place().

void frmNoteStack::place(QWidget* w, const QRectF& twips)
{
    if (!w)
        return;
    // Negative sizes become 0 before they are stored, so code that later reads the table never
    // works with a negative width or height.
    QRectF r = twips;
    if (r.width() < 0)
        r.setWidth(0);
    if (r.height() < 0)
        r.setHeight(0);
    m_geo[w] = r;
    // The title line is one pixel high whatever its height in twips, so rounding can't make it
    // vanish or thicken.
    if (w == linTitleBar) {
        w->setGeometry(pf::Twips::toPx(r.left()), pf::Twips::toPx(r.top()),
                       pf::Twips::toPx(r.width()), 1);
        return;
    }
    w->setGeometry(pf::Twips::toPx(r.left()), pf::Twips::toPx(r.top()), pf::Twips::toPx(r.width()),
                   pf::Twips::toPx(r.height()));
}

// A control that was never placed yields an empty rectangle at 0, 0.
QRectF frmNoteStack::geometryTwips(const QWidget* w) const
{
    return m_geo.value(w);
}

// Keeps the stored left and top; only the size changes.
void frmNoteStack::setSize(QWidget* w, float width, float height)
{
    QRectF r = m_geo.value(w);
    r.setWidth(width);
    r.setHeight(height);
    place(w, r);
}

// Takes the size with the frame and resizes the client area without it: an outer width of 3096
// leaves 3000 twips for the controls. The qMax keeps at least one pixel when the size is smaller
// than the frame.
void frmNoteStack::setOuterSize(float width, float height)
{
    m_outerWidth = width;
    m_outerHeight = height;
    resize(qMax(1, pf::Twips::toPx(width - kFrameWidth)),
           qMax(1, pf::Twips::toPx(height - kFrameHeight)));
}

// Read from the window's present pixels, not from m_outerWidth, so it follows a resize by the
// user.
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

void frmNoteStack::scaleForm()
{
    // The table, the fonts and the outer size are all multiplied in place, so a second call would
    // scale them a second time.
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
    // Works on a copy of the keys, because place() writes to m_geo during the loop.
    const auto keys = m_geo.keys();
    for (const QWidget* key : keys) {
        // The title line's entry stays as it was placed; LayoutNotes later derives its width from
        // the title bar.
        if (key == linTitleBar)
            continue;
        const QRectF r = m_geo.value(key);
        place(const_cast<QWidget*>(key),
              {r.left() * s, r.top() * s, r.width() * s, r.height() * s});
    }
    setOuterSize(m_outerWidth * s, m_outerHeight * s);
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
    // The controls are laid out for at least the minimum size, but the grip follows the real one.
    // With a window 3000 wide and a minimum of 3600, the controls are set for 3600 and cut off at
    // the edge, while the grip stays in reach at 3000 - GripOffsetX.
    const float height = outerHeight();
    const float width = outerWidth();
    const float h = qMax(height, MinLayoutHeight);
    const float w = qMax(width, MinLayoutWidth);
    LayoutNotes(h, w);
    QRectF g = m_geo.value(imgResize);
    // In a window narrower than the offset the grip keeps its old place instead of moving past the
    // left edge.
    if (width > GripOffsetX)
        g.moveLeft(width - GripOffsetX);
    if (height > GripOffsetY)
        g.moveTop(height - GripOffsetY);
    place(imgResize, g);
    // The grip overlaps the other controls' area, so it must lie on top to get the mouse.
    imgResize->raise();
}

void frmNoteStack::LayoutNotes(float h, float w)
{
    const float s = gScaleFactor;
    // The first control set is the measure for everything below: the other frames copy its size
    // from the table. At least one set must therefore exist, even for an empty stack, which still
    // shows its placeholder tab.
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
    // The line ends where the title bar ends: with a bar 3000 wide and the line starting at 60, it
    // becomes 2940 wide. The bar must have its new width first.
    line.setWidth(m_geo.value(fraTitleBar).width() - line.left());
    place(linTitleBar, line);
    setSize(lblTitle, w - TitleWidthReserve, float(m_geo.value(lblTitle).height()));
    QRectF exit = m_geo.value(imgExit);
    exit.moveLeft(w - DeleteButtonOffset);
    place(imgExit, exit);
    // The title's edit box takes the width of the label it replaces, so this must follow the
    // label's own resize.
    setSize(txtTitle, float(m_geo.value(lblTitle).width()), float(m_geo.value(txtTitle).height()));

    // The password and empty-stack covers get exactly the size of the note area they hide.
    setSize(fraPassword, float(d0.width()), float(d0.height()));
    setSize(lblPassword, float(d0.width()), float(d0.height()));
    setSize(fraEmpty, float(d0.width()), float(d0.height()));
    setSize(lblEmpty, float(d0.width()), float(d0.height()));

    QRectF status = m_geo.value(lblEdit);
    // The status line keeps a fixed distance from the bottom edge.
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
    // Centred only on the first showing; later ones leave the window where the user put it.
    if (!m_placedOnce) {
        m_placedOnce = true;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect r = frameGeometry();
            r.moveCenter(screen->availableGeometry().center());
            move(r.topLeft());
        }
    }
}

// ---------------------------------------------------------------------------
// The grip

void frmNoteStack::imgResize_MouseDown(int button, const QPoint& globalPos)
{
    if (!StackEmpty)
        ClearMenuShown();
    imgResize->setCursor(Qt::SizeFDiagCursor);
    if (button != Qt::LeftButton)
        return;
    // Only a left press starts a drag; the moves reported afterwards are handed to the same
    // object, which resizes by the right and bottom edges.
    m_grip.press(globalPos, Qt::RightEdge | Qt::BottomEdge);
}

void frmNoteStack::imgResize_MouseMove(const QPoint& globalPos, Qt::MouseButtons buttons)
{
    imgResize->setCursor(Qt::SizeFDiagCursor);
    m_grip.pointerMoved(globalPos, buttons);
}

// ---------------------------------------------------------------------------
// Text fitting

QString frmNoteStack::fitTabCaption(const QString& text)
{
    // Measured in the tab strip's own font, with the room turned from pixels into twips because
    // ShortenString compares twips.
    return ShortenString(text, float(pf::Twips::fromPx(tabNotes->captionRoomPx())),
                         tabNotes->font().family(), float(tabNotes->font().pointSizeF()));
}

QString frmNoteStack::ShortenString(const QString& text, float maxWidth, const QString& fontName,
                                    float fontSize)
{
    // The negated test also catches NaN. A font whose size was set in pixels reports -1 points and
    // so gives an empty caption.
    if (!(fontSize > 0) || !std::isfinite(fontSize))
        return QString();
    // Only family and size are replaced. Bold and italic come from whatever lblTest had before, so
    // code that borrows the label must put them back.
    QFont f = lblTest->font();
    f.setFamily(fontName);
    f.setPointSizeF(fontSize);
    lblTest->setFont(f);
    // Each candidate caption is measured by putting it in lblTest and reading its size hint, so
    // the width includes the label's own margins.
    const QString fitted =
        modTextFit::Fit(text, maxWidth, modTextFit::Keep::Start, [this](const QString& caption) {
            lblTest->setText(caption);
            lblTest->resize(0, lblTest->height());
            return pf::Twips::fromPx(lblTest->sizeHint().width());
        });
    lblTest->setText(fitted);
    return fitted;
}
