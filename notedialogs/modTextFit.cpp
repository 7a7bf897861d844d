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

enum class Keep { Start, End };

QString fit(QLabel* lblTest, const QString& text, float maxWidth, const QString& fontName,
            float fontSize, Keep keep)
{
    if (!lblTest)
        return text;
    QFont f = lblTest->font();
    f.setFamily(fontName);
    f.setPointSizeF(saneFontSize(fontSize));
    lblTest->setFont(f);
    const QFontMetricsF fm(f, lblTest);
    const auto fits = [&](const QString& s) {
        lblTest->setText(s);
        return !(float(fm.horizontalAdvance(s) * pf::Twips::perPixel()) > maxWidth);
    };
    if (fits(text))
        return text;
    const QString dots = QStringLiteral("...");
    for (qsizetype n = text.size() - 1; n >= 0; --n) {
        const QString candidate = keep == Keep::Start ? text.left(n) + dots : dots + text.right(n);
        if (fits(candidate))
            return candidate;
    }
    return QString();
}

} // namespace

QString ShortenString(QLabel* lblTest, const QString& text, float maxWidth, const QString& fontName,
                      float fontSize)
{
    return fit(lblTest, text, maxWidth, fontName, fontSize, Keep::Start);
}

QString ShortenPath(QLabel* lblTest, const QString& text, float maxWidth, const QString& fontName,
                    float fontSize)
{
    return fit(lblTest, text, maxWidth, fontName, fontSize, Keep::End);
}

} // namespace modTextFit
