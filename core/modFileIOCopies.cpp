#include "core/modDataImage.h"
#include "core/modFileIO.h"
#include "core/modFileIOPrivate.h"
#include "core/modPassword.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace modFileIO
{

using namespace detail;
using namespace modDataImage;

namespace
{

// A name `path` + `mark` + the time that no earlier copy has taken.
QString freeName(const QString& path, const QString& mark)
{
    const QString base = path + mark + pf::Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int i = 1; i < 1000; ++i) {
        const QString name = i == 1 ? base : base + QLatin1Char('-') + QString::number(i);
        if (!QFile::exists(name))
            return name;
    }
    return {};
}

QString freeDamagedName(const QString& datPath)
{
    return freeName(datPath, QStringLiteral(".damaged-"));
}

// The file with no password at all: a copy whose clear passwords became
// verifiers compares equal to the file it was made from.
QByteArray withoutPasswords(const QByteArray& bytes)
{
    return replacePasswords(
        bytes, [](qint32, const QString&) -> std::optional<QString> { return QString(); });
}

// Beyond the bytes the directory reaches a file holds no note; a copy takes
// them along only when they are few.
constexpr qint64 kTailKept = 1 << 20;

// An earlier damaged copy that holds the same bytes but for its passwords.
QString sameDamagedCopy(const QString& datPath, const QByteArray& copy)
{
    const QFileInfo dat(datPath);
    const QFileInfoList copies = dat.dir().entryInfoList(
        {dat.fileName() + QStringLiteral(".damaged-*")}, QDir::Files, QDir::Name);
    const QByteArray blind = withoutPasswords(copy);
    for (const QFileInfo& c : copies) {
        QByteArray bytes;
        if (modFileAccess::readFile(c.filePath(), bytes, 2 * qint64(copy.size()) + kTailKept) ==
                modFileAccess::ReadResult::Read &&
            withoutPasswords(bytes) == blind)
            return c.filePath();
    }
    return {};
}

} // namespace

namespace detail
{

QByteArray withoutClearPasswords(const QByteArray& bytes, QSet<qint32>* converted)
{
    return replacePasswords(withoutCutPasswords(bytes),
                            [&](qint32 i, const QString& pwd) -> std::optional<QString> {
                                if (!modPassword::IsClearPassword(pwd))
                                    return std::nullopt;
                                if (converted)
                                    converted->insert(i);
                                return modPassword::MakeVerifier(pwd);
                            });
}

void keepDamagedCopy(const QString& datPath, const QByteArray& found, const QByteArray& converted,
                     qint64 fileSize)
{
    QByteArray copy = converted;
    if (fileSize > found.size() && fileSize - found.size() <= kTailKept) {
        QByteArray all;
        if (modFileAccess::readFile(datPath, all, fileSize) == modFileAccess::ReadResult::Read &&
            all.startsWith(found))
            copy += all.mid(found.size());
    }
    if (const QString same = sameDamagedCopy(datPath, copy); !same.isEmpty()) {
        g_lastDamagedCopy = g_found.damagedCopy = same;
        return;
    }
    const QString name = freeDamagedName(datPath);
    if (!name.isEmpty() && replaceFile(name, copy))
        g_lastDamagedCopy = g_found.damagedCopy = name;
}

void moveDamagedFile(const QString& datPath)
{
    const QString name = freeDamagedName(datPath);
    if (!name.isEmpty() && QFile::rename(datPath, name)) {
        g_lastDamagedCopy = g_found.damagedCopy = name;
        g_found.moved = g_found.damaged = true;
    }
}

void updateBackup(const QString& bakPath, const QByteArray& file, bool whole)
{
    QByteArray old;
    qint64 oldSize = 0;
    const modFileAccess::ReadResult read = readStore(bakPath, old, oldSize, nullptr);
    // What cannot be read may hold every note.
    if (read != modFileAccess::ReadResult::Read && read != modFileAccess::ReadResult::Missing)
        return;
    const qint32 oldNotes = readableRecords(old);
    if (whole && readableRecords(file) >= oldNotes) {
        replaceFile(bakPath, file);
        return;
    }
    g_found.backupKept = oldNotes > 0;
    g_found.backupNotes = oldNotes;
}

} // namespace detail

QString LastDamagedCopy()
{
    return g_lastDamagedCopy;
}

} // namespace modFileIO
