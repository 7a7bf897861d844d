/*
 * Records design geometry on widgets, scales windows from it, edits system-menu entries, words
 * print messages and turns window events into calls on the note windows and the stack. SetDesign
 * stores a twip rectangle as a property of the widget, and ScaleForm later reads, multiplies and
 * rewrites it, so the design has to be recorded before scaling. HookWindow puts a window on one
 * static list and installs one shared event filter. Filter events, program activation, clock
 * changes and X11 title-bar presses all end in WindowProc, which ignores a window that pf::Forms
 * does not list as loaded.
 */
#include "notewindow/modForms.h"

#include "core/modGlobals.h"
#include "notewindow/frmNote.h"
#include "platform/Forms.h"
#include "platform/MsgBox.h"
#include "platform/Program.h"
#include "platform/Twips.h"
#include "platformgui/Printer.h"
#include "platformgui/WindowSystem.h"
#include "platformgui/X11.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace modForms
{

namespace
{

// Keys of dynamic properties. The values live on the widget and go with it, so no separate table
// needs cleaning up when a window closes.
const char* const kDesign = "rzDesign";
const char* const kSysMenu = "rzSysMenu";

// Width and height are converted by themselves, not as differences of converted edges, so controls
// of equal twip width get equal pixel width wherever they stand.
QRect pxRect(const QRectF& tw)
{
    return QRect(pf::Twips::toPx(tw.left()), pf::Twips::toPx(tw.top()), pf::Twips::toPx(tw.width()),
                 pf::Twips::toPx(tw.height()));
}

const QStringList& standardSysMenu()
{
    static const QStringList items = {"Restore",  "Move", "Size", "Minimize",
                                      "Maximize", "-",    "Close"};
    return items;
}

} // namespace

// A window takes only its size from the design; left and top are stored but not applied, so its
// position is untouched. The stored values stay fractional twips, which lets ScaleForm work
// without the rounding of pixel geometry.
void SetDesign(QWidget* control, double left, double top, double width, double height)
{
    if (!control)
        return;
    const QRectF tw(left, top, width, height);
    control->setProperty(kDesign, tw);
    if (control->isWindow())
        control->resize(pf::Twips::toPx(width), pf::Twips::toPx(height));
    else
        control->setGeometry(pxRect(tw));
}

void SetDesign(QWidget* control, const DesignPlace& p)
{
    SetDesign(control, p.left, p.top, p.width, p.height);
}

QLabel* MakePlainLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Collects the controls, reads their fonts, then writes geometry and fonts, with the window itself
// last. The factor is multiplied into the stored design, so a second call compounds: at 1.5 a
// width of 1000 twips becomes 1500, then 2250.
void ScaleForm(QWidget* frm)
{
    if (!frm)
        return;
    const double s = gScaleFactor;
    QList<QWidget*> controls;
    // The search goes through all levels, so nested controls are in the list too. Each one's
    // geometry is relative to its own parent and is scaled once.
    for (QWidget* w : frm->findChildren<QWidget*>())
        if (!w->isWindow()) // popup menus and child dialogs are not controls
            controls.append(w);

    // Read every font first: a control that inherits its font must not see one
    // already scaled on its container.
    QList<QFont> fonts;
    for (QWidget* w : controls)
        fonts.append(w->font());

    for (int i = 0; i < controls.size(); ++i) {
        QWidget* w = controls[i];
        const QVariant design = w->property(kDesign);
        // A control without a recorded design keeps its geometry, but its font below is scaled all
        // the same.
        if (design.isValid()) {
            const QRectF d = design.toRectF();
            const QRectF scaled(d.left() * s, d.top() * s, d.width() * s, d.height() * s);
            w->setProperty(kDesign, scaled);
            w->setGeometry(pxRect(scaled));
        }
        QFont f = fonts[i];
        // Qt gives -1 as the point size of a font set in pixels; such a font is left as it is.
        if (f.pointSizeF() > 0) {
            f.setPointSizeF(f.pointSizeF() * s);
            w->setFont(f);
        }
        w->update();
    }

    const QVariant design = frm->property(kDesign);
    if (design.isValid()) {
        const QRectF d = design.toRectF();
        const QRectF scaled(d.left(), d.top(), d.width() * s, d.height() * s);
        frm->setProperty(kDesign, scaled);
        frm->resize(pf::Twips::toPx(scaled.width()), pf::Twips::toPx(scaled.height()));
    } else {
        // Without a design the current pixel size is scaled and the fraction cut: a width of 301
        // at 1.25 gives 376.
        frm->resize(int(frm->width() * s), int(frm->height() * s));
    }
}

void SetOnTop(VBBool onTop, QWidget* frm)
{
    if (!frm)
        return;
    pf::WindowSystem::setOnTop(frm, onTop == vbTrue);
    // Runs for both values of onTop, so a window that is taken off the top is still raised.
    pf::WindowSystem::raiseWindow(frm);
}

void RemoveSysMenuItems(QWidget* frm, VBBool p0, VBBool p1, VBBool p2, VBBool p3, VBBool p4,
                        VBBool p5, VBBool p6)
{
    if (!frm)
        return;
    // Positions count in what earlier calls have left, not in the full menu.
    QStringList items = SysMenuItems(frm);
    const VBBool flags[7] = {p0, p1, p2, p3, p4, p5, p6};
    // Goes from the highest position down so that a removal does not shift those still to come.
    // With p2 and p4 set, Maximize goes first and Size is still at 2; upwards, removing Size would
    // put the separator at 4.
    for (int pos = 6; pos >= 0; --pos)
        if (flags[pos] != 0 && pos < items.size())
            items.removeAt(pos);
    frm->setProperty(kSysMenu, items);

    // CustomizeWindowHint switches off Qt's default title-bar hints, so the button hints set below
    // decide. Restore, Move and Size have no such hint; their removal shows only in SysMenuItems.
    Qt::WindowFlags wf = frm->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint;
    auto offer = [&](const char* item, Qt::WindowType hint) {
        wf.setFlag(hint, items.contains(QLatin1String(item)));
    };
    offer("Minimize", Qt::WindowMinimizeButtonHint);
    offer("Maximize", Qt::WindowMaximizeButtonHint);
    offer("Close", Qt::WindowCloseButtonHint);
    // Qt hides a window when its flags are set, so the visible state is read first and the window
    // shown again afterwards.
    const bool visible = frm->isVisible();
    frm->setWindowFlags(wf);
    if (visible)
        frm->show();
}

QStringList SysMenuItems(const QWidget* frm)
{
    // A null window, or one that has had nothing removed, gives the full standard menu.
    const QVariant v = frm ? frm->property(kSysMenu) : QVariant();
    return v.isValid() ? v.toStringList() : standardSysMenu();
}

void FormatAddressList(QString& list)
{
    auto trimmed = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0);
    };
    // The ends are trimmed first, so a closing line break does not turn into a trailing ", ".
    qsizetype end = list.size();
    while (end > 0 && trimmed(list[end - 1]))
        --end;
    qsizetype start = 0;
    while (start < end && trimmed(list[start]))
        ++start;
    QString out;
    for (qsizetype i = start; i < end; ++i) {
        const QChar c = list[i];
        if (c == QChar(0) || c == u'\n')
            continue;
        // The carriage return makes the separator and the line feed is dropped above, so a CR LF
        // pair gives one separator: "one", CR, LF, "two" becomes "one, two".
        if (c == u'\t')
            out += u' ';
        else if (c == u'\r' || c == u',')
            out += QStringLiteral(", ");
        else
            out += c;
    }
    list = out;
}

