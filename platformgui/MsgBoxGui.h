#pragma once
namespace pf::MsgBox {
// Installs the handler that shows real boxes on the screen.
void installWidgetHandler();
} // namespace pf::MsgBox
