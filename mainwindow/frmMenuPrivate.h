#pragma once
// What frmMenu's own files share; nothing outside them includes this.
#include "mainwindow/frmMenu.h"
#include "platform/Twips.h"

#include <QHash>
#include <QList>

class QLabel;

namespace frmMenuPrivate
{

// Design geometry in twips, before scaling.
inline constexpr double kClientWidth = 4332;
inline constexpr double kClientHeight = 3048;
inline constexpr double kPicture = 480;
inline constexpr double kCaptionHeight = 192;
inline constexpr double kLogoLeft = 100, kLogoTop = 547, kLogoWidth = 600, kLogoHeight = 2400;
inline constexpr double kGripLeft = 4200, kGripTop = 2900, kGripSize = 144;
inline constexpr double kFontPoints = 8;

// Button indexes into kButtons.
enum { bNew, bNoteStack, bOptions, bSave, bNtoD, bDtoN, bExit, bHelp };

} // namespace frmMenuPrivate

struct frmMenu::Button {
    QLabel* up = nullptr;
    QLabel* down = nullptr;
    QLabel* lbl = nullptr;
    VBBool* busy = nullptr;    // own flag of the three guarded buttons
    QList<VBBool*> excludedBy; // a press does nothing while one of these is set
    Command command = Command::NewNote;
    int column = 1;
    int row = 1;
};

// The one table of control places, in twips after scaling.
struct frmMenu::Layout {
    QHash<const QWidget*, TwipsRect> places;

    void set(QWidget* w, const TwipsRect& r)
    {
        places[w] = r;
        w->setGeometry(pf::Twips::toPx(r.left), pf::Twips::toPx(r.top), pf::Twips::toPx(r.width),
                       pf::Twips::toPx(r.height));
    }
    void setDesign(QWidget* w, double left, double top, double width, double height)
    {
        const float s = gScaleFactor;
        set(w, TwipsRect{float(left * s), float(top * s), float(width * s), float(height * s)});
    }
    void moveLeft(QWidget* w, float left)
    {
        TwipsRect r = places.value(w);
        r.left = left;
        set(w, r);
    }
    void moveTop(QWidget* w, float top)
    {
        TwipsRect r = places.value(w);
        r.top = top;
        set(w, r);
    }
    float left(const QWidget* w) const { return places.value(w).left; }
    float top(const QWidget* w) const { return places.value(w).top; }
};
