// frmNote's layout in twips: the controls' places, the window's size and place,
// colours and pictures, and the resize that fits every control to the window.
#include "notewindow/frmNote.h"

#include "core/modGlobals.h"
#include "notewindow/frmNotePrivate.h"
#include "platform/Twips.h"
#include "platformgui/Color.h"

#include <QCursor>
#include <QFont>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace
{

// Largest size or distance a window takes, in twips (100 inches); a damaged
// file or a peer cannot hand the window system anything larger.
constexpr double kMaxTwips = 144000.0;

// Limits a size or distance to lo and hi. NaN and infinity are caught first, since NaN has no
// order and clamp could not limit it. With setWidth, 200000 becomes 144000, while infinity becomes
// the fallback MinWidth.
double saneTwips(double v, double lo, double hi, double fallback)
{
    if (!std::isfinite(v))
        return fallback;
    return std::clamp(v, lo, hi);
}

QString imagePath(const QString& fileName)
{
    return gImagesPath + QLatin1Char('/') + fileName;
}

// The program's own pictures and pointers are read from disk once; a missing
// one is remembered as missing.
const QPixmap& programPicture(const QString& fileName)
{
    // The key is the full path, so a change of gImagesPath leads to new entries. The result is a
    // reference into this table and should be used before the next call, which may insert and move
    // the entries.
    static QHash<QString, QPixmap> cache;
    const QString path = imagePath(fileName);
    auto it = cache.find(path);
    if (it == cache.end()) {
        QPixmap pm;
        pm.load(path);
        it = cache.insert(path, pm);
    }
    return *it;
}

// Name of the property in which the load methods note a label's picture and from which pictureOf
// reads it.
const char* const kPicture = "rzPicture";

} // namespace

namespace frmNotePrivate
{

QCursor cursorFromFile(const QString& fileName, Qt::CursorShape fallback)
{
    const QPixmap& pm = programPicture(fileName);
    // The pointer's active point is the picture's top left corner.
    if (!pm.isNull())
        return QCursor(pm, 0, 0);
    return QCursor(fallback);
}

} // namespace frmNotePrivate

