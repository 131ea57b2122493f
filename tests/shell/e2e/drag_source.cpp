// A window from which a file can be dragged, as from a file manager: the
// end-to-end test drags it with xdotool onto the designer to drop a file the
// way a person does. The window, titled "hmi-drag-source", is 200 by 200
// pixels at the given place and offers the file as text/uri-list.
//
// usage: hmi-drag-source FILE X Y

#include <gtk/gtk.h>

#include <cstdlib>

namespace {

void offer_file(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer uri)
{
    gchar* uris[] = { static_cast<gchar*>(uri), nullptr };
    gtk_selection_data_set_uris(data, uris);
}

}

int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    if (argc != 4)
        return 2;
    GFile* file = g_file_new_for_commandline_arg(argv[1]);
    gchar* uri = g_file_get_uri(file);
    g_object_unref(file);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "hmi-drag-source");
    gtk_window_set_default_size(GTK_WINDOW(window), 200, 200);
    gtk_window_move(GTK_WINDOW(window), std::atoi(argv[2]), std::atoi(argv[3]));
    GtkWidget* area = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(window), area);
    gtk_drag_source_set(area, GDK_BUTTON1_MASK, nullptr, 0, GDK_ACTION_COPY);
    gtk_drag_source_add_uri_targets(area);
    g_signal_connect(area, "drag-data-get", G_CALLBACK(offer_file), uri);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    g_free(uri);
}
