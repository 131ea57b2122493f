#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace hmi::shell::gtk {

// Gives the window and its web view the designer's background colour from
// the moment they map, so that the seconds before the page first paints
// show the designer's dark theme rather than a white window.
void paint_in_designer_background(GtkWidget* window, WebKitWebView* web_view);

}
