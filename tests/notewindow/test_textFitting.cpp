#include "NoteFixture.h"

#include <QFontMetricsF>
#include <QLabel>

namespace
{

class TextFitting : public NoteFixture
{
protected:
    void SetUp() override
    {
        NoteFixture::SetUp();
        w = window(jotling());
        w->ShortenString(QStringLiteral("x"), 1e6f, font, size); // sets the measuring font
    }
    float width(const QString& text) const
    {
        return float(QFontMetricsF(w->lblTest->font(), w->lblTest).horizontalAdvance(text) *
                     pf::Twips::perPixel());
    }
    frmNote* w = nullptr;
    const QString font = QStringLiteral("Times New Roman");
    const float size = 10;
};

TEST_F(TextFitting, ShortenString)
{
    const QString title = QStringLiteral("A rather long title for a Jotling");
    EXPECT_EQ(w->ShortenString(title, width(title), font, size), title); // exact fit
    const float room = width(QStringLiteral("A rather long...")) + 0.01f;
    const QString cut = w->ShortenString(title, room, font, size);
    EXPECT_EQ(cut, QStringLiteral("A rather long..."));
    EXPECT_LE(width(cut), room);
    // One more character would not fit.
    EXPECT_GT(width(QStringLiteral("A rather long ...")), room);
}

TEST_F(TextFitting, ShortenPathKeepsTheEnd)
{
    const QString path = QStringLiteral("/home/user/pictures/holiday/beach.gif");
    const float room = width(QStringLiteral("...beach.gif")) + 0.01f;
    EXPECT_EQ(w->ShortenPath(path, room, font, size), QStringLiteral("...beach.gif"));
    EXPECT_EQ(w->ShortenPath(path, width(path), font, size), path);
}

TEST_F(TextFitting, TinyWidths)
{
    const QString one = QStringLiteral("W");
    const float dots = width(QStringLiteral("..."));
    if (width(one) > dots)
        EXPECT_EQ(w->ShortenString(one, dots, font, size), QStringLiteral("..."));
    EXPECT_EQ(w->ShortenString(one, dots - 0.5f, font, size), QString());
    EXPECT_EQ(w->ShortenString(QStringLiteral("abc"), 0, font, size), QString());
    EXPECT_EQ(w->ShortenString(QStringLiteral("abc"), -5, font, size), QString());
    EXPECT_EQ(w->ShortenString(QString(), 0, font, size), QString());
}

TEST_F(TextFitting, MeasuresInTheGivenFont)
{
    const QString t = QStringLiteral("Measure me with care");
    const float small = width(t);
    w->ShortenString(t, 1e6f, font, 20);
    EXPECT_GT(width(t), small * 1.5f);
    // A bogus size does not break the measuring label.
    EXPECT_EQ(w->ShortenString(t, 1e6f, font, std::numeric_limits<float>::quiet_NaN()), t);
}

} // namespace
