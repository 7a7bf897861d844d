/*
 * Shows the licence file in a read-only text box. The constructor places the controls at their
 * unscaled design size, then Form_Load finds the file through licensePath, reads it with
 * readLicense and fills the box, so each new instance reads it again. A failed read leaves the box
 * empty, with no message. OK only hides the window.
 */
#include "mainwindow/frmLicense.h"

#include "core/modFileAccess.h"
#include "core/modGlobals.h"
#include "mainwindow/modDialogs.h"
#include "platform/Twips.h"
#include "platformgui/ScreenCentre.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>

namespace
{
constexpr double kClientWidth = 5052, kClientHeight = 3276;
// Far beyond any licence; a larger file is not shown rather than read whole.
constexpr qint64 kMaxLicenseBytes = 1 << 20;

// This window keeps its design size: twips straight to pixels.
QRect place(double l, double t, double w, double h)
{
    return QRect(pf::Twips::toPx(l), pf::Twips::toPx(t), pf::Twips::toPx(w), pf::Twips::toPx(h));
}
} // namespace

QString frmLicense::licensePath()
{
    // absolutePath drops the last path component: "/opt/app/images" leads to
    // "/opt/app/license.txt". The images path must not end in a slash, or the images folder itself
    // would be searched.
    const QString folder = gImagesPath.isEmpty() ? QCoreApplication::applicationDirPath()
                                                 : QFileInfo(gImagesPath).absolutePath();
    return folder + QStringLiteral("/license.txt");
}

QString frmLicense::readLicense(const QString& path)
{
    QByteArray bytes;
    if (modFileAccess::readFile(path, bytes, kMaxLicenseBytes) != modFileAccess::ReadResult::Read)
        return QString();
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Decoding happens in this conversion to QString, so hasError can be asked only afterwards. A
    // lone byte 0xE9, for instance, is invalid UTF-8; Latin-1 then reads it as "é" and cannot
    // fail, since it maps every byte to a character.
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

frmLicense::frmLicense() : pf::Form(QStringLiteral("frmLicense"), nullptr, modDialogs::kCloseOnly)
{
    setWindowTitle(QStringLiteral("Razozodi License Agreement"));
    modDialogs::useDesignFont(this);

    lblTitle = new QLabel(QStringLiteral("Razozodi License Agreement"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setTextFormat(Qt::PlainText);
    QFont tf = lblTitle->font();
    tf.setPointSizeF(12);
    tf.setBold(true);
    // Has to precede the sizeHint call below, which measures the title in the label's current
    // font.
    lblTitle->setFont(tf);
    lblTitle->setGeometry(place(120, 120, 3732, 372));
    // Measured in another font: a wider title grows rather than being cut.
    lblTitle->resize(qMax(lblTitle->width(), lblTitle->sizeHint().width()), lblTitle->height());

    rtfLicense = new QPlainTextEdit(this);
    rtfLicense->setObjectName(QStringLiteral("rtfLicense"));
    rtfLicense->setReadOnly(true);
    rtfLicense->setGeometry(place(120, 480, 4812, 2172));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);
    cmdOK->setGeometry(place(3480, 2760, 1215, 375));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    setFixedSize(place(0, 0, kClientWidth, kClientHeight).size());
    Form_Load();
}

void frmLicense::Form_Load()
{
    // Plain text only: the file is never read as markup.
    rtfLicense->setPlainText(readLicense(licensePath()));
    pf::ScreenCentre::place(this);
}

void frmLicense::cmdOK_Click()
{
    hide();
}
