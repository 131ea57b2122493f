/*
 * Parses the designer background colour and applies it twice: to the web view's own background,
 * and to the window's style context through a CSS provider at application priority.
 */
#include "shell/gtk/window_background.h"

#include "shell/gtk/designer_background.h"

#include <string>

namespace hmi::shell::gtk {

void paint_in_designer_background(GtkWidget* window, WebKitWebView* web_view)
{
    GdkRGBA colour {};
    // A colour that fails to parse leaves both widgets at their defaults rather than painting only
    // one of them.
    if (!gdk_rgba_parse(&colour, designer_background_colour))
        return;
    webkit_web_view_set_background_color(web_view, &colour);

    // On the window's own style only: the dialogs keep the system's look.
    std::string const css = std::string("window { background-color: ") + designer_background_colour + "; }";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(provider),
        GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The style context keeps its own reference to the provider, so releasing ours here leaves the
    // style in place.
    g_object_unref(provider);
}

}
