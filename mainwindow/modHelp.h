#pragma once
// Opens the program's help pages in the desktop's browser.
namespace modHelp
{

// Reports its own failures with a message box and always returns.
void ShowHelp();

} // namespace modHelp
