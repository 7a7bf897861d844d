/*
 * Checks, with a table of theme and desktop names, that needsGlib answers true for a GTK theme or,
 * when no theme is named, for a desktop whose dialogs GTK may draw.
 */
#include "app/EventDispatcher.h"

#include <gtest/gtest.h>

namespace
{

TEST(EventDispatcher, GlibStaysWhereAGtkThemeMayRunDialogs)
{
    struct Case {
        const char* theme;
        const char* desktop;
        bool glib;
    };
    const Case cases[] = {
        {"", "", false},
        {"", "openbox", false},
        {"", "KDE", false},
        {"", "GNOME", true},
        {"", "ubuntu:GNOME", true},
        {"", "XFCE", true},
        {"", "x-cinnamon", true},
        {"gtk3", "KDE", true},
        {"xdgdesktopportal", "GNOME", false}, // a named theme decides alone
        {"qt6ct", "", false},
    };
    for (const Case& c : cases) {
        // Names the failing pair, since all rows share one expectation.
        SCOPED_TRACE(std::string(c.theme) + " / " + c.desktop);
        EXPECT_EQ(EventDispatcher::needsGlib(c.theme, c.desktop), c.glib);
    }
}

} // namespace
