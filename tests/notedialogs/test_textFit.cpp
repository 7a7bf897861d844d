#include "notedialogs/modTextFit.h"

#include <QString>
#include <gtest/gtest.h>
#include <random>

namespace
{

using modTextFit::Keep;

// Widths made up per character, so every case is exact: a dot 3, a digit 5,
// anything else 7 plus its code mod 5.
double madeUpWidth(const QString& s)
{
    double w = 0;
    for (QChar c : s)
        w += c == QLatin1Char('.') ? 3 : c.isDigit() ? 5 : 7 + c.unicode() % 5;
    return w;
}

// Drop one character at a time and measure again, longest candidate first.
QString oneAtATime(const QString& text, float maxWidth, Keep keep)
{
    if (!(float(madeUpWidth(text)) > maxWidth))
        return text;
    for (qsizetype n = text.size() - 1; n >= 0; --n) {
        const QString c = keep == Keep::Start ? text.left(n) + QStringLiteral("...")
                                              : QStringLiteral("...") + text.right(n);
        if (!(float(madeUpWidth(c)) > maxWidth))
            return c;
    }
    return QString();
}

TEST(TextFit, GivesWhatDroppingOneCharacterAtATimeGives)
{
    std::mt19937 rng(7);
    for (int i = 0; i < 400; ++i) {
        QString text;
        const int len = int(rng() % 300);
        for (int k = 0; k < len; ++k)
            text += QChar(char16_t(u'0' + rng() % 75));
        const float room = float(rng() % 2200) - 20; // from below zero to beyond the text
        for (Keep keep : {Keep::Start, Keep::End}) {
            EXPECT_EQ(modTextFit::Fit(text, room, keep, madeUpWidth), oneAtATime(text, room, keep))
                << "length " << len << ", room " << room;
        }
    }
}

TEST(TextFit, EdgeCases)
{
    const QString t = QStringLiteral("abcdef");
    const auto w = [](const char* s) { return float(madeUpWidth(QString::fromLatin1(s))); };
    struct Case {
        float room;
        Keep keep;
        QString want;
    } cases[] = {
        {w("abcdef"), Keep::Start, t}, // exactly as wide: unchanged
        {w("abcdef") - 0.5f, Keep::Start, QStringLiteral("abcd...")},
        {w("abcd..."), Keep::Start, QStringLiteral("abcd...")},
        {w("abcd...") - 0.5f, Keep::Start, QStringLiteral("abc...")},
        {w("...cdef"), Keep::End, QStringLiteral("...cdef")},
        {w("...cdef") - 0.5f, Keep::End, QStringLiteral("...def")},
        {9, Keep::Start, QStringLiteral("...")}, // the dots alone
        {8.5f, Keep::Start, QString()},
        {0, Keep::Start, QString()},
        {-5, Keep::End, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modTextFit::Fit(t, c.room, c.keep, madeUpWidth), c.want) << c.room;
    EXPECT_EQ(modTextFit::Fit(QString(), 0, Keep::Start, madeUpWidth), QString());
}

TEST(TextFit, NeverCutsACharacterInHalf)
{
    // U+1F600 is two UTF-16 units; each unit measures 7 + code % 5 here.
    const QString face = QString::fromUcs4(U"\U0001F600");
    const QString t = QStringLiteral("ab") + face + face + QStringLiteral("cd");
    for (float room = 0; room < float(madeUpWidth(t)); room += 1) {
        for (Keep keep : {Keep::Start, Keep::End}) {
            const QString got = modTextFit::Fit(t, room, keep, madeUpWidth);
            ASSERT_FALSE(got.isEmpty() && room >= 9) << room;
            if (got.isEmpty())
                continue;
            const QString kept = keep == Keep::Start ? got.chopped(3) : got.mid(3);
            EXPECT_FALSE(!kept.isEmpty() && kept.back().isHighSurrogate()) << room;
            EXPECT_FALSE(!kept.isEmpty() && kept.front().isLowSurrogate()) << room;
        }
    }
}

TEST(TextFit, AHugeTextIsMeasuredOnlyAroundTheCut)
{
    // A title of two million characters: the cost follows the result, not the text.
    const QString huge(2'000'000, QLatin1Char('w'));
    for (Keep keep : {Keep::Start, Keep::End}) {
        int measured = 0;
        qsizetype characters = 0;
        const auto counting = [&](const QString& s) {
            ++measured;
            characters += s.size();
            return madeUpWidth(s);
        };
        const QString got = modTextFit::Fit(huge, 3000, keep, counting);
        EXPECT_EQ(got.size(), 3 + qsizetype((3000 - 9) / madeUpWidth(QStringLiteral("w"))));
        EXPECT_LE(measured, 40);
        EXPECT_LE(characters, 20'000);
    }
    // one that fits whole is measured whole, and about as often as a short one
    int measured = 0;
    EXPECT_EQ(modTextFit::Fit(huge, 1e9f, Keep::Start,
                              [&](const QString& s) {
                                  ++measured;
                                  return madeUpWidth(s);
                              }),
              huge);
    EXPECT_LE(measured, 40);
}

} // namespace
