// In the window tests the core reaches the note factory and the save-all as
// in the program; done before main, since no test runs start-up first.
#include "app/modInit.h"

namespace
{
const bool connected = (modInit::ConnectCore(), true);
} // namespace
