#pragma once
// The status line of the splash window. The core writes to it without knowing
// the window; the splash window installs the sink while it is shown.
#include <QString>
#include <functional>

namespace modStatus {

void SetStatus(const QString& text);
void setSink(std::function<void(const QString&)> sink);
QString last();

} // namespace modStatus
