/*
 * Prepares the process once for the fuzz targets and gives them helpers for bytes and files. setUp
 * creates the Qt application, installs the fakes and points the data paths at the temporary folder
 * before it sets the program's defaults.
 */
#include "fuzz/fuzz_support.h"

#include "core/modGlobals.h"
#include "core/modInitOptions.h"
#include "core/modPassword.h"
#include "support/core_fakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace fuzz
{

namespace
{
// In memory where there is a memory file system: the writers sync every file.
QTemporaryDir& dir()
{
    static QTemporaryDir d(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                               ? QStringLiteral("/dev/shm/razozodi-fuzz-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/razozodi-fuzz-XXXXXX"));
    return d;
}
} // namespace

void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // QCoreApplication keeps references to argc and argv, so they must be static like the
    // application itself.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    modPassword::setCheapHash(true);
    fakes::install();
    const QString d = folder();
    setDataPaths(d);
    modInit::SetProgramDefaults();
    // A copy, so that options read from one input leave the defaults intact for the next.
    gProgramOptions = std::make_shared<clsprogramoptions>(*gDefaultProgramOptions);
    modInit::SetNoteDefaults();
    modInit::SetNewNoteProps();
}

QString folder()
{
    return dir().path();
}

QByteArray bytes(const uint8_t* data, size_t size)
{
    // Copies the input, so a target may change the result.
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

void forgetNotes()
{
    fakes::reset();
}

} // namespace fuzz
