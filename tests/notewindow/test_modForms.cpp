/*
 * Checks the helpers of modForms that need no note: text functions that turn one string into
 * another or into a flag, and functions that change a plain widget. The text tests run tables of
 * input and expected output. The scaling tests set the global gScaleFactor first, since ScaleForm
 * takes its factor from there and not from an argument. The remaining tests read the window's
 * state back after each call.
 */
#include "NoteFixture.h"

#include "platformgui/WindowSystem.h"

#include <QLabel>
#include <QWidget>

namespace
{

// Qt takes a single ampersand in a label or menu text as the mark of a shortcut letter; a doubled
// one is shown as a plain ampersand.
TEST(modFormsText, DoubleAmpersand)
{
    EXPECT_EQ(modForms::DoubleAmpersand(QStringLiteral("A&B&C")), QStringLiteral("A&&B&&C"));
    EXPECT_EQ(modForms::DoubleAmpersand(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(modForms::DoubleAmpersand(QString()), QString());
}

TEST(modFormsText, FileTypesLookAtTheLastThreeCharacters)
{
    struct Case {
        const char* name;
        VBBool picture, sound;
    };
    // Outer blanks are dropped and case is ignored, then the last three characters decide. No dot
    // is needed, so "xbmp" is a picture and "  wav " a sound, while "photo.jpeg" ends in "peg" and
    // is neither.
    const Case cases[] = {
        {"photo.JPG", vbTrue, vbFalse},   {"  picture.gif  ", vbTrue, vbFalse},
        {"xbmp", vbTrue, vbFalse},        {"a.cur", vbTrue, vbFalse},
        {"photo.jpeg", vbFalse, vbFalse}, {"ab", vbFalse, vbFalse},
        {"", vbFalse, vbFalse},           {"ring.wav", vbFalse, vbTrue},
        {"RING.WAV", vbFalse, vbTrue},    {"ring.mp3", vbFalse, vbFalse},
        {"  wav ", vbFalse, vbTrue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modForms::IsPictureFile(QString::fromUtf8(c.name)), c.picture);
        EXPECT_EQ(modForms::IsSoundFile(QString::fromUtf8(c.name)), c.sound);
    }
}

TEST(modFormsText, FormatAddressList)
{
    struct Case {
        QString in, out;
    };
    // The trim comes before the comma step, as "a," keeps the blank it gains at its end. A comma
    // gains its blank even where one follows, hence the two in "a,  b". An empty line in the
    // middle stays as an empty entry, a tab becomes a blank and null characters vanish.
    const Case cases[] = {
        {QStringLiteral("  alpha\r\nbeta\r\ngamma\r\n"), QStringLiteral("alpha, beta, gamma")},
        {QStringLiteral(" \r\n \t\r\n"), QString()},
        {QString(), QString()},
        {QStringLiteral("a, b"), QStringLiteral("a,  b")},
        {QStringLiteral("a,"), QStringLiteral("a, ")},
        {QStringLiteral("a\r\n\r\nb"), QStringLiteral("a, , b")},
        {QStringLiteral("John Smith\tx"), QStringLiteral("John Smith x")},
        {QString(QChar(0)) + QStringLiteral("a") + QChar(0) + QStringLiteral("b\n"),
         QStringLiteral("ab")},
    };
    for (const Case& c : cases) {
        // FormatAddressList changes its argument in place, so it works on a copy and the case
        // keeps its input for the failure message.
        QString list = c.in;
        modForms::FormatAddressList(list);
        EXPECT_EQ(list, c.out) << c.in.toStdString();
    }
}

TEST(modFormsWindow, ScaleFormScalesDesignGeometryFontsAndWindowSize)
{
    const float oldScale = gScaleFactor;
    gScaleFactor = 1.25f;
    // With 15 twips to the pixel, the label's width of 1000 becomes 1250 twips, or 83 whole
    // pixels, and the window's 3000 by 1500 becomes 250 by 125 pixels.
    pf::Twips::setPerPixel(15);
    QWidget frm;
    frm.move(30, 40);
    modForms::SetDesign(&frm, 0, 0, 3000, 1500);
    auto* label = new QLabel(&frm);
    modForms::SetDesign(label, 120, 60, 1000, 300);
    QFont f = label->font();
    f.setPointSizeF(10);
    label->setFont(f);
    auto* plain = new QLabel(&frm); // no design values: geometry left alone
    plain->setGeometry(1, 2, 3, 4);

    modForms::ScaleForm(&frm);

    // The design rectangle keeps the exact scaled twips; working back from the rounded 83 pixels
    // would give 1245 instead of 1250.
    const QRectF d = label->property("rzDesign").toRectF();
    EXPECT_DOUBLE_EQ(d.width(), 1250);
    EXPECT_DOUBLE_EQ(d.left(), 150);
    EXPECT_DOUBLE_EQ(d.top(), 75);
    EXPECT_EQ(label->geometry(), QRect(10, 5, 83, 25));
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 12.5);
    EXPECT_EQ(plain->geometry(), QRect(1, 2, 3, 4));
    EXPECT_EQ(frm.size(), QSize(250, 125));
    EXPECT_EQ(frm.pos(), QPoint(30, 40));
    gScaleFactor = oldScale;
}

TEST(modFormsWindow, ScaleFormScalesAnInheritedFontOnce)
{
    gScaleFactor = 1.25f;
    QWidget frm;
    QFont f = frm.font();
    f.setPointSizeF(8);
    frm.setFont(f);
    auto* frame = new QWidget(&frm);
    auto* inner = new QLabel(frame);
    modForms::ScaleForm(&frm);
    // Both children inherit the form's font. Scaling again at each level would give 12.5 and then
    // 15.625 points instead of 10.
    EXPECT_DOUBLE_EQ(frame->font().pointSizeF(), 10);
    EXPECT_DOUBLE_EQ(inner->font().pointSizeF(), 10);
}

TEST(modFormsWindow, SetOnTopOnlyForTrue)
{
    QWidget w;
    w.show();
    modForms::SetOnTop(vbTrue, &w);
    EXPECT_TRUE(pf::WindowSystem::isOnTop(&w));
    modForms::SetOnTop(vbTrue, &w);
    EXPECT_TRUE(pf::WindowSystem::isOnTop(&w));
    modForms::SetOnTop(1, &w); // any value but True means not on top
    EXPECT_FALSE(pf::WindowSystem::isOnTop(&w));
    // Puts the window on top again, so that the vbFalse that follows has something to undo.
    modForms::SetOnTop(vbTrue, &w);
    modForms::SetOnTop(vbFalse, &w);
    EXPECT_FALSE(pf::WindowSystem::isOnTop(&w));
}

TEST(modFormsWindow, RemoveSysMenuItemsSeparatorAndClose)
{
    QWidget w;
    // Only the last two switches are on, for the separator and Close; the five other entries must
    // survive in their order.
    modForms::RemoveSysMenuItems(&w, 0, 0, 0, 0, 0, vbTrue, vbTrue);
    EXPECT_EQ(modForms::SysMenuItems(&w),
              QStringList({"Restore", "Move", "Size", "Minimize", "Maximize"}));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
}

} // namespace
