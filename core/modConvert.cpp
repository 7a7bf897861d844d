#include "core/modConvert.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace
{

QLocale userLocale()
{
    QLocale l; // the user's locale unless the program chose another
    l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return l;
}

std::optional<double> radixNumber(const QString& t)
{
    // &HFF and &O17, as the runtime reads them: 16-bit values above 0x7FFF wrap.
    if (t.size() < 3 || t[0] != u'&')
        return std::nullopt;
    const QChar kind = t[1].toUpper();
    int base = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
    if (!base)
        return std::nullopt;
    bool ok = false;
    const qulonglong v = t.mid(2).toULongLong(&ok, base);
    if (!ok || v > 0xFFFFFFFFull)
        return std::nullopt;
    if (v <= 0xFFFF)
        return double(qint16(quint16(v)));
    return double(qint32(quint32(v)));
}

} // namespace

namespace modConvert
{

std::optional<double> toDouble(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (auto r = radixNumber(t))
        return r;
    bool ok = false;
    double v = userLocale().toDouble(t, &ok);
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    if (!ok)
        v = c.toDouble(t, &ok);
    // Written under a locale with a decimal comma and read under one without:
    // numbers are written without group separators, so a lone comma is the
    // decimal separator.
    if (!ok && t.count(u',') == 1 && !t.contains(u'.'))
        v = c.toDouble(QString(t).replace(u',', u'.'), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<VBBool> toBoolean(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return vbTrue;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return vbFalse;
    if (auto v = toDouble(t))
        return toVB(*v != 0);
    return std::nullopt;
}

std::optional<qint32> toLong(const QString& text)
{
    auto v = toDouble(text);
    if (!v)
        return std::nullopt;
    const double r = std::nearbyint(*v); // half to even in the default rounding mode
    if (r < double(std::numeric_limits<qint32>::min()) ||
        r > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(r);
}

std::optional<float> toSingle(const QString& text)
{
    auto v = toDouble(text);
    if (!v || std::fabs(*v) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(*v);
}

QString singleText(float value)
{
    // Plain digits with the user's decimal separator: the file holds one byte
    // per character, so a locale's own digits, minus sign or a separator above
    // 255 would come back as '?'.
    QString text = QLocale::c().toString(double(value), 'g', 7);
    const QString point = userLocale().decimalPoint();
    if (point.size() == 1 && point[0].unicode() <= 0xFF)
        text.replace(u'.', point[0]);
    return text;
}

QString booleanText(VBBool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace modConvert
