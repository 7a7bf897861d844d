#include "platform/Shell.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace pf::Shell
{

namespace
{
std::function<Result(const QString&)>& hook()
{
    static std::function<Result(const QString&)> h;
    return h;
}
// xdg-open ends with 3 when it found no tool to open the document with.
Result resultOfExitCode(int code)
{
    constexpr int kNoToolFound = 3;
    return code == 0 ? Opened : code == kNoToolFound ? NoHandler : Failed;
}

QString& openerOverride()
{
    static QString program;
    return program;
}
} // namespace

void openDocument(const QString& path, std::function<void(Result)> done)
{
    if (hook()) {
        done(hook()(path));
        return;
    }
    // Qt's own opener reports success as soon as xdg-open starts; run it
    // ourselves to learn from its exit code whether the page was opened.
    const QString program = openerOverride().isEmpty()
                                ? QStandardPaths::findExecutable(QStringLiteral("xdg-open"))
                                : openerOverride();
    if (program.isEmpty()) {
        done(NoHandler);
        return;
    }
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // No parent: the opener may run as long as the browser it started, and a
    // QProcess destroyed at our exit would kill it.
    auto* opener = new QProcess;
    opener->setProgram(program);
    opener->setArguments({QString::fromLatin1(url.toEncoded())});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, done](int code, QProcess::ExitStatus status) {
                         done(status != QProcess::NormalExit ? Failed : resultOfExitCode(code));
                         opener->deleteLater();
                     });
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, done](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return; // a crash also ends in finished()
                         done(NoHandler);
                         opener->deleteLater();
                     });
    opener->start();
}

void setHook(std::function<Result(const QString&)> h)
{
    hook() = std::move(h);
}

void setOpenerProgram(const QString& program)
{
    openerOverride() = program;
}

} // namespace pf::Shell