void frmNote::InitLayout()
{
    const double s = gScaleFactor;
    // A first size, needed because fraPassword and lblPassword take theirs from m_width and
    // m_height further down. The final size is set at the end.
    setHeight(2000 * s);
    setWidth(2650 * s);

    auto scaled = [&](QWidget* c) {
        const TwRect r = tw(c);
        setTw(c, r.Left * s, r.Top * s, r.Width * s, r.Height * s);
    };
    setTw(fraButtons, 0, 1740 * s, 2650 * s, 220 * s);
    setTw(fraDisplay, 10 * s, 230 * s, 2600 * s, 1500 * s);
    setTw(fraTitleBar, 0, 0, 2675 * s, 220 * s);
    {
        // The editing frame takes the same rectangle as the display frame; the two lie over each
        // other and are shown in turn.
        const TwRect d = tw(fraDisplay);
        setTw(fraText, d.Left, d.Top, d.Width, d.Height);
    }
    if (fraPassword)
        setTw(fraPassword, 0, tw(fraTitleBar).Top + tw(fraTitleBar).Height, m_width, m_height);

    setTw(imgPassword, 36 * s, 12 * s, 216 * s, 204 * s);
    const TwRect p = tw(imgPassword);
    QLabel* chain[] = {imgPassword, imgAlarm, imgSettings, imgSend, imgEmail, imgHelp};
    // Each icon starts where the one before it ends. At a scale of 1, imgPassword spans 36 to 252,
    // imgAlarm 252 to 468, and so on up to imgHelp at 1116 to 1332.
    for (int i = 1; i < 6; ++i) {
        const TwRect prev = tw(chain[i - 1]);
        setTw(chain[i], prev.Left + prev.Width, p.Top, p.Width, p.Height);
    }
    setTw(imgMenu, 20 * s, 10 * s, 175 * s, 175 * s);
    setTw(imgExit, 2440 * s, 10 * s, 175 * s, 175 * s);
    setTw(imgMinimize, 2220 * s, 10 * s, 175 * s, 175 * s);
    {
        const TwRect d = tw(fraDisplay);
        setTw(imgDisplay, 0, 0, d.Width, d.Height);
    }
    if (lblPassword)
        setTw(lblPassword, 0, 0, m_width, m_height);
    // For the corner handles the widths and heights set here are what lasts, because ScaleNote
    // changes only their left and top.
    setTw(lblResize[0], 2520 * s, 0, 204 * s, 228 * s);
    setTw(lblResize[1], 0, 0, 204 * s, 250 * s);
    setTw(lblResize[2], 0, 0, 204 * s, 230 * s);
    setTw(lblResize[3], 0, 740 * s, 204 * s, 250 * s);
    setTw(lblResize[4], 0, 0, 150 * s, 150 * s);
    setTw(lblResize[5], 0, 0, 150 * s, 150 * s);
    setTw(lblEdit, 1380 * s, p.Top + 10 * s, 1210 * s, 190 * s);
    {
        const TwRect d = tw(fraDisplay);
        const TwRect i = tw(imgDisplay);
        setTw(lblDisplay, i.Left, i.Top, d.Width, d.Height);
    }
    setTw(lblTitle, 245 * s, 25 * s, 1880 * s, 156 * s);
    setTw(lblResizeh[0], 2620 * s, 0, 60 * s, 2100 * s);
    setTw(lblResizeh[1], 0, 0, 60 * s, 2100 * s);
    setTw(lblResizev[0], 0, 1920 * s, 2660 * s, 100 * s);
    setTw(lblResizev[1], 0, 0, 2660 * s, 20 * s);
    {
        const TwRect d = tw(fraDisplay);
        const TwRect i = tw(imgDisplay);
        if (txtText)
            setTw(txtText, i.Left, i.Top, d.Width, d.Height);
        const TwRect t = tw(lblTitle);
        if (txtTitle)
            setTw(txtTitle, t.Left, t.Top, t.Width, t.Height);
    }
    (void)scaled;

    auto scaleFont = [&](QWidget* w, double designPt) {
        QFont f = w->font();
        f.setPointSizeF(designPt * s);
        w->setFont(f);
    };
    scaleFont(lblEdit, 6);
    scaleFont(lblTitle, 6.6);
    if (txtTitle) {
        QFont f = txtTitle->font();
        f.setPointSizeF(lblTitle->font().pointSizeF());
        txtTitle->setFont(f);
    }

    // The line width is in whole pixels, not twips. A scale of 1.4 gives 1 and 1.6 gives 2; a
    // scale below 0.5 gives 0, which setTwLine raises to one pixel.
    const int lineWidth = int(std::nearbyint(1 * s));
    setTwLine(linToolBar, 0, 0 * s, 2630 * s, 0 * s, lineWidth);
    setTwLine(linTitleBar, 0, 200 * s, 2630 * s, 200 * s, lineWidth);

    fraDisplay->show();
    fraText->hide();

    const qint32 templateBack = templateWindow()->BackColor();
    setControlBack(fraText, templateBack);
    setControlBack(fraDisplay, templateBack);
    setControlBack(txtText, templateBack);

    // With ThisNoteProps set, these calls also run Form_Resize, which fits the controls placed
    // above to the final size. They must stay after the placing.
    setHeight(2010 * s);
    setWidth(2660 * s);
}

// ---------------------------------------------------------------- geometry

void frmNote::setTw(QWidget* control, double left, double top, double width, double height)
{
    // The twips kept here are the real layout, and the pixels are derived from them. Reading the
    // geometry back from the widget instead would add a rounding error with every resize.
    m_tw[control] = TwRect{left, top, width, height};
    place(control);
}

