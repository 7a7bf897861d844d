#pragma once
// Mouse buttons and shift keys as the handlers take them: left 1, right 2,
// middle 4; Shift 1, Ctrl 2, Alt 4.
#include <Qt>

namespace pf::Mouse
{

// The one button of a press or release; 0 for any other.
int button(Qt::MouseButton b);
// Every button held, or-ed together.
int buttons(Qt::MouseButtons b);
int shift(Qt::KeyboardModifiers m);

} // namespace pf::Mouse
