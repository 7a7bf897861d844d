#pragma once
// Window utilities shared by the windows, applying a Jotling to its note window,
// and the shared window procedure of the note windows and the note stack.
#include "core/clsNoteProps.h"
#include "core/vbtypes.h"

#include <QString>
#include <QStringList>

class QObject;
class QLabel;
class QWidget;
class frmNote;

namespace modForms
{

// --- window utilities ---

// Design geometry of a control (or a window's size) in twips, read by ScaleForm.
void SetDesign(QWidget* control, double left, double top, double width, double height);
// A control's design place in twips, as the windows' layout tables hold it.
struct DesignPlace {
    double left, top, width, height;
};
void SetDesign(QWidget* control, const DesignPlace& place);
// A label that shows its text exactly as given, never as markup.
QLabel* MakePlainLabel(QWidget* parent, const char* name, const QString& text = QString());
// Multiplies every control's design geometry and font size by gScaleFactor, then the
// window's height and width; its position stays. Call once while the window loads.
void ScaleForm(QWidget* frm);
// Only vbTrue (-1) puts the window on top; the window is raised and activated.
void SetOnTop(VBBool onTop, QWidget* frm);
// Removes system-menu positions 0..6 (Restore, Move, Size, Minimize, Maximize,
// separator, Close) whose flag is not 0.
void RemoveSysMenuItems(QWidget* frm, VBBool p0, VBBool p1, VBBool p2, VBBool p3, VBBool p4,
                        VBBool p5, VBBool p6);
// One entry a line becomes one line of entries joined by ", ".
void FormatAddressList(QString& list);
QString DoubleAmpersand(const QString& s);
// The message of a print that failed, with the reason when one is known.
QString PrintFailedText(const QString& reason);
// Ends the printer's document (sends it) and tells the person when it failed
// or when it waits in a stopped queue.
void EndPrintedDocument();
VBBool IsPictureFile(const QString& path);
VBBool IsSoundFile(const QString& path);
// The system-menu items a window still offers.
QStringList SysMenuItems(const QWidget* frm);

// --- applying a Jotling to its note window ---
void ApplyNoteProps(clsNoteProps& props, frmNote* frm);
void ApplyNoteState(clsNoteProps& props, frmNote* frm);
void ApplyNoteSettings(clsNoteProps& props, frmNote* frm);
// Shows the alarm state on the window's alarm button and re-arms its timer.
void UpdateNoteAlarm(clsNoteProps& props, frmNote* frm);

// --- the shared window procedure ---
enum WindowMessage : unsigned {
    WM_ACTIVATEAPP = 0x1C,
    WM_TIMECHANGE = 0x1E,
    WM_NCLBUTTONDOWN = 0xA1,
};
enum HitTest : int { HTCAPTION = 2, HTSYSMENU = 3, HTMINBUTTON = 8 };

// Attaches the shared procedure to a window; lpPrevWndProc receives a non-zero token.
void HookWindow(QWidget* hWnd, qint64& lpPrevWndProc);
void UnhookWindow(QWidget* hWnd, qint64& lpPrevWndProc);
void HookWindow(QWidget* hWnd, qint32& lpPrevWndProc);
void UnhookWindow(QWidget* hWnd, qint32& lpPrevWndProc);
bool IsHooked(const QWidget* hWnd);
// Handles one message of a hooked window: deactivation of the program commits the
// window's edit, a clock change re-arms its alarms. Nothing is swallowed.
qint64 WindowProc(QObject* hWnd, unsigned uMsg, qint64 wParam, qint64 lParam);

} // namespace modForms