QString PrintFailedText(const QString& reason)
{
    const QString text = QStringLiteral("The Jotling could not be printed.");
    return reason.isEmpty() ? text : text + QStringLiteral("\n\n") + reason;
}

void EndPrintedDocument()
{
    pf::Printer& printer = pf::Printer::instance();
    // The document is ended even while the program is stopping; only the message boxes are skipped
    // then.
    const bool printed = printer.EndDoc();
    // The program ends while the service was asked: no box holds the end up.
    if (pf::Program::stopping())
        return;
    // A success with a held reason still gets a box; a success without one stays silent.
    if (!printed)
        pf::MsgBox::show(PrintFailedText(printer.failureReason()),
                         pf::MsgBox::OKOnly | pf::MsgBox::Exclamation,
                         QStringLiteral("Print failed"));
    else if (const QString held = printer.heldReason(); !held.isEmpty())
        pf::MsgBox::show(QStringLiteral("The Jotling is not printed yet.\n\n") + held,
                         pf::MsgBox::OKOnly | pf::MsgBox::Exclamation,
                         QStringLiteral("Printer stopped"));
}

// Qt takes a single "&" in label and menu text as a shortcut mark and shows "&&" as one. Apply it
// once per text, since a second pass doubles the signs again.
QString DoubleAmpersand(const QString& s)
{
    QString out = s;
    out.replace(QLatin1Char('&'), QLatin1String("&&"));
    return out;
}

