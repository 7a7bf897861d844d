/*
 * Keeps the latest status text and hands it to the sink, if one is set.
 */
#include "core/modStatus.h"

namespace modStatus {

namespace {
std::function<void(const QString&)> g_sink;
QString g_last;
} // namespace

void SetStatus(const QString& text)
{
    g_last = text;
    if (g_sink)
        g_sink(text);
}

void setSink(std::function<void(const QString&)> sink) { g_sink = std::move(sink); }
QString last() { return g_last; }

} // namespace modStatus