void frmNote::place(QWidget* control)
{
    const TwRect r = m_tw.value(control);
    // In a narrow window ScaleNote may subtract more than there is, so a negative width or height
    // is drawn as 0 while the table keeps the computed value.
    control->setGeometry(pf::Twips::toPx(r.Left), pf::Twips::toPx(r.Top),
                         std::max(0, pf::Twips::toPx(r.Width)),
                         std::max(0, pf::Twips::toPx(r.Height)));
}

void frmNote::setTwLine(QFrame* lineCtl, double x1, double y1, double x2, double y2, int width)
{
    m_lines[lineCtl] = TwLine{x1, y1, x2, y2, width};
    // The ends may come in either order. The line is drawn level at y1: y2 is stored but does not
    // affect the drawing, and the width serves as the height of the frame.
    const int px1 = pf::Twips::toPx(std::min(x1, x2));
    const int px2 = pf::Twips::toPx(std::max(x1, x2));
    const int py = pf::Twips::toPx(y1);
    lineCtl->setGeometry(px1, py, std::max(1, px2 - px1), std::max(1, width));
    lineCtl->setAutoFillBackground(true);
    QPalette pal = lineCtl->palette();
    // A line without a colour of its own is painted with 0 until setLineColor stores one and draws
    // it again.
    pal.setColor(QPalette::Window, pf::Color::toQColor(m_lineColor.value(lineCtl, 0)));
    lineCtl->setPalette(pal);
}

const TwRect& frmNote::tw(const QWidget* control) const
{
    // Returned for a control that was not placed yet, so callers need no check. Otherwise the
    // result refers into m_tw, so copy it before changing that table, as ScaleNote does.
    static const TwRect none;
    auto it = m_tw.constFind(control);
    return it == m_tw.cend() ? none : *it;
}

const TwLine& frmNote::line(const QWidget* lineCtl) const
{
    static const TwLine none;
    auto it = m_lines.constFind(lineCtl);
    return it == m_lines.cend() ? none : *it;
}

double frmNote::Left() const
{
    // The place is taken from the window's pixels each time; unlike the width and height, no exact
    // twips are kept for it.
    return pf::Twips::fromPx(x());
}

double frmNote::Top() const
{
    return pf::Twips::fromPx(y());
}

void frmNote::keepMinimumSize()
{
    if (!ThisNoteProps)
        return;
    // The window manager keeps this minimum while it sizes the window.
    const double minHeight =
        ThisNoteProps->FrmScrolledOn == vbTrue ? RolledHeight : RolledHeight + MinHeightMargin;
    // Depends on FrmScrolledOn, so a change of that flag takes effect here with the next
    // applyWindowSize.
    setMinimumSize(pf::Twips::toPx(MinWidth), pf::Twips::toPx(minHeight));
}

void frmNote::applyWindowSize()
{
    // While this is set, resizeEvent leaves m_width and m_height alone and their exact twips are
    // not replaced by rounded pixels. It covers the minimum too, because raising that can itself
    // resize the window.
    m_settingSize = true;
    // Comes before the resize: when the window rolls up, the old larger minimum would otherwise
    // stop it from shrinking.
    keepMinimumSize();
    resize(std::max(1, pf::Twips::toPx(m_width)), std::max(1, pf::Twips::toPx(m_height)));
    m_settingSize = false;
}

void frmNote::setWidth(double twips)
{
    // Values down to 0 pass here. Form_Resize then raises a width below MinWidth by calling this
    // method again, but only when ThisNoteProps is set.
    m_width = saneTwips(twips, 0, kMaxTwips, MinWidth);
    applyWindowSize();
    Form_Resize();
}

void frmNote::setHeight(double twips)
{
    m_height = saneTwips(twips, 0, kMaxTwips, RolledHeight + MinHeightMargin);
    applyWindowSize();
    Form_Resize();
}

