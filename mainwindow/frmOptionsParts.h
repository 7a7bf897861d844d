#pragma once
// What the files of the program options dialog share: the properties its
// buttons keep their caption and colour in, and numbers as the person's
// locale writes them.
#include <QLocale>
#include <QString>

#include <cmath>

namespace frmOptionsParts
{

// The property a file button keeps its unfitted caption in, and a swatch its colour.
inline const char* const kCaption = "rzCaption";
inline const char* const kSwatch = "rzSwatch";
inline const QString kChooseFile = QStringLiteral("Choose file");

// Numbers as the person's locale writes them, without group separators.
inline QLocale numberLocale()
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

inline bool readNumber(const QString& text, double& value)
{
    const QString t = text.trimmed();
    bool ok = false;
    value = numberLocale().toDouble(t, &ok);
    if (!ok)
        value = QLocale::c().toDouble(t, &ok);
    return ok && std::isfinite(value);
}

} // namespace frmOptionsParts
