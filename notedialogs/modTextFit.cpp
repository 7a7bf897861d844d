#include "notedialogs/modTextFit.h"

#include "platform/Twips.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLabel>
#include <cmath>

namespace modTextFit
{

namespace
{

// A stored size that is no size (zero, negative, not a number) measures as the
// program's default font rather than failing.
float saneFontSize(float size)
{
    if (!std::isfinite(size) || size < 1.0f)
        return 8.25f;
    return std::min(size, 500.0f);
}

// Shortest piece measured before the whole text, doubled while it fits.
constexpr qsizetype FirstProbe = 64;

QString fitOnLabel(QLabel* lblTest, const QString& text, float maxWidth, const QString& fontName,
                   float fontSize, Keep keep)
{
    if (!lblTest)
        return text;
    QFont f = lblTest->font();
    f.setFamily(fontName);
    f.setPointSizeF(saneFontSize(fontSize));
    lblTest->setFont(f);
    const QFontMetricsF fm(f, lblTest);
    const QString fitted = Fit(text, maxWidth, keep, [&](const QString& s) {
        return fm.horizontalAdvance(s) * pf::Twips::perPixel();
    });
    lblTest->setText(fitted);
    return fitted;
}

} // namespace

QString Fit(const QString& text, float maxWidth, Keep keep,
            const std::function<double(const QString&)>& width)
{
    const qsizetype len = text.size();
    const QString dots = QStringLiteral("...");
    // n characters of the text, never half a surrogate pair
    const auto piece = [&](qsizetype n) {
        if (keep == Keep::Start) {
            if (n > 0 && n < len && text.at(n - 1).isHighSurrogate())
                --n;
            return text.left(n);
        }
        if (n > 0 && n < len && text.at(len - n).isLowSurrogate())
            --n;
        return text.right(n);
    };
    const auto fits = [&](const QString& s) { return !(float(width(s)) > maxWidth); };
    const auto candidate = [&](qsizetype n) {
        return keep == Keep::Start ? piece(n) + dots : dots + piece(n);
    };

    // A piece that is too wide alone rules out the whole text and every
    // candidate as long as it, without measuring the rest.
    qsizetype most = len - 1; // characters a candidate may keep
    bool tooWide = false;
    for (qsizetype probe = FirstProbe; probe < len && !tooWide; probe *= 2) {
        if (!fits(piece(probe))) {
            most = probe - 1;
            tooWide = true;
        }
    }
    if (!tooWide && fits(text))
        return text;

    if (!fits(candidate(0)))
        return QString();
    qsizetype lo = 0;
    qsizetype hi = most;
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo + 1) / 2;
        if (fits(candidate(mid)))
            lo = mid;
        else
            hi = mid - 1;
    }
    return candidate(lo);
}

QString ShortenString(QLabel* lblTest, const QString& text, float maxWidth, const QString& fontName,
                      float fontSize)
{
    return fitOnLabel(lblTest, text, maxWidth, fontName, fontSize, Keep::Start);
}

QString ShortenPath(QLabel* lblTest, const QString& text, float maxWidth, const QString& fontName,
                    float fontSize)
{
    return fitOnLabel(lblTest, text, maxWidth, fontName, fontSize, Keep::End);
}

} // namespace modTextFit
