#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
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
} // namespace

Result openDocument(const QString& path)
{
    if (hook())
        return hook()(path);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Qt hands the URL to xdg-open; without it nothing can open the page.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return NoHandler;
#endif
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    return QDesktopServices::openUrl(url) ? Opened : Failed;
}

void setHook(std::function<Result(const QString&)> h)
{
    hook() = std::move(h);
}

} // namespace pf::Shell
