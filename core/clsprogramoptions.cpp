/*
 * Hands two options in and out as text through modConvert; each setter assigns after the last
 * check, so a throw leaves the old value.
 */
#include "core/clsprogramoptions.h"

#include "core/modConvert.h"

QString clsprogramoptions::TitleBarOn() const
{
    return modConvert::booleanText(m_titleBarOn);
}

void clsprogramoptions::setTitleBarOn(const QString& text)
{
    const auto v = modConvert::toBoolean(text);
    if (!v)
        throw ConversionError("Type mismatch");
    m_titleBarOn = *v;
}

QString clsprogramoptions::ListeningPort() const
{
    return QString::number(m_listeningPort);
}

void clsprogramoptions::setListeningPort(const QString& text)
{
    // Tells the two failures apart: "abc" is a type mismatch, while 3000000000 is a number that
    // toLong refuses as an overflow.
    if (!modConvert::toDouble(text))
        throw ConversionError("Type mismatch");
    const auto v = modConvert::toLong(text);
    if (!v)
        throw ConversionError("Overflow");
    m_listeningPort = *v;
}
