#pragma once
// Opens a document in the program the desktop associates with its type. The
// path is handed over as a file URL, never through a command line.
#include <QString>
#include <functional>

namespace pf::Shell
{

enum Result { Opened, NoHandler, Failed };

Result openDocument(const QString& path);
// Tests: documents go to this hook instead of the desktop (nullptr: desktop).
void setHook(std::function<Result(const QString& path)> hook);

} // namespace pf::Shell
