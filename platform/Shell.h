#pragma once
// Opens a document in the program the desktop associates with its type. The
// path is handed over as a file URL, one argument, never through a command line.
#include <QString>
#include <functional>

namespace pf::Shell
{

enum Result { Opened, NoHandler, Failed };

// `done` gets the outcome once it is known: at once when no opener can be
// started, else when the opener has ended (its exit code tells whether it
// could open the document, or found no program to open it with). The caller
// does not wait for it.
void openDocument(const QString& path, std::function<void(Result)> done);

// Tests: documents go to this hook instead of the desktop (nullptr: desktop).
void setHook(std::function<Result(const QString& path)> hook);
// Tests: the program run in place of xdg-open (empty: xdg-open from PATH).
void setOpenerProgram(const QString& program);

} // namespace pf::Shell
