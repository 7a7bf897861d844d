/*
 * Checks how text is cut to a given width, with three dots in place of what was taken away.
 * ShortenString keeps the start of the text and ShortenPath the end. Both work in twips and
 * measure with the hidden state of one label, lblTest, whose font they set from their arguments.
 * The tests compute their widths from that same label, so a width belongs to the font of the
 * latest call, and SetUp makes one call to fix it.
 */
#include "NoteFixture.h"

#include "notedialogs/modTextFit.h"
#include "platform/Twips.h"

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
    // Turns pixels into twips, the unit of the room arguments. A width needed later has to be
    // stored before a call with another font size changes the label.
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
    // The hundredth of a twip keeps float rounding from making an exact fit look too wide.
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
    // Room for the dots and the file name only, so one more character, the slash before it, must
    // already be cut.
    const float room = width(QStringLiteral("...beach.gif")) + 0.01f;
    EXPECT_EQ(w->ShortenPath(path, room, font, size), QStringLiteral("...beach.gif"));
    EXPECT_EQ(w->ShortenPath(path, width(path), font, size), path);
}

TEST_F(TextFitting, TinyWidths)
{
    const QString one = QStringLiteral("W");
    const float dots = width(QStringLiteral("..."));
    // Only a letter wider than the dots is replaced by them. A narrower one would fit this room
    // and come back whole.
    if (width(one) > dots)
        EXPECT_EQ(w->ShortenString(one, dots, font, size), QStringLiteral("..."));
    // Half a twip less than the dots need gives an empty text, not one or two dots.
    EXPECT_EQ(w->ShortenString(one, dots - 0.5f, font, size), QString());
    EXPECT_EQ(w->ShortenString(QStringLiteral("abc"), 0, font, size), QString());
    EXPECT_EQ(w->ShortenString(QStringLiteral("abc"), -5, font, size), QString());
    EXPECT_EQ(w->ShortenString(QString(), 0, font, size), QString());
}

TEST_F(TextFitting, MeasuresInTheGivenFont)
{
    const QString t = QStringLiteral("Measure me with care");
    const float small = width(t);
    // The room is huge, so nothing is cut; the call is made for its side effect, the label's font
    // at 20 points.
    w->ShortenString(t, 1e6f, font, 20);
    // Twice the size should give about twice the width; 1.5 leaves leeway for fonts that do not
    // grow evenly.
    EXPECT_GT(width(t), small * 1.5f);
    // A bogus size does not break the measuring label.
    EXPECT_EQ(w->ShortenString(t, 1e6f, font, std::numeric_limits<float>::quiet_NaN()), t);
}

// A title already measured is fitted again in each new font and width, as if
// it had never been measured.
TEST_F(TextFitting, ATitleMeasuredBeforeIsFittedAnewInEachFontAndWidth)
{
    const QString t = QStringLiteral("A title that is fitted more than once");
    // Works out the expected text apart from the window: it builds its own font and metrics for
    // each call and keeps no widths between calls.
    const auto fitted = [&](float pt, float room) {
        QFont f = w->lblTest->font();
        f.setFamily(font);
        f.setPointSizeF(pt);
        const QFontMetricsF fm(f, w->lblTest);
        return modTextFit::Fit(t, room, modTextFit::Keep::Start, [&](const QString& s) {
            return fm.horizontalAdvance(s) * pf::Twips::perPixel();
        });
    };
    // Taken before the loop, while the label still has the 10 points of SetUp.
    const float whole = width(t);
    struct Case {
        float pt;
        float room;
    };
    // The rows jump between two sizes and several widths with one title, so a width remembered for
    // 10 points and used at 20 would show. The third row repeats the first after the larger font
    // has been in between.
    const Case cases[] = {{size, whole},         {size * 2, whole},     {size, whole},
                          {size, whole - 1},     {size * 2, whole * 3}, {size, whole / 2},
                          {size * 2, whole * 2}, {size, whole * 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt << " pt in " << c.room);
        EXPECT_EQ(w->ShortenString(t, c.room, font, c.pt), fitted(c.pt, c.room));
    }
    // States the outcome without the helper: the exact room holds the title at 10 points and is
    // too small at 20.
    EXPECT_EQ(w->ShortenString(t, whole, font, size), t);
    EXPECT_NE(w->ShortenString(t, whole, font, size * 2), t);
}

} // namespace
