// The colour chooser against the real Qt dialog.
#include "platformgui/Color.h"
#include "platformgui/CommonDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// Runs `look` on the chooser once it is open, then presses OK.
void whenOpen(const std::function<void(QColorDialog*)>& look)
{
    // Queued before the chooser opens and run by the chooser's own event loop, since ShowColor
    // does not return until the dialog is closed. That also keeps the locals captured by reference
    // in `look` alive.
    QTimer::singleShot(0, [look] {
        auto* dlg = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        look(dlg);
        dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
}

// The widgets of the custom part are private to Qt, so they are found by class name; the push
// buttons count when they are not in the OK/Cancel box.
QList<QWidget*> customColourPart(QColorDialog* dlg)
{
    QList<QWidget*> out;
    for (QWidget* w : dlg->findChildren<QWidget*>()) {
        const QByteArray cls = w->metaObject()->className();
        if (cls == "QColorPicker" || cls == "QColorLuminancePicker" || cls == "QColorShower")
            out << w;
    }
    for (QPushButton* b : dlg->findChildren<QPushButton*>())
        if (!qobject_cast<QDialogButtonBox*>(b->parentWidget()))
            out << b; // "Add to Custom Colors", "Pick Screen Color"
    return out;
}

} // namespace

TEST(ColorChooser, FlagsFiveOpenAtTheColourWithTheCustomPartClosed)
{
    const qint32 preset = 0x0080C0FF; // BGR: orange
    qint32 color = preset;
    // Stays at -1 if the look never ran, which a plain 0 would hide.
    int shown = -1;
    whenOpen([&](QColorDialog* dlg) {
        EXPECT_EQ(pf::Color::fromQColor(dlg->currentColor()), preset);
        const QList<QWidget*> part = customColourPart(dlg);
        // Guards the check below: if the class names no longer matched, an empty list would also
        // count 0 visible widgets.
        EXPECT_GE(part.size(), 4);
        shown = 0;
        for (QWidget* w : part)
            if (w->isVisible())
                ++shown;
        int wells = 0; // basic and custom colours stay
        for (QWidget* w : dlg->findChildren<QWidget*>())
            if (QByteArray(w->metaObject()->className()) == "QWellArray" && w->isVisible())
                ++wells;
        EXPECT_EQ(wells, 2);
    });
    // Flags 5 are 4 + 1. The next test passes 1 alone and sees the custom part, so the 4 is what
    // closes it.
    pf::CommonDialog::ShowColor(color, 5);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(color, preset) << "OK on an untouched chooser keeps the colour";
}

TEST(ColorChooser, WithoutTheFlagTheCustomPartShows)
{
    qint32 color = 0x00123456;
    int shown = 0;
    whenOpen([&](QColorDialog* dlg) {
        for (QWidget* w : customColourPart(dlg))
            if (w->isVisible())
                ++shown;
        // Picks a colour other than the preset, so the final check shows that OK writes the new
        // choice back.
        dlg->setCurrentColor(QColor(1, 2, 3));
    });
    pf::CommonDialog::ShowColor(color, 1);
    EXPECT_GE(shown, 4);
    EXPECT_EQ(color, pf::Color::fromQColor(QColor(1, 2, 3)));
}