namespace
{
// Compares just the last three characters after trimming, ignoring case and not looking at the
// dot, so each ending must be three letters long. "photo.JPG" matches "jpg", while "photo.jpeg"
// ends in "peg" and does not.
VBBool endsWithOneOf(const QString& path, std::initializer_list<const char*> endings)
{
    const QString t = path.trimmed();
    if (t.size() < 3)
        return vbFalse;
    const QString last = t.right(3);
    for (const char* e : endings)
        if (last.compare(QLatin1String(e), Qt::CaseInsensitive) == 0)
            return vbTrue;
    return vbFalse;
}
} // namespace

VBBool IsPictureFile(const QString& path)
{
    return endsWithOneOf(path, {"bmp", "dib", "gif", "jpg", "wmf", "emf", "ico", "cur"});
}

VBBool IsSoundFile(const QString& path)
{
    return endsWithOneOf(path, {"wav"});
}

// --- the shared window procedure ---

namespace
{

// A destroyed window turns its entry into null instead of leaving a dangling pointer. Hooking and
// unhooking sweep such entries out.
QList<QPointer<QWidget>>& hooked()
{
    static QList<QPointer<QWidget>> list;
    return list;
}

qint64 g_nextToken = 0;

// Translates what Qt tells about a hooked window into its messages.
class HookFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::NonClientAreaMouseButtonPress)
            WindowProc(watched, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        else if (event->type() == QEvent::WindowStateChange) {
            auto* w = qobject_cast<QWidget*>(watched);
            auto* e = static_cast<QWindowStateChangeEvent*>(event);
            // The old state is checked so that only the step into minimized counts, not a later
            // change of a window already minimized. It is passed on as a press on the minimize
            // button, whatever caused it.
            if (w && w->isMinimized() && !(e->oldState() & Qt::WindowMinimized))
                WindowProc(watched, WM_NCLBUTTONDOWN, HTMINBUTTON, 0);
        }
        return false;
    }
};

HookFilter* filter()
{
    // Created on the first request and owned by the notifier. The connections sit inside the same
    // block, so they are made once however many windows are hooked.
    static HookFilter* f = nullptr;
    if (!f) {
        f = new HookFilter(pf::WindowSystem::notifier());
        auto broadcast = [](unsigned msg, qint64 wParam) {
            // Walks a copy, because WindowProc runs window code that may hook or unhook windows
            // meanwhile.
            const QList<QPointer<QWidget>> windows = hooked();
            for (const QPointer<QWidget>& w : windows)
                if (w)
                    WindowProc(w.data(), msg, wParam, 0);
        };
        auto* n = pf::WindowSystem::notifier();
        QObject::connect(n, &pf::WindowSystem::Notifier::applicationDeactivated, f,
                         [broadcast] { broadcast(WM_ACTIVATEAPP, 0); });
        QObject::connect(n, &pf::WindowSystem::Notifier::applicationActivated, f,
                         [broadcast] { broadcast(WM_ACTIVATEAPP, 1); });
        QObject::connect(n, &pf::WindowSystem::Notifier::clockChanged, f,
                         [broadcast] { broadcast(WM_TIMECHANGE, 0); });
        // Under an X11 window manager a press on the title bar never reaches
        // the window as a mouse event (NonClientAreaMouseButtonPress).
        pf::X11::watchTitleBarPresses([](QWidget* window) {
            // This callback is registered once, not per window, so the hooked list decides here.
            if (IsHooked(window))
                WindowProc(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        });
    }
    return f;
}

} // namespace