void frmNote::setLeft(double twips)
{
    placeAt({pf::Twips::toPx(saneTwips(twips, -kMaxTwips, kMaxTwips, 0)), y()});
}

void frmNote::setTop(double twips)
{
    placeAt({x(), pf::Twips::toPx(saneTwips(twips, -kMaxTwips, kMaxTwips, 0))});
}

void frmNote::placeAt(const QPoint& place)
{
    // Tells moveEvent that the program makes this move, so the stored place stays as it is. Moves
    // of the window should go through here for that reason.
    m_placing = true;
    move(place);
    m_placing = false;
}

void frmNote::Move(double left, double top, double width, double height)
{
    placeAt({pf::Twips::toPx(saneTwips(left, -kMaxTwips, kMaxTwips, 0)),
             pf::Twips::toPx(saneTwips(top, -kMaxTwips, kMaxTwips, 0))});
    // Both sizes are set before the one layout, so no control is fitted to a mix of new width and
    // old height, as would happen with setWidth followed by setHeight.
    m_width = saneTwips(width, 0, kMaxTwips, MinWidth);
    m_height = saneTwips(height, 0, kMaxTwips, RolledHeight + MinHeightMargin);
    applyWindowSize();
    Form_Resize();
}

void frmNote::resizeEvent(QResizeEvent* event)
{
    pf::Form::resizeEvent(event);
    if (m_settingSize)
        return;
    // A size the window system gave (the user sizing it): take it over.
    bool changed = false;
    // Compared in pixels so that an unchanged size keeps its exact twips. At 15 twips to a pixel,
    // 2660 twips are 177 pixels; an event with 177 leaves 2660 in place instead of making it 2655.
    if (width() != pf::Twips::toPx(m_width)) {
        m_width = pf::Twips::fromPx(width());
        changed = true;
    }
    if (height() != pf::Twips::toPx(m_height)) {
        m_height = pf::Twips::fromPx(height());
        changed = true;
    }
    if (changed)
        Form_Resize();
    // A size the window manager gave, however its sizing started (a handle,
    // a key or a drag with a modifier), is the Jotling's.
    if (changed && ThisNoteProps &&
        (m_drag.systemDrag() == pf::WindowDrag::Resize || shownOnScreen())) {
        // ScaleNote may have stored the size already, but it does not set SaveTag, and it is not
        // run while the Jotling is locked.
        ThisNoteProps->FrmHeight = float(m_height);
        ThisNoteProps->FrmWidth = float(m_width);
        ThisNoteProps->SaveTag = 1;
    }
}

bool frmNote::shownOnScreen() const
{
    // Until the window is shown the window manager is placing it, and Qt may
    // not know yet where (see takePlaceFromPress).
    return windowHandle() && windowHandle()->isExposed();
}

void frmNote::moveEvent(QMoveEvent* event)
{
    pf::Form::moveEvent(event);
    // Every move the window manager makes is stored, however it started (the
    // title, a key or a drag with a modifier); the program's own are not.
    // Sizing from a left or top edge handle moves the window too, but keeps
    // the stored place, and a drag by hand stores its place when it ends.
    if (!ThisNoteProps || m_placing || m_drag.systemDrag() == pf::WindowDrag::Resize ||
        m_drag.manualActive())
        return;
    if (m_drag.systemDrag() != pf::WindowDrag::Move && !shownOnScreen())
        return;
    // A move that ends on the stored pixel changes nothing, so the Jotling is not marked and its
    // stored twips are not replaced by rounded ones.
    if (pf::Twips::toPx(ThisNoteProps->FrmLeft) == x() &&
        pf::Twips::toPx(ThisNoteProps->FrmTop) == y())
        return;
    ThisNoteProps->FrmTop = float(Top());
    ThisNoteProps->FrmLeft = float(Left());
    ThisNoteProps->SaveTag = 1;
}

// ---------------------------------------------------------------- colours

