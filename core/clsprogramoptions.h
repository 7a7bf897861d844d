#pragma once
// The 26 program options. Plain fields, but TitleBarOn and ListeningPort are
// handed in and out as text and convert at their accessors.
#include "core/vbtypes.h"

#include <QString>
#include <memory>
#include <stdexcept>

// Raised by a converting accessor given a text it cannot convert.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class clsprogramoptions {
public:
    float FrmHeight = 0;
    float FrmWidth = 0;
    VBBool ToolBarOn = vbFalse;
    qint32 ForeColor = 0;
    qint32 BackColor = 0;
    QString FontName;
    float FontSize = 0;
    VBBool FontBoldOn = vbFalse;
    VBBool FontItalicOn = vbFalse;
    VBBool BackPicOn = vbFalse;
    VBBool OnTopOn = vbFalse;
    QString PicFile;
    VBBool PwdReadonlyOn = vbFalse;
    VBBool PwdOpenCloseOn = vbFalse;
    VBBool SoundFileOn = vbFalse;
    QString SoundFile;
    VBBool FlashOn = vbFalse;
    QString NameName;
    QString NameTitle;
    QString Org;
    QString SMTPServer;
    QString EmailAddress;
    QString AddressBook;
    QString SendBook;

    // "True"/"False"; the write takes "True"/"False" in any case or a number,
    // and throws ConversionError (keeping the value) on anything else.
    QString TitleBarOn() const;
    void setTitleBarOn(const QString& text);
    // Decimal text; the write rounds a fraction half to even and throws
    // ConversionError (keeping the value) on a non-number or one outside 32 bits.
    QString ListeningPort() const;
    void setListeningPort(const QString& text);

    VBBool titleBarOnValue() const { return m_titleBarOn; }
    qint32 listeningPortValue() const { return m_listeningPort; }

private:
    VBBool m_titleBarOn = vbFalse;
    qint32 m_listeningPort = 0;
};

using ProgramOptionsPtr = std::shared_ptr<clsprogramoptions>;