void HookWindow(QWidget* hWnd, qint64& lpPrevWndProc)
{
    if (!hWnd)
        return;
    hooked().removeAll(nullptr);
    // A window hooked twice is listed and filtered once, yet gets a fresh token each time.
    if (!IsHooked(hWnd)) {
        hooked().append(hWnd);
        hWnd->installEventFilter(filter());
    }
    // Incremented before use, so the first token is 1. UnhookWindow finds the window by its
    // pointer and does not need the token.
    lpPrevWndProc = ++g_nextToken;
}

void UnhookWindow(QWidget* hWnd, qint64& lpPrevWndProc)
{
    Q_UNUSED(lpPrevWndProc);
    hooked().removeAll(nullptr);
    if (!hWnd)
        return;
    hooked().removeAll(hWnd);
    hWnd->removeEventFilter(filter());
}

void HookWindow(QWidget* hWnd, qint32& lpPrevWndProc)
{
    qint64 token = 0;
    HookWindow(hWnd, token);
    // The mask clears the sign bit, which keeps the narrowed token from turning negative.
    lpPrevWndProc = qint32(token & 0x7fffffff);
}

void UnhookWindow(QWidget* hWnd, qint32& lpPrevWndProc)
{
    qint64 token = lpPrevWndProc;
    UnhookWindow(hWnd, token);
}

bool IsHooked(const QWidget* hWnd)
{
    for (const QPointer<QWidget>& w : hooked())
        if (w && w.data() == hWnd)
            return true;
    return false;
}

qint64 WindowProc(QObject* hWnd, unsigned uMsg, qint64 wParam, qint64 lParam)
{
    // hWnd is only compared by address until it is found among the loaded forms.
    QObject* window = nullptr;
    for (QObject* form : pf::Forms::loaded())
        if (form == hWnd)
            window = form;
    if (!window)
        return 0;
    const QString name = pf::Forms::formName(window);
    const bool isNote = name == QLatin1String("frmNote");
    const bool isStack = name == QLatin1String("frmNoteStack");

    if (uMsg == WM_ACTIVATEAPP && wParam == 0) {
        if (isNote)
            pf::Forms::callByName(window, "ThisFormLostFocus");
        else if (isStack)
            pf::Forms::callByName(window, "TextLostFocus");
    }
    // Pressing the title bar or minimizing need not take focus from the edit box, so the stack's
    // edit is ended here.
    if (uMsg == WM_NCLBUTTONDOWN && isStack &&
        (wParam == HTCAPTION || wParam == HTSYSMENU || wParam == HTMINBUTTON))
        pf::Forms::callByName(window, "TextLostFocus");
    // A note window re-arms its own alarm directly; any other loaded window is asked by name to
    // reset its alarms.
    if (uMsg == WM_TIMECHANGE && wParam == 0 && lParam == 0) {
        if (isNote) {
            auto* note = qobject_cast<frmNote*>(window);
            NotePropsPtr props = note ? note->GetThisNoteProps() : nullptr;
            if (props)
                UpdateNoteAlarm(*props, note);
        } else {
            pf::Forms::callByName(window, "ResetAlarms");
        }
    }
    // Qt goes on to process the event itself: nothing is swallowed.
    return 0;
}

} // namespace modForms