void frmNote::setControlBack(QWidget* control, qint32 color)
{
    if (!control) // not made yet: it takes its look when it is
        return;
    // Remembered as well as painted, so that editBox can give a box made later the colour its
    // frame already has.
    m_back[control] = color;
    pf::Color::paintBack(control, color);
    // A text box shows its text on the viewport, which keeps its own palette.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        pf::Color::paintBack(edit->viewport(), color);
    if (control == this)
        m_backColor = color;
}

void frmNote::setBackColor(qint32 color)
{
    setControlBack(this, color);
}

void frmNote::setControlFore(QWidget* control, qint32 color)
{
    if (!control)
        return;
    // Kept for the same use: editBox looks up the text colour of lblDisplay here.
    m_fore[control] = color;
    pf::Color::paintFore(control, color);
    if (control == this)
        m_foreColor = color;
}

void frmNote::setLineColor(QFrame* lineCtl, qint32 color)
{
    m_lineColor[lineCtl] = color;
    // Drawing the line again with its stored ends and width is what brings the new colour onto the
    // screen.
    const TwLine l = line(lineCtl);
    setTwLine(lineCtl, l.X1, l.Y1, l.X2, l.Y2, l.BorderWidth);
}

qint32 frmNote::backColorOf(const QWidget* control) const
{
    return m_back.value(control, 0);
}

qint32 frmNote::lineColorOf(const QWidget* lineCtl) const
{
    return m_lineColor.value(lineCtl, 0);
}

// ---------------------------------------------------------------- pictures

QString frmNote::pictureOf(const QLabel* image)
{
    // Gives the name or path as it was passed to the load method, and an empty string for a null
    // label or one without a picture.
    return image ? image->property(kPicture).toString() : QString();
}

void frmNote::LoadPicture(QLabel* image, const QString& fileName)
{
    if (!image)
        return;
    // Declared outside the choice below because pm refers to it; it has to live as long as pm
    // does.
    const QPixmap none;
    const QPixmap& pm = fileName.isEmpty() ? none : programPicture(fileName);
    if (!pm.isNull())
        image->setPixmap(pm);
    else
        image->clear(); // a missing picture shows nothing
    // The name is noted even when the picture is missing, so pictureOf tells what was asked for.
    // LoadPictureFile differs: it notes a path only after a successful load.
    image->setProperty(kPicture, fileName);
}

bool frmNote::LoadPictureFile(QLabel* image, const QString& path)
{
    if (!image)
        return false;
    // Read from disk on each call and not through programPicture, so a file that has changed since
    // the last load is seen.
    QPixmap pm;
    const bool ok = !path.isEmpty() && pm.load(path);
    if (ok)
        image->setPixmap(pm);
    else
        image->clear();
    image->setProperty(kPicture, ok ? path : QString());
    return ok;
}

// ---------------------------------------------------------------- layout

void frmNote::Form_Resize()
{
    if (!ThisNoteProps)
        return; // the template window is never laid out
    ++m_resizeDepth;
    // Local copies, corrected below together with the window. setWidth and setHeight call this
    // method again, so a size that is too small leads to a nested layout before the outer one goes
    // on.
    double W = m_width;
    double H = m_height;
    if (W < MinWidth) {
        setWidth(MinWidth);
        W = MinWidth;
    }
    // A rolled-up window is meant to be lower than this minimum and is left alone.
    if (H < RolledHeight + MinHeightMargin && ThisNoteProps->FrmScrolledOn != vbTrue) {
        setHeight(RolledHeight + MinHeightMargin);
        H = RolledHeight + MinHeightMargin;
    }
    // While the Jotling is locked, the minimum size is still enforced above but the controls are
    // not fitted.
    if (IsLocked != vbTrue)
        ScaleNote(H, W, ThisNoteProps->ToolBarOn == vbTrue ? ToolBarOnReserve : ToolBarOffReserve);
    --m_resizeDepth;
}

