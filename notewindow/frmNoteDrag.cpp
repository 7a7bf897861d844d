// Moving frmNote by its title and sizing it by its edge handles (by the window
// system, or by hand where it refuses), and rolling it up to its title bar.
#include "notewindow/frmNote.h"

#include "notewindow/frmNotePrivate.h"
#include "platform/Twips.h"

#include <QLabel>

using frmNotePrivate::cursorFromFile;

namespace
{

// Turns a hit-test code into the edges that followDrag moves. A corner gives two, so 17 yields
// bottom and right, and a drag there changes height and width together. A code outside 10 to 17
// yields no edges, and followDrag then keeps the start size.
Qt::Edges edgesOf(int hitTest)
{
    switch (hitTest) {
    case 10:
        return Qt::LeftEdge;
    case 11:
        return Qt::RightEdge;
    case 12:
        return Qt::TopEdge;
    case 13:
        return Qt::TopEdge | Qt::LeftEdge;
    case 14:
        return Qt::TopEdge | Qt::RightEdge;
    case 15:
        return Qt::BottomEdge;
    case 16:
        return Qt::BottomEdge | Qt::LeftEdge;
    case 17:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return {};
    }
}

} // namespace

// ---------------------------------------------------------------- roll-up

void frmNote::lblTitle_DblClick()
{
    if (!ThisNoteProps)
        return;
    clsNoteProps& props = *ThisNoteProps;
    QWidget* handles[] = {lblResize[1], lblResize[3],  lblResize[4],
                          lblResize[5], lblResizev[0], lblResizev[1]};
    if (props.FrmScrolledOn != vbTrue) {
        props.FrmHeightBefore = float(m_height);
        // Set before setHeight, because keepMinimumSize and Form_Resize both read this flag. With
        // it still off they would hold the window at RolledHeight plus MinHeightMargin, and it
        // could not roll up.
        props.FrmScrolledOn = vbTrue;
        setHeight(RolledHeight);
        for (QWidget* h : handles)
            h->hide();
    } else {
        // Cleared before setHeight so that the larger minimum applies again; a remembered height
        // below it is then raised by Form_Resize.
        props.FrmScrolledOn = vbFalse;
        setHeight(props.FrmHeightBefore);
        for (QWidget* h : handles)
            h->show();
    }
    props.SaveTag = 1;
    SaveThisNote();
}

void frmNote::mnuScrolled_Click()
{
    MenuShown = vbFalse;
    if (!ThisNoteProps)
        return;
    ensureMenus();
    ThisNoteProps->FrmScrolledOn = toVB(mnuScrolled->isChecked());
    lblTitle_DblClick();
}

// Rolls the window up without touching FrmScrolledOn or FrmHeightBefore. FrmScrolledOn must
// already be vbTrue, or Form_Resize puts the height back up to its unrolled minimum.
void frmNote::ScrollForm()
{
    setHeight(RolledHeight);
    for (QWidget* h : std::initializer_list<QWidget*>{lblResize[1], lblResize[3], lblResize[4],
                                                      lblResize[5], lblResizev[0], lblResizev[1]})
        h->hide();
}

// ---------------------------------------------------------------- moving and sizing

void frmNote::lblTitle_MouseDown(int Button, int, float, float)
{
    // Runs before the button is checked, so a right click on the title closes an open edit too.
    LeaveEditMode();
    if (Button != 1)
        return;
    DragNote(Button);
}

void frmNote::DragNote(int)
{
    setCursor(cursorFromFile(QStringLiteral("handbefore.ico"), Qt::OpenHandCursor));
    lblTitle->setCursor(cursorFromFile(QStringLiteral("handafter.ico"), Qt::ClosedHandCursor));
    m_drag.press(m_lastPressGlobal);
    m_dragStartPos = pos();
    // A click without moving stores the unchanged place and marks the Jotling.
    if (ThisNoteProps) {
        ThisNoteProps->FrmTop = float(Top());
        ThisNoteProps->FrmLeft = float(Left());
        ThisNoteProps->SaveTag = 1;
    }
}

