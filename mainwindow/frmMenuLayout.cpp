/*
 * Keeps the window's outer size and arranges its controls. A width or height asked for in code is
 * held in m_wantedOuter, in pixels with the frame, and applied again when the real frame becomes
 * known; -1 means nothing is asked for. Resize and state changes lead to Form_Resize, which either
 * moves a minimized window to the notification area or lets ResizeForm place the controls through
 * m_layout.
 */
#include "mainwindow/frmMenu.h"
#include "mainwindow/frmMenuPrivate.h"

#include "core/modGlobals.h"
#include "platform/Twips.h"
#include "platformgui/TrayIcon.h"
#include "platformgui/WindowSystem.h"

#include <QEvent>
#include <QLabel>
#include <QMoveEvent>
#include <QShowEvent>

using namespace frmMenuPrivate;

// --- size and layout ---

float frmMenu::Width() const
{
    // The frame is included, unlike QWidget::width(), and the result is in twips.
    return float(pf::Twips::fromPx(frameGeometry().width()));
}
float frmMenu::Height() const
{
    return float(pf::Twips::fromPx(frameGeometry().height()));
}

void frmMenu::setWidth(float twips)
{
    m_wantedOuter.setWidth(pf::Twips::toPx(twips));
    applyWantedOuterSize();
    if (!isVisible())
        Form_Resize(); // a hidden window gets its resize event only when shown
}

void frmMenu::setHeight(float twips)
{
    m_wantedOuter.setHeight(pf::Twips::toPx(twips));
    applyWantedOuterSize();
    if (!isVisible())
        Form_Resize();
}

// resize() takes the size without the frame, so the frame is subtracted first: a wanted width of
// 300 with 8 pixels of frame gives 292. A dimension that is not asked for keeps its present value.
void frmMenu::applyWantedOuterSize()
{
    const QSize frame = frameGeometry().size() - size();
    const int w = m_wantedOuter.width() >= 0 ? m_wantedOuter.width() - frame.width() : width();
    const int h = m_wantedOuter.height() >= 0 ? m_wantedOuter.height() - frame.height() : height();
    // Remembered so that frameMayHaveChanged can tell whether this size was worked out with an
    // outdated frame.
    m_wantedFrame = frame;
    resize(qMax(1, w), qMax(1, h));
    // Once shown with its frame the size is right; later sizes are the user's.
    if (isVisible() && !frame.isNull())
        m_wantedOuter = QSize(-1, -1);
}

void frmMenu::frameMayHaveChanged()
{
    if (!isVisible() || (m_wantedOuter.width() < 0 && m_wantedOuter.height() < 0))
        return;
    // The request waits here, because a resize in one of these states would not set the normal
    // window size.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QSize frame = frameGeometry().size() - size();
    // Moves come often; only a different frame calls for a new resize.
    if (frame != m_wantedFrame)
        applyWantedOuterSize();
}

void frmMenu::showEvent(QShowEvent* event)
{
    pf::Form::showEvent(event);
    // A size asked for while hidden was measured without the frame.
    frameMayHaveChanged();
}

void frmMenu::moveEvent(QMoveEvent* event)
{
    pf::Form::moveEvent(event);
    frameMayHaveChanged(); // the window manager's frame arrives after the window is mapped
}

frmMenu::TwipsRect frmMenu::twipsOf(const QWidget* control) const
{
    return m_layout->places.value(control);
}

// Spreads the buttons over the room beyond the minimum grid. The grid is measured against the
// outer size, the grip against the client area. Below a minimum, the controls concerned stay where
// they were last put.
void frmMenu::ResizeForm()
{
    const float W = Width();
    const float H = Height();
    const float clientW = float(pf::Twips::fromPx(width()));
    const float clientH = float(pf::Twips::fromPx(height()));

    if (clientW > GripOffsetX)
        m_layout->moveLeft(imgResize, clientW - GripOffsetX);
    if (clientH > GripOffsetY)
        m_layout->moveTop(imgResize, clientH - GripOffsetY);

    if (W >= MinGridWidth) {
        // The extra width is split into two equal gaps, one before each column. With 300 twips to
        // spare the gap is 150, so column 1 moves right by 150 and column 2 by 300.
        ExtraColumnGap = (W - MinGridWidth) / 2;
        const float col1 = LeftMargin + ExtraColumnGap;
        for (const Button& b : *m_buttons)
            if (b.column == 1)
                for (QWidget* w : {static_cast<QWidget*>(b.down), static_cast<QWidget*>(b.up),
                                   static_cast<QWidget*>(b.lbl)})
                    m_layout->moveLeft(w, col1);
        // Counts on imgNewUp standing in column 1, which the loop above has just moved, so the
        // columns must be placed in this order.
        const float col2 = m_layout->left(imgNewUp) + ColumnPitch + ExtraColumnGap;
        for (const Button& b : *m_buttons)
            if (b.column == 2)
                for (QWidget* w : {static_cast<QWidget*>(b.down), static_cast<QWidget*>(b.up),
                                   static_cast<QWidget*>(b.lbl)})
                    m_layout->moveLeft(w, col2);
    }

    if (H >= MinGridHeight) {
        // Four rows have three gaps between them: 300 spare twips give 100 each, so row 2 drops by
        // 100 and row 4 by 300. Row 1 stays put, which keeps repeated resizes from adding up.
        ExtraRowGap = (H - MinGridHeight) / 3;
        float rowTop = m_layout->top(imgNewUp);
        for (int row = 2; row <= 4; ++row) {
            rowTop += RowPitch + ExtraRowGap;
            for (const Button& b : *m_buttons)
                if (b.row == row) {
                    m_layout->moveTop(b.up, rowTop);
                    m_layout->moveTop(b.down, rowTop);
                }
        }
        // Labels and logo take their tops from the pictures, so they come after the rows are
        // placed.
        for (const Button& b : *m_buttons)
            m_layout->moveTop(b.lbl, m_layout->top(b.up) + LabelOffset);
        m_layout->moveTop(imgRazozodiLogo, m_layout->top(imgExitUp) - LogoOffset);
    }
}

void frmMenu::resizeEvent(QResizeEvent* event)
{
    pf::Form::resizeEvent(event);
    Form_Resize();
}

void frmMenu::changeEvent(QEvent* event)
{
    pf::Form::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void frmMenu::Form_Resize()
{
    if (!m_loaded || m_ending)
        return;
    if (windowState() & Qt::WindowMinimized) {
        // Without a notification area the window stays on the taskbar, or it
        // could not be found again.
        if (!pf::TrayIcon::isAvailable() || InTray)
            return;
        // The icon is added before the window is hidden, so there is a way back to it; InTray then
        // stops a later event from doing this twice.
        m_tray->add();
        hide();
        InTray = vbTrue;
        bringToFront();
        return;
    }
    ResizeForm();
}
