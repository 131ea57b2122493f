// A window from which a text can be dragged, as from another program: the
// end-to-end test drags it with the mouse and drops it on the designer.
// The text is offered as plain text and as a URI list, as a text editor or
// a browser's address bar offers it.
//
// usage: drag-text-source TITLE TEXT   (runs until it is killed)

#include <gtk/gtk.h>

#include <string>

namespace {

std::string text;
constexpr guint as_uri_list = 1;

void give_text(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint info, guint, gpointer)
{
    if (info == as_uri_list) {
        gchar* uris[] = { text.data(), nullptr };
        gtk_selection_data_set_uris(data, uris);
        return;
    }
    gtk_selection_data_set_text(data, text.c_str(), -1);
}

}

int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    if (argc != 3)
        return 2;
    text = argv[2];

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), argv[1]);
    gtk_window_set_default_size(GTK_WINDOW(window), 200, 100);
    GtkWidget* source = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(source), gtk_label_new(text.c_str()));
    gtk_container_add(GTK_CONTAINER(window), source);

    GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
    gtk_target_list_add_text_targets(targets, 0);
    gtk_target_list_add_uri_targets(targets, as_uri_list);
    gtk_drag_source_set(source, GDK_BUTTON1_MASK, nullptr, 0, GDK_ACTION_COPY);
    gtk_drag_source_set_target_list(source, targets);
    gtk_target_list_unref(targets);
    g_signal_connect(source, "drag-data-get", G_CALLBACK(give_text), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