void frmNote::pressHandle(int hitTest)
{
    m_drag.press(m_lastPressGlobal, edgesOf(hitTest));
    m_dragStartPos = pos();
    m_dragStartWidthTw = m_width;
    m_dragStartHeightTw = m_height;
}

// Applies one step of a drag by hand. The delta is the whole distance from the press, since it is
// added to the place and size saved at the press, not to the current ones.
void frmNote::followDrag(pf::WindowDrag::Kind kind, Qt::Edges edges, const QPoint& delta)
{
    if (kind == pf::WindowDrag::Move) {
        placeAt(m_dragStartPos + delta);
        return;
    }
    // Sizes stay in twips, so a drag back to the start gives the exact size again.
    const double minW = MinWidth;
    const double minH = ThisNoteProps && ThisNoteProps->FrmScrolledOn == vbTrue
                            ? RolledHeight
                            : RolledHeight + MinHeightMargin;
    double w = m_dragStartWidthTw, h = m_dragStartHeightTw;
    QPoint place = m_dragStartPos;
    if (edges & Qt::RightEdge)
        w += pf::Twips::fromPx(delta.x());
    if (edges & Qt::BottomEdge)
        h += pf::Twips::fromPx(delta.y());
    // A left or top edge moves while the opposite edge stays.
    if (edges & Qt::LeftEdge) {
        // The minimum is applied here and not left to Form_Resize, because the place is worked out
        // from this width. Otherwise the window would slide to the right once it can shrink no
        // further.
        w = std::max(minW, w - pf::Twips::fromPx(delta.x()));
        // The shift is the difference of two rounded pixel widths, so the right edge stays on its
        // pixel. From 300 pixels wide, a delta of -20 gives 320, and the place moves by 300 - 320
        // = -20.
        place.rx() += pf::Twips::toPx(m_dragStartWidthTw) - pf::Twips::toPx(w);
    }
    if (edges & Qt::TopEdge) {
        h = std::max(minH, h - pf::Twips::fromPx(delta.y()));
        place.ry() += pf::Twips::toPx(m_dragStartHeightTw) - pf::Twips::toPx(h);
    }
    Move(pf::Twips::fromPx(place.x()), pf::Twips::fromPx(place.y()), w, h);
}

// A move stores just the place and a sizing just the size, so pulling a left or top edge leaves
// the stored place as it was.
void frmNote::endDrag(pf::WindowDrag::Kind kind)
{
    if (!ThisNoteProps)
        return;
    if (kind == pf::WindowDrag::Move) {
        ThisNoteProps->FrmTop = float(Top());
        ThisNoteProps->FrmLeft = float(Left());
    } else {
        ThisNoteProps->FrmHeight = float(m_height);
        ThisNoteProps->FrmWidth = float(m_width);
    }
    ThisNoteProps->SaveTag = 1;
}

void frmNote::lblResize_MouseMove(int Index, int Button, int, float, float)
{
    if (Index < 0 || Index > 5)
        return;
    lblResize[Index]->setCursor((Index == 0 || Index == 1 || Index == 4) ? Qt::SizeFDiagCursor
                                                                         : Qt::SizeBDiagCursor);
    // With the left button held after a press on the handle, m_drag sizes the window.
    Q_UNUSED(Button);
}

void frmNote::lblResizeh_MouseMove(int Index, int Button, int, float, float)
{
    if (Index < 0 || Index > 1)
        return;
    lblResizeh[Index]->setCursor(Qt::SizeHorCursor);
    Q_UNUSED(Button);
}

void frmNote::lblResizev_MouseMove(int Index, int Button, int, float, float)
{
    if (Index < 0 || Index > 1)
        return;
    lblResizev[Index]->setCursor(Qt::SizeVerCursor);
    Q_UNUSED(Button);
}
