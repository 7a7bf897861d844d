#pragma once
// What the program's dialogs share in how they are made: the design font their
// layout was measured in, and the title bar with only a close button.
#include <Qt>

class QWidget;

namespace modDialogs
{

// A dialog with a title bar and a close button, and no other window buttons.
inline constexpr Qt::WindowFlags kCloseOnly =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The window's font at the design size; the controls made after it take it.
void useDesignFont(QWidget* window);

} // namespace modDialogs
