// What the note window's event filter does with each control's events: which
// ones it keeps for itself and which reach the control.
#include "ModalScript.h"
#include "NoteFixture.h"

#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace
{

class NoteRouting : public NoteFixture
{
protected:
    // The window's own filter, as Qt calls it for a watched control.
    static bool filter(frmNote* w, QObject* control, QEvent* e)
    {
        // QObject declares eventFilter public and virtual, and C++ checks access on the static
        // type, so the call through the base reaches the window's own override whatever access
        // that has.
        return static_cast<QObject*>(w)->eventFilter(control, e);
    }

    // Builds one mouse event on the stack and hands it straight to the filter, outside Qt's
    // delivery, so the control itself does not act on it. True means the window kept the event,
    // false that it would go on to the control.
    static bool mouse(frmNote* w, QWidget* control, QEvent::Type type, Qt::MouseButton b)
    {
        const QPointF at(1, 1);
        // Qt leaves the button just let go out of the held buttons, so a release carries none,
        // while a press, double click or move carries b.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : b;
        QMouseEvent e(type, at, control->mapToGlobal(at), b, held, Qt::NoModifier);
        return filter(w, control, &e);
    }
};

TEST_F(NoteRouting, EveryMouseEventIsTheWindowsButOnTheTextAndTheTitleBox)
{
    auto p = jotling();
    frmNote* w = window(p);
    ModalScript person;
    // The boxes and the locked panel are made on first use.
    w->editBox();
    w->titleEditor();
    w->lockedPanel();
    // The list copies the pointers, so it has to come after the three calls above: txtText is null
    // until the edit box is made, and asking it for its viewport would crash.
    const std::vector<std::pair<const char*, QWidget*>> controls = {
        {"lblResize0", w->lblResize[0]},
        {"lblResize5", w->lblResize[5]},
        {"lblResizeh0", w->lblResizeh[0]},
        {"lblResizev1", w->lblResizev[1]},
        {"lblTitle", w->lblTitle},
        {"lblDisplay", w->lblDisplay},
        {"imgDisplay", w->imgDisplay},
        {"lblEdit", w->lblEdit},
        {"lblPassword", w->lblPassword},
        {"imgMenu", w->imgMenu},
        {"imgExit", w->imgExit},
        {"imgMinimize", w->imgMinimize},
        {"imgPassword", w->imgPassword},
        {"imgAlarm", w->imgAlarm},
        {"imgSettings", w->imgSettings},
        {"imgSend", w->imgSend},
        {"imgEmail", w->imgEmail},
        {"imgHelp", w->imgHelp},
        {"fraButtons", w->fraButtons},
        {"fraTitleBar", w->fraTitleBar},
        {"fraPassword", w->fraPassword},
        {"txtText", w->txtText},
        {"viewport", w->txtText->viewport()},
        {"txtTitle", w->txtTitle},
    };
    const QEvent::Type types[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseMove};
    // A QPointer turns null when its window is destroyed, so the check after each event ends the
    // test before the next one uses a dangling control.
    QPointer<frmNote> alive(w);
    const QWidget* viewport = w->txtText->viewport();
    const QWidget* titleBox = w->txtTitle;
    for (const auto& [name, control] : controls) {
        // For the edit box only the viewport is let through. The same event sent to txtText, the
        // frame around it, is kept by the window.
        const bool reaches = control == viewport || control == titleBox;
        for (QEvent::Type type : types) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(int(type)));
            ASSERT_NE(control, nullptr);
            // The middle button, which no control acts on.
            EXPECT_EQ(mouse(w, control, type, Qt::MiddleButton), !reaches);
            ASSERT_TRUE(alive);
        }
    }
}

TEST_F(NoteRouting, FocusAndKeysReachTheControls)
{
    auto p = jotling();
    frmNote* w = window(p);
    w->editBox();
    w->titleEditor();
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // The casts give the braced list one element type, as the three controls are of different
    // classes.
    for (QObject* control : {static_cast<QObject*>(w->txtText), static_cast<QObject*>(w->txtTitle),
                             static_cast<QObject*>(w->lblTitle)}) {
        EXPECT_FALSE(filter(w, control, &out));
        EXPECT_FALSE(filter(w, control, &in));
        EXPECT_FALSE(filter(w, control, &letter));
    }
}

TEST_F(NoteRouting, AFocusLostToAPopupMenuKeepsTheEdit)
{
    auto p = jotling();
    frmNote* w = window(p);
    // Starts the edit and also makes the edit box, so that txtText is not null when it is handed
    // to the filter below.
    w->lblDisplay_MouseDown(1, 0, 0, 0);
    ASSERT_EQ(w->IsEditing, vbTrue);
    QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
    EXPECT_FALSE(filter(w, w->txtText, &toMenu));
    EXPECT_EQ(w->IsEditing, vbTrue);
    // Only the reason differs from the event before. This one ends the edit, yet the filter still
    // answers false, so the edit box gets its focus event in both cases.
    QFocusEvent away(QEvent::FocusOut, Qt::OtherFocusReason);
    EXPECT_FALSE(filter(w, w->txtText, &away));
    EXPECT_EQ(w->IsEditing, vbFalse);
}

TEST_F(NoteRouting, AWindowGoneDuringAPressKeepsThePress)
{
    auto p = jotling();
    frmNote* w = window(p);
    QPointer<frmNote> guard(w);
    QLabel* settings = w->imgSettings;
    // The hook runs inside the press handler and deletes the window there. If it ran twice, the
    // guard would already be null, and deleting null does nothing.
    frmNote::setPauseHook([&] { delete guard.data(); });
    // Nothing of the window is read after the handler: the press is kept.
    const QPointF at(1, 1);
    QMouseEvent e(QEvent::MouseButtonPress, at, settings->mapToGlobal(at), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(filter(w, settings, &e));
    EXPECT_TRUE(guard.isNull());
}

} // namespace
