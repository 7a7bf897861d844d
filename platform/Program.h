#pragma once
// The end of the program: leaves every running event loop and the main one, so
// the program ends once control is back at the top.
#include <functional>

namespace pf::Program
{

void end(int code = 0);
// Tests: the end goes to this hook instead (nullptr: the real end).
void setEndHook(std::function<void(int code)> hook);

} // namespace pf::Program