QString frmNote::shownTitle() const
{
    if (!ThisNoteProps)
        return QString();
    // TempTitle stands in as long as the Jotling has no title of its own.
    return ThisNoteProps->TitleBarTitle.isEmpty() ? ThisNoteProps->TempTitle
                                                  : ThisNoteProps->TitleBarTitle;
}

void frmNote::ScaleNote(double H, double W, double reserve)
{
    // Needs ThisNoteProps to be set; Form_Resize checks that before it calls.
    clsNoteProps& props = *ThisNoteProps;
    const bool toolBarOn = props.ToolBarOn == vbTrue;
    // Changes part of a control's rectangle and leaves the rest as it was. It edits a copy, stores
    // it and then places the control, so the table and the widget stay in step.
    auto setR = [this](QWidget* c, auto change) {
        if (!c) // not made yet
            return;
        TwRect r = tw(c);
        change(r);
        m_tw[c] = r;
        place(c);
    };

    // 1. Date label.
    setR(lblEdit, [&](TwRect& r) {
        r.Width = (EditLabelReserve + IconFitMargin < W) ? W - EditLabelReserve : 0;
    });
    // 2. Edge handles.
    setR(lblResizeh[0], [&](TwRect& r) {
        r.Height = H - HandleInset;
        // The handle keeps its width and is moved so that it ends at the window's right edge.
        r.Left = W - r.Width;
    });
    setR(lblResizeh[1], [&](TwRect& r) { r.Height = H - HandleInset; });
    setR(lblResizev[0], [&](TwRect& r) {
        r.Width = W - HandleInset;
        r.Top = H - r.Height;
    });
    setR(lblResizev[1], [&](TwRect& r) { r.Width = W - HandleInset; });
    // 3. Corner handles.
    auto at = [&](QWidget* c, double left, double top) {
        setR(c, [&](TwRect& r) {
            r.Left = left;
            r.Top = top;
        });
    };
    at(lblResize[0], W - CornerGripOffset, 0);
    at(lblResize[1], W - CornerGripOffset, H - ToolBarOffset);
    at(lblResize[2], 0, 0);
    at(lblResize[3], 0, H - ToolBarOffset);
    at(lblResize[4], 0, 0);
    at(lblResize[5], W - TopRightGripOffset, 0);
    // 4. Toolbar width.
    setR(fraButtons, [&](TwRect& r) { r.Width = W - ToolBarRightMargin; });
    // 5. Toolbar visibility and place.
    if (H - ToolBarOffset > tw(fraTitleBar).Height) {
        if (toolBarOn) {
            fraButtons->show();
            for (QLabel* b : {imgHelp, imgEmail, imgSend, imgSettings, imgAlarm, imgPassword}) {
                const TwRect r = tw(b);
                // An icon is hidden once its right end plus the margin passes the window's edge.
                // In the row made by InitLayout at a scale of 1, imgHelp ends at 1332 and is the
                // first to go as the window narrows.
                b->setVisible(r.Left + r.Width + IconFitMargin <= W);
            }
        } else {
            fraButtons->hide();
        }
        // Done for a hidden toolbar as well, so it is in the right place when it is switched on.
        setR(fraButtons, [&](TwRect& r) { r.Top = H - ToolBarOffset; });
    } else {
        fraButtons->hide();
        setR(fraButtons, [&](TwRect& r) { r.Top = 0; });
    }
    // 6. Widths.
    setR(fraTitleBar, [&](TwRect& r) { r.Width = W; });
    setR(fraDisplay, [&](TwRect& r) { r.Width = W - DisplayRightMargin; });
    // Read after fraDisplay got its new width, so the controls that share the area end up exactly
    // as wide.
    const double displayWidth = tw(fraDisplay).Width;
    for (QWidget* c : std::initializer_list<QWidget*>{lblDisplay, imgDisplay, fraText, txtText})
        setR(c, [&](TwRect& r) { r.Width = displayWidth; });
    // 7. Text and edit areas.
    const double t = reserve + (toolBarOn ? 0 : NoToolBarMargin);
    // The extra margin without a toolbar only decides whether there is an area at all; it is not
    // taken off the height. With the toolbar off, the area therefore starts at just over
    // NoToolBarMargin and not at 0.
    const double areaHeight = H > t ? H - reserve : 0;
    if (H > t) {
        if (IsEditing == vbTrue)
            fraText->show();
        else
            fraDisplay->show();
    } else {
        // Only the display frame is hidden. An open editor stays shown but gets a height of 0
        // below, so a low window does not end the edit.
        fraDisplay->hide();
    }
    for (QWidget* c :
         std::initializer_list<QWidget*>{fraDisplay, lblDisplay, imgDisplay, fraText, txtText})
        setR(c, [&](TwRect& r) { r.Height = areaHeight; });
    // 8. Locked panel.
    setR(fraPassword, [&](TwRect& r) {
        r.Height = H;
        r.Width = W;
    });
    setR(lblPassword, [&](TwRect& r) {
        r.Height = H;
        r.Width = W;
    });
    // 9. Title-bar buttons.
    setR(imgExit, [&](TwRect& r) { r.Left = W - ExitOffset; });
    setR(imgMinimize, [&](TwRect& r) { r.Left = W - MinimizeOffset; });
    // 10. Title.
    if (W > TitleReserve) {
        // Shown first and hidden again if the title is being edited, because the label may have
        // been hidden by an earlier, narrower layout.
        lblTitle->show();
        setR(lblTitle, [&](TwRect& r) { r.Width = W - TitleReserve; });
        setR(txtTitle, [&](TwRect& r) { r.Width = W - TitleReserve; });
        if (m_titleEditing)
            lblTitle->hide();
        // Fitted from the full title each time and not from the label's text, so letters cut off
        // in a narrow window come back when it widens.
        lblTitle->setText(ShortenString(shownTitle(), float(W - TitleReserve),
                                        lblTitle->font().family(),
                                        float(lblTitle->font().pointSizeF())));
    } else {
        lblTitle->hide();
        setR(lblTitle, [&](TwRect& r) { r.Width = 0; });
        setR(txtTitle, [&](TwRect& r) { r.Width = 0; });
    }
    // 11. Lines.
    for (QFrame* l : {linTitleBar, linToolBar}) {
        const TwLine ln = line(l);
        // Only the right end follows the window; the other ends, the line width and the colour are
        // kept.
        setTwLine(l, ln.X1, ln.Y1, W, ln.Y2, ln.BorderWidth);
    }
    // 12. Record the size while the window is shown.
    if (isVisible()) {
        // Layouts made before the window is shown must not replace the stored size. SaveTag is
        // left to the callers.
        props.FrmHeight = float(m_height);
        props.FrmWidth = float(m_width);
    }
}

void frmNote::RemoveToolBar()
{
    // ToolBarOn is not changed here. It must already be off, or the layout started by setHeight
    // shows the toolbar again.
    fraButtons->hide();
    setHeight(m_height - tw(fraButtons).Height - ToolBarGap);
}

void frmNote::ToggleToolBar()
{
    if (!ThisNoteProps)
        return;
    if (ThisNoteProps->ToolBarOn != vbTrue) {
        fraButtons->show();
        // Set before setHeight, because the layout that it starts takes the toolbar's visibility
        // and the reserve for the text area from this flag.
        ThisNoteProps->ToolBarOn = vbTrue;
        setHeight(tw(fraButtons).Height + m_height + ToolBarGap);
    } else {
        fraButtons->hide();
        ThisNoteProps->ToolBarOn = vbFalse;
        // Takes off the same amount that switching on adds, so switching on and off again returns
        // to the old height, unless a limit on the height steps in.
        setHeight(m_height - tw(fraButtons).Height - ToolBarGap);
    }
    ThisNoteProps->SaveTag = 1;
}
